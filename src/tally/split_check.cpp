#include "tally/split_check.h"

#include <atomic>

#include "tally/input_reader.h"
#include "tally/record_loop.h"

namespace tally {
namespace {

// The records of the file once more from its start, in one pass and a set
// of their own, for the numbers whose records are split, as one pass finds
// them: up to the first that comes back when `first_only` (its count is
// known), else all of them. Writes nothing. A read that fails, or a set
// that cannot be had, leaves them unchecked.
//
// Where the numbers that come back are `known`, only theirs are kept.
SplitPeople find_split_people(platform::File input_file, const ReadPlan& plan, bool first_only,
                              KnownSplits* known = nullptr) {
    std::atomic<bool> found{false};
    if (known != nullptr) {
        known->stop_at_first_split(&found);
        text::ReadingTask task = reading_task(plan, 0, text::kToTheEnd, &found);
        task.blocks_read = {};
        InputReader input(input_file, task);
        input.text.skip_byte_order_mark();
        SegmentTally tally = tally_from_start();
        RunSink runs{nullptr, true, {}};
        runs.known = known;
        text::OutputFile nowhere;
        ZeroList lines;
        start_zero_list(lines, nowhere, drop_lines);
        read_records(input.text, tally, lines, &runs);
        if (input.text.read_failed()) return {.unchecked = true};
        if (ended_ordinarily(tally.end)) finish_tally(tally, lines, &runs);
        return {runs.first_split.person, runs.first_split.line, 0};
    }
    PersonSet people;
    if (first_only) people.stop_at_first_split(&found);
    text::ReadingTask task = reading_task(plan, 0, text::kToTheEnd, &found);
    task.blocks_read = {};
    InputReader input(input_file, task);
    input.text.skip_byte_order_mark();
    SegmentTally tally = tally_from_start();
    RunSink runs{&people, true, {}};
    text::OutputFile nowhere;
    ZeroList lines;
    start_zero_list(lines, nowhere, drop_lines);
    read_records(input.text, tally, lines, &runs);
    if (input.text.read_failed() || !people.complete()) return {.unchecked = true};
    if (ended_ordinarily(tally.end)) finish_tally(tally, lines, &runs);
    return {runs.first_split.person, runs.first_split.line, people.split_count()};
}

// Whether any set holds a number from `low` up to `high` (signed, both
// included), a set keeping a number as its 32 bits.
bool any_set_holds(const ThreadSets& sets, std::int64_t low, std::int64_t high) {
    auto held = [&](std::uint32_t from, std::uint32_t to) {
        for (int i = 0; i < sets.count; ++i) {
            if (sets.sets[i]->seen().holds_any_in(from, to)) return true;
        }
        return false;
    };
    constexpr std::int64_t kWrap = std::int64_t{1} << 32;
    if (low >= 0) return held(static_cast<std::uint32_t>(low), static_cast<std::uint32_t>(high));
    if (high < 0) return held(static_cast<std::uint32_t>(low + kWrap), static_cast<std::uint32_t>(high + kWrap));
    return held(static_cast<std::uint32_t>(low + kWrap), UINT32_MAX) || held(0, static_cast<std::uint32_t>(high));
}

// Whether no lazy range meets another, nor holds a number of any set: then
// no number of theirs comes back.
bool ranges_apart(const LazyRanges& ranges, const ThreadSets& sets) {
    if (ranges.count > LazyRanges::kMost) return false;
    for (int i = 0; i < ranges.count; ++i) {
        for (int j = i + 1; j < ranges.count; ++j) {
            if (ranges.lowest[i] <= ranges.highest[j] && ranges.lowest[j] <= ranges.highest[i]) return false;
        }
        if (any_set_holds(sets, ranges.lowest[i], ranges.highest[i])) return false;
    }
    return true;
}

}  // namespace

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
                            bool in_doubt, const LazyRanges& ranges) {
    SplitPeople split;
    // Split numbers are told of a complete tally. One pass finds the first
    // that comes back as it goes; segments read side by side know how many
    // there are, but not which comes back first in the file, nor, when the
    // set holds runs that do not count, how many.
    const bool all_complete = complete(sets);
    // Where lazy sinks kept numbers that may meet others', the pass below
    // counts them all.
    in_doubt = in_doubt || (all_complete && !ranges_apart(ranges, sets));
    // Where the set holds runs that do not count, the pass below counts
    // again, and the set's own count would only be thrown away.
    const std::int64_t count = in_doubt ? 0 : split_count(sets);
    // Where few numbers come back, the pass that finds the first of them
    // keeps only those; else a set of its own.
    KnownSplits known;
    bool few = false;
    if (all_complete && count > 0 && count <= KnownSplits::kMost && plan.count > 1 && known.open(count)) {
        few = split_numbers(sets, known.numbers(), count) == count;
        if (few) known.numbers_written();
    }
    // The sets' memory goes before a second pass makes a set of its own.
    release(sets);
    if (!all_complete) {
        split.unchecked = true;
    } else if (plan.count == 1 && !in_doubt) {
        split = {first.person, first.line, count};
    } else if (in_doubt) {
        split = find_split_people(input, plan, false);
    } else if (count > 0) {
        split = find_split_people(input, plan, true, few ? &known : nullptr);
        if (!split.unchecked) split.count = count;
    }
    return split;
}

}  // namespace tally
