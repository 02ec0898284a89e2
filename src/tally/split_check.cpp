#include "tally/split_check.h"

#include <algorithm>
#include <atomic>
#include <optional>

#include "tally/record_loop.h"

namespace tally {
namespace {

// The records of the file once more from its start, in one pass and a set
// of their own, for the numbers whose records are split, as one pass finds
// them: up to the first that comes back when `first_only` (its count is
// known), else all of them. Writes nothing. A read that fails, or a set
// that cannot be had, leaves them unchecked.
//
// Where the numbers that come back are `known`, only theirs are kept. Where
// the pass ends at `end` (a cut), a run still open there is not looked at.
SplitPeople find_split_people(platform::File input_file, const ReadPlan& plan, bool first_only,
                              KnownSplits* known = nullptr, std::uint64_t end = text::kToTheEnd) {
    std::atomic<bool> found{false};
    RunSink runs{nullptr, true, {}};
    std::optional<PersonSet> people;
    if (known != nullptr) {
        known->stop_at_first_split(&found);
        runs.known = known;
    } else {
        people.emplace();
        if (first_only) people->stop_at_first_split(&found);
        runs.people = &*people;
    }
    SegmentTally tally;
    if (read_runs_again(input_file, reading_task(plan, 0, end, &found), true, true, tally, runs) ||
        (people && !people->complete())) {
        return {.unchecked = true};
    }
    return {runs.first_split.person, runs.first_split.line, people ? people->split_count() : 0};
}

// The numbers from `low` up to `high` (signed, both included) as a set keeps
// them, as 32 bits: one stretch, or two where they go from negative to not;
// `each(from, to)` for each, until it returns false. Returns the last.
template <typename Each>
bool each_stretch(std::int64_t low, std::int64_t high, Each each) {
    constexpr std::int64_t kWrap = std::int64_t{1} << 32;
    if (low >= 0) return each(static_cast<std::uint32_t>(low), static_cast<std::uint32_t>(high));
    if (high < 0) return each(static_cast<std::uint32_t>(low + kWrap), static_cast<std::uint32_t>(high + kWrap));
    return each(static_cast<std::uint32_t>(low + kWrap), UINT32_MAX) && each(0, static_cast<std::uint32_t>(high));
}

// The segments of the plan read once more, side by side, each on its own,
// for where the runs of the `known` numbers stand in it; then put together
// in order, as one pass would read them, for the first run whose number an
// earlier run had. `found` false where this cannot tell: the room for the
// sightings could not be had, a read failed, or a sum left 64 bits.
struct SideBySide {
    platform::File input;
    const ReadPlan* plan = nullptr;
    const KnownSplits* known = nullptr;
    const SegmentsAsRead* as_read = nullptr;
    Sightings sightings[kMostSegments];
    SegmentTally tallies[kMostSegments];
    bool read_failed[kMostSegments] = {};
    // The segments read now: from `next` up to, not including, `end`.
    std::atomic<int> next{0};
    int end = 0;
};

// Whether segment `index`, as it was read, holds no run that may have one
// of the known numbers but its first, which its tally as read gives with
// its line: its runs settled in order all lie in its lazy range, which holds
// none of them, and its last run, whose line a lazy sink does not keep, has
// none either.
bool holds_none_known(const SegmentsAsRead& segments, int index, const KnownSplits& known) {
    const auto i = static_cast<std::size_t>(index);
    if (!segments.lazy[i] || known.index_of(segments.tally[i].open.person) >= 0) return false;
    return !segments.any[i] ||
           each_stretch(segments.lowest[i], segments.highest[i],
                        [&](std::uint32_t from, std::uint32_t to) { return !known.any_in(from, to); });
}

void read_sightings_of(SideBySide& run, int index) {
    const ReadPlan& plan = *run.plan;
    if (run.as_read != nullptr && holds_none_known(*run.as_read, index, *run.known)) {
        // Nothing to sight there: its tally as it was read joins the others.
        run.tallies[index] = run.as_read->tally[static_cast<std::size_t>(index)];
        return;
    }
    RunSink runs;
    runs.sightings = &run.sightings[index];
    // The tally is read into on this thread's own stack: next to another
    // segment's in the array, it would share a cache line with the thread
    // that reads that one.
    SegmentTally tally;
    run.read_failed[index] = read_runs_again(run.input, reading_task(plan, plan.at[index], plan.at[index + 1]),
                                             index == 0, false, tally, runs);
    run.tallies[index] = tally;
}

void take_sightings(void* argument) {
    auto& run = *static_cast<SideBySide*>(argument);
    for (int i = run.next++; i < run.end; i = run.next++) read_sightings_of(run, i);
}

// As many threads as read the segments the first time.
int segments_at_once(const ReadPlan& plan) {
    return plan.one_thread ? 1 : plan.threads > 0 && plan.threads < plan.count ? plan.threads : plan.count;
}

// Reads segments `from` up to, not including, `to` side by side, on as
// many threads as read the segments the first time (the calling thread one
// of them).
void read_sightings_in(SideBySide& run, int from, int to) {
    run.next = from;
    run.end = to;
    const int threads = segments_at_once(*run.plan);
    platform::Thread others[kMostSegments];
    bool started[kMostSegments] = {};
    for (int i = 1; i < threads && from + i < to; ++i)
        started[i] = platform::start_thread(&others[i], take_sightings, &run);
    take_sightings(&run);
    for (int i = 1; i < threads; ++i) {
        if (started[i]) platform::join_thread(others[i]);
    }
}

// Whether each known number is among the runs that segments `from` on
// settled in order, or is that of the last run, where that begins in the
// last segment (after its first run).
bool each_sighted_from(const SideBySide& run, int from) {
    const auto numbers = static_cast<std::size_t>(run.known->count());
    const SegmentTally& last = run.tallies[run.plan->count - 1];
    const std::int64_t last_run = last.runs > 1 ? run.known->index_of(last.open.person) : -1;
    for (std::size_t j = 0; j < numbers; ++j) {
        bool sighted = static_cast<std::int64_t>(j) == last_run;
        for (int i = from; i < run.plan->count && !sighted; ++i) sighted = run.sightings[i].first[j] != 0;
        if (!sighted) return false;
    }
    return true;
}

// Whether the records, as the segments were first read, go on to the last.
bool records_reach_the_last(const ReadPlan& plan, const SegmentsAsRead& segments) {
    for (int i = 0; i + 1 < plan.count; ++i) {
        if (segments.tally[i].end != RecordsEnd::not_yet) return false;
    }
    return true;
}

// What the segments read side by side tell of the known numbers: the first
// run that comes back, and how many of the numbers do.
struct Sighted {
    bool found = false;
    SplitPerson first;
    std::int64_t count = 0;
};

// Where each known number is had by two runs only (`two_runs_each`), the
// later is the one that comes back: the segments are read from the last
// back, as many at once as the first time, until each number is sighted
// in those read, and those before join with their tallies as first read
// (`as_read`). Their runs' lines are not all kept there, but none of their
// runs can be a number's later one: only what is sighted from the first
// segment read on counts, the runs settled where it meets those before
// left out.
Sighted sighted_side_by_side(platform::File input, const ReadPlan& plan, const KnownSplits& known,
                             const SegmentsAsRead* as_read, bool two_runs_each = false) {
    auto run = std::make_unique<SideBySide>();
    run->input = input;
    run->plan = &plan;
    run->known = &known;
    run->as_read = as_read;
    for (int i = 0; i < plan.count; ++i) {
        if (!open_sightings(run->sightings[i], known)) return {};
    }
    const bool from_the_end = two_runs_each && as_read != nullptr && records_reach_the_last(plan, *as_read);
    int first_read = 0;
    if (from_the_end) {
        first_read = plan.count;
        while (first_read > 0) {
            const int to = first_read;
            first_read = to > segments_at_once(plan) ? to - segments_at_once(plan) : 0;
            read_sightings_in(*run, first_read, to);
            if (each_sighted_from(*run, first_read)) break;
        }
        for (int i = 0; i < first_read; ++i) run->tallies[i] = as_read->tally[static_cast<std::size_t>(i)];
    } else {
        read_sightings_in(*run, 0, plan.count);
    }

    // The segments in order, each joined to those before it as one pass
    // would read on: the runs settled where they meet come before the
    // segment's own, whose lines count from the segment's start.
    Sighted result;
    const auto numbers = static_cast<std::size_t>(known.count());
    std::unique_ptr<std::int64_t[]> runs_of(new (std::nothrow) std::int64_t[numbers]());
    std::unique_ptr<std::int64_t[]> last_of(new (std::nothrow) std::int64_t[numbers]());
    if (runs_of == nullptr || last_of == nullptr) return {};
    SplitPerson& first = result.first;
    auto sighted = [&](std::int64_t j, std::int64_t line) {
        const auto at = static_cast<std::size_t>(j);
        std::int64_t& seen = runs_of[at];
        if (seen > 0 && (first.line == 0 || line < first.line)) {
            first = {static_cast<std::int32_t>(known.number_at(j)), line};
        }
        if (seen == 1) ++result.count;
        ++seen;
        if (line > last_of[at]) last_of[at] = line;
    };
    SegmentTally all = run->tallies[0];
    text::OutputFile nowhere;
    ZeroList seam;
    start_zero_list(seam, nowhere, drop_lines);
    for (int i = 0; i < plan.count; ++i) {
        if (run->read_failed[i]) return {};
        Sightings& own = run->sightings[i];
        std::int64_t lines_before = 0;
        if (i > 0) {
            if (all.end != RecordsEnd::not_yet) break;
            lines_before = all.lines;
            RunSink front;
            front.sightings = &own;
            if (!combine(all, run->tallies[i], seam, &front)) return {};
            if (own.front_full) return {};
            for (int f = 0; f < own.front_count && i > first_read; ++f) sighted(own.front_index[f], own.front_line[f]);
        }
        for (std::size_t j = 0; j < numbers; ++j) {
            if (own.first[j] != 0) sighted(static_cast<std::int64_t>(j), lines_before + own.first[j]);
            if (own.second[j] != 0) sighted(static_cast<std::int64_t>(j), lines_before + own.second[j]);
        }
    }
    if (ended_ordinarily(all.end) && all.runs > 0) {
        // The last run, which closes once the records have ended.
        const std::int64_t j = known.index_of(all.open.person);
        if (j >= 0) sighted(j, all.open.line);
    }
    if (from_the_end) {
        // Each number's later run, of the two it has, is the last sighted.
        first = {};
        for (std::size_t j = 0; j < numbers; ++j) {
            if (runs_of[j] == 0 || runs_of[j] > 2) return {};
            if (first.line == 0 || last_of[j] < first.line) {
                first = {static_cast<std::int32_t>(known.number_at(static_cast<std::int64_t>(j))), last_of[j]};
            }
        }
        result.count = known.count();
    }
    result.found = true;
    return result;
}

// Whether any set holds a number from `low` up to `high`.
bool any_set_holds(const ThreadSets& sets, std::int64_t low, std::int64_t high) {
    return !each_stretch(low, high, [&](std::uint32_t from, std::uint32_t to) {
        for (int i = 0; i < sets.count; ++i) {
            if (sets.sets[i]->seen().holds_any_in(from, to)) return false;
        }
        return true;
    });
}

// Whether two lazy ranges meet.
bool ranges_meet(const LazyRanges& ranges, int i, int j) {
    return ranges.lowest[i] <= ranges.highest[j] && ranges.lowest[j] <= ranges.highest[i];
}

// Whether no lazy range meets another.
bool lazy_ranges_apart(const LazyRanges& ranges) {
    if (ranges.count > LazyRanges::kMost) return false;
    for (int i = 0; i < ranges.count; ++i) {
        for (int j = i + 1; j < ranges.count; ++j) {
            if (ranges_meet(ranges, i, j)) return false;
        }
    }
    return true;
}

// Whether no lazy range meets another, nor holds a number of any set: then
// no number of theirs comes back.
bool ranges_apart(const LazyRanges& ranges, const ThreadSets& sets) {
    if (!lazy_ranges_apart(ranges)) return false;
    for (int i = 0; i < ranges.count; ++i) {
        if (any_set_holds(sets, ranges.lowest[i], ranges.highest[i])) return false;
    }
    return true;
}

// Where lazy ranges hold numbers of the sets, or meet each other, the
// numbers that may come back are: those that come back among the sets, the
// sets' numbers within a lazy range (a lazy sink's numbers keep to one
// order, so that each comes at most once there), and a range of one number that meets
// another range (the last run settled once the records end is such a
// range). Lists them, rising, each once, into `known`; false when they are
// more than it takes, or two ranges of more than one number meet.
bool list_candidates(const ThreadSets& sets, const LazyRanges& ranges, KnownSplits& known) {
    if (ranges.count > LazyRanges::kMost) return false;
    std::uint32_t* out = known.numbers();
    std::int64_t count = split_numbers(sets, out, KnownSplits::kMost);
    if (count < 0) return false;
    for (int i = 0; i < ranges.count; ++i) {
        for (int j = i + 1; j < ranges.count; ++j) {
            if (!ranges_meet(ranges, i, j)) continue;
            const int single = ranges.lowest[i] == ranges.highest[i]   ? i
                               : ranges.lowest[j] == ranges.highest[j] ? j
                                                                       : -1;
            if (single < 0 || count == KnownSplits::kMost) return false;
            out[count++] = static_cast<std::uint32_t>(ranges.lowest[single]);
        }
    }
    auto add_held = [&](std::uint32_t from, std::uint32_t to) {
        for (int i = 0; i < sets.count; ++i) {
            const std::int64_t added =
                sets.sets[i]->seen().numbers_in(from, to, out + count, KnownSplits::kMost - count);
            if (added < 0) return false;
            count += added;
        }
        return true;
    };
    for (int i = 0; i < ranges.count; ++i) {
        if (!each_stretch(ranges.lowest[i], ranges.highest[i], add_held)) return false;
    }
    std::sort(out, out + count);
    return known.numbers_written(std::unique(out, out + count) - out);
}

// Whether `number` is had by two runs only: each set took it once or not
// at all (a set tells no more of two or more), the first set the last run
// apart, which `segments` tell of.
bool in_two_runs(const ThreadSets& sets, std::uint32_t number, const SegmentsAsRead& segments) {
    int runs = 0;
    for (int i = 0; i < sets.count; ++i) {
        int taken = sets.sets[i]->runs_of(number);
        if (i == 0 && segments.last_runs_before >= 0 && number == static_cast<std::uint32_t>(segments.last_person)) {
            taken = segments.last_runs_before;
            ++runs;
        }
        if (taken > 1) return false;
        runs += taken;
    }
    return runs == 2;
}

// Whether each of the `known` numbers is had by two runs only.
bool in_two_runs_each(const ThreadSets& sets, const KnownSplits& known, const SegmentsAsRead& segments) {
    for (std::int64_t j = 0; j < known.count(); ++j) {
        if (!in_two_runs(sets, known.number_at(j), segments)) return false;
    }
    return true;
}

// The `count` numbers that come back, rising, into `out`: those the count
// listed, where it did, else from the sets.
bool numbers_of(const ThreadSets& sets, const FewSplits& few, std::int64_t count, std::uint32_t* out) {
    if (few.count == count) {
        std::copy(few.numbers, few.numbers + few.count, out);
        return true;
    }
    return split_numbers(sets, out, count) == count;
}

}  // namespace

void note_as_read(const SegmentTally& tally, const RunSink& runs, int index, SegmentsAsRead& segments) {
    const auto i = static_cast<std::size_t>(index);
    segments.tally[i] = tally;
    segments.lazy[i] = runs.people != nullptr && runs.lazy && !runs.wants_filling;
    segments.any[i] = runs.any;
    segments.lowest[i] = runs.lowest;
    segments.highest[i] = runs.highest;
}

void add_lazy_range(const RunSink& runs, LazyRanges& ranges) {
    if (!runs.lazy || runs.wants_filling || !holds_any(runs)) return;
    if (ranges.count == LazyRanges::kMost) {
        ++ranges.count;  // more than it can hold: not apart
        return;
    }
    ranges.lowest[ranges.count] = lowest_of(runs);
    ranges.highest[ranges.count++] = highest_of(runs);
}

SplitPeople split_people_of(platform::File input, const ReadPlan& plan, const SplitPerson& first, ThreadSets& sets,
                            bool in_doubt, const LazyRanges& ranges, const SegmentsAsRead* segments) {
    SplitPeople split;
    // Split numbers are told of a complete tally. One pass finds the first
    // that comes back as it goes; segments read side by side know how many
    // there are, but not which comes back first in the file, nor, when the
    // set holds runs that do not count, how many.
    const bool all_complete = complete(sets);
    // Where lazy sinks kept numbers that may meet others', the pass below
    // counts them all; unless they can meet only the sets' numbers, and
    // those that may come back are few: then the segments read side by side
    // once more count those.
    const bool lazy_meet = all_complete && !ranges_apart(ranges, sets);
    KnownSplits candidates;
    const bool few_candidates = lazy_meet && !in_doubt && plan.count > 1 && candidates.open(KnownSplits::kMost) &&
                                list_candidates(sets, ranges, candidates) &&
                                candidates.count() <= Sightings::kMostNumbers;
    in_doubt = in_doubt || lazy_meet;
    // Where the set holds runs that do not count, the pass below counts
    // again, and the set's own count would only be thrown away.
    const bool counted = !in_doubt && all_complete;
    FewSplits few_splits;
    const std::int64_t count = counted ? split_count(sets, &few_splits) : 0;
    const bool segments_with_splits = counted && plan.count > 1 && count > 0;
    // The first segment alone, in one pass with a set of its own: a number
    // that comes back there is the first in the file, and the rest is not
    // read again. Not where its set, as it was read, says none comes back
    // there.
    if (segments_with_splits && (segments == nullptr || segments->first_splits != 0)) {
        const SplitPeople early = find_split_people(input, plan, true, nullptr, plan.at[1]);
        if (!early.unchecked && early.line > 0) {
            release(sets);
            return {early.person, early.line, count};
        }
    }
    // Else, where few numbers come back, they are listed, and the pass that
    // finds the first of them keeps only those; else it keeps a set of its
    // own.
    KnownSplits known;
    const bool few = segments_with_splits && count <= KnownSplits::kMost && known.open(count) &&
                     numbers_of(sets, few_splits, count, known.numbers()) && known.numbers_written(count);
    // Where each of those is had by two runs only, the later comes back.
    const bool two_runs_each =
        few && count <= Sightings::kMostNumbers && segments != nullptr && in_two_runs_each(sets, known, *segments);
    // The sets' memory goes before a second pass makes a set of its own.
    release(sets);
    if (few_candidates) {
        const Sighted sighted = sighted_side_by_side(input, plan, candidates, segments);
        if (sighted.found) return {sighted.first.person, sighted.first.line, sighted.count};
    }
    if (!all_complete) {
        split.unchecked = true;
    } else if (plan.count == 1 && !in_doubt) {
        split = {first.person, first.line, count};
    } else if (in_doubt) {
        split = find_split_people(input, plan, false);
    } else if (count > 0) {
        // Few enough to be sighted in every segment at once: the segments
        // are read side by side once more; else in one pass.
        bool found = false;
        if (few && count <= Sightings::kMostNumbers) {
            const Sighted sighted = sighted_side_by_side(input, plan, known, segments, two_runs_each);
            found = sighted.found;
            if (found) split = {sighted.first.person, sighted.first.line, count};
        }
        if (!found) {
            split = find_split_people(input, plan, true, few ? &known : nullptr);
            if (!split.unchecked) split.count = count;
        }
    }
    return split;
}

}  // namespace tally
