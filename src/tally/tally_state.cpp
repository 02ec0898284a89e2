#include "tally/tally_state.h"

#include <algorithm>

namespace tally {
namespace {

// Keeps the opening run of a tally that starts at a cut apart, once it has
// closed.
void keep_opening_run(SegmentTally& t, const PersonRun& run) {
    t.closed_opening = run;
    t.opening = Opening::kept;
}

// Whether number `b`, after `a`, keeps the lazy sink's numbers in one
// order (fixing the order if it was not yet).
bool keeps_order(RunSink& runs, std::int32_t a, std::int32_t b) {
    const std::int8_t step = b > a ? std::int8_t{1} : b < a ? std::int8_t{-1} : std::int8_t{0};
    if (step == 0 || (runs.order != 0 && step != runs.order)) return false;
    runs.order = step;
    return true;
}

// The first and the last of a lazy sink's own numbers, in order (it has
// some, all in its order).
std::int32_t first_own(const RunSink& runs) { return runs.order < 0 ? runs.highest : runs.lowest; }
std::int32_t last_own(const RunSink& runs) { return runs.order < 0 ? runs.lowest : runs.highest; }

// A lazy sink's own number, in order.
void note_in_order(RunSink& runs, std::int32_t number) {
    if (runs.wants_filling) return;
    if (!runs.any) {
        runs.lowest = number;
        runs.highest = number;
        runs.any = true;
        if (runs.front_count > 0 && !keeps_order(runs, runs.front[runs.front_count - 1], number)) {
            runs.wants_filling = true;
        }
        return;
    }
    if (!keeps_order(runs, last_own(runs), number)) {
        runs.wants_filling = true;
        return;
    }
    runs.lowest = std::min(runs.lowest, number);
    runs.highest = std::max(runs.highest, number);
}

// A lazy sink's own numbers, in order: one at a time until their order is
// known, then only compared.
void note_all_in_order(RunSink& runs, const std::int32_t* numbers, std::int64_t count) {
    std::int64_t i = 0;
    for (; i < count && runs.order == 0 && !runs.wants_filling; ++i) note_in_order(runs, numbers[i]);
    if (i == count || runs.wants_filling) return;
    const std::int32_t* rest = numbers + i;
    const std::int64_t n = count - i;
    // Without a branch per number: a bool is 0 or 1.
    unsigned out_of_order = 0;
    if (runs.order > 0) {
        out_of_order = static_cast<unsigned>(rest[0] <= runs.highest);
        for (std::int64_t k = 1; k < n; ++k) out_of_order |= static_cast<unsigned>(rest[k] <= rest[k - 1]);
        runs.highest = rest[n - 1];
    } else {
        out_of_order = static_cast<unsigned>(rest[0] >= runs.lowest);
        for (std::int64_t k = 1; k < n; ++k) out_of_order |= static_cast<unsigned>(rest[k] >= rest[k - 1]);
        runs.lowest = rest[n - 1];
    }
    if (out_of_order != 0) runs.wants_filling = true;
}

// A lazy sink's number settled where segments meet: after those in front
// already, before its own. It is kept even once the sink wants filling,
// for the set.
void note_in_front(RunSink& runs, std::int32_t number) {
    if (runs.front_count == RunSink::kMostFront) {
        runs.wants_filling = true;
        return;
    }
    const bool in_order =
        runs.wants_filling || ((runs.front_count == 0 || keeps_order(runs, runs.front[runs.front_count - 1], number)) &&
                               (!runs.any || keeps_order(runs, number, first_own(runs))));
    runs.front[runs.front_count++] = number;
    if (!in_order) runs.wants_filling = true;
}

// Where a run is settled: among the runs in order, or where segments meet,
// before the segment's own.
enum class Settled : std::uint8_t { in_order, in_front };

// Adds the number of a settled run to the sink's set, if there is one, and
// notes it if it comes back first.
void note_person(RunSink* runs, const PersonRun& run, Settled where) {
    if (runs != nullptr && runs->totals != nullptr) {
        runs->totals->add(run.person, run.sum);
        return;
    }
    if (runs != nullptr && runs->sightings != nullptr) {
        if (where == Settled::in_front) {
            add_front_sighting(*runs->sightings, run.person, run.line);
        } else {
            add_sightings(*runs->sightings, &run.person, &run.line, 1);
        }
        return;
    }
    if (runs != nullptr && runs->known != nullptr) {
        if (runs->known->add(&run.person, 1) == 0 && runs->first_split.line == 0) {
            runs->first_split = {run.person, run.line};
        }
        return;
    }
    if (runs == nullptr || runs->people == nullptr) return;
    if (runs->lazy) {
        if (where == Settled::in_order) {
            note_in_order(*runs, run.person);
        } else {
            note_in_front(*runs, run.person);
        }
        return;
    }
    if (runs->people->add(&run.person, 1) == 0 && runs->first_split.line == 0) {
        runs->first_split = {run.person, run.line};
    }
}

// Closes a run: the opening run while it is pending is kept for combine().
void close_run(SegmentTally& t, const PersonRun& run, ZeroList& zero_list, RunSink* runs,
               Settled where = Settled::in_order) {
    if (t.opening == Opening::pending) {
        keep_opening_run(t, run);
        return;
    }
    settle_run(t, run, zero_list);
    note_person(runs, run, where);
}

// add_settled_record(), gathering what `runs` needs of a run that closes:
// the sums too, in a tally by person.
bool add_settled_record_for(SegmentTally& t, const ContributionRecord& record, std::int64_t line, ZeroList& zero_list,
                            ClosedRuns& closed, const RunSink* runs) {
    if (gathering_for(runs) == Gathering::persons_and_sums) {
        return add_settled_record<true, Gathering::persons_and_sums>(t, record, line, zero_list, closed);
    }
    return add_settled_record(t, record, line, zero_list, closed);
}

}  // namespace

void add_settled_run(RunSink* runs, const PersonRun& run) { note_person(runs, run, Settled::in_order); }

std::int32_t lowest_of(const RunSink& runs) {
    std::int32_t lowest = runs.any ? runs.lowest : runs.front[0];
    if (runs.front_count > 0) lowest = std::min({lowest, runs.front[0], runs.front[runs.front_count - 1]});
    return lowest;
}

std::int32_t highest_of(const RunSink& runs) {
    std::int32_t highest = runs.any ? runs.highest : runs.front[0];
    if (runs.front_count > 0) highest = std::max({highest, runs.front[0], runs.front[runs.front_count - 1]});
    return highest;
}

void stop_being_lazy(RunSink& runs) {
    runs.lazy = false;
    runs.wants_filling = false;
    if (runs.people != nullptr && runs.front_count > 0) runs.people->add(runs.front, runs.front_count);
    runs.front_count = 0;
}

void add_closed_runs(RunSink* runs, ClosedRuns& closed) {
    if (runs != nullptr && runs->totals != nullptr) {
        runs->totals->add(closed.person, closed.sum, static_cast<int>(closed.count));
        closed.count = 0;
        return;
    }
    if (runs != nullptr && runs->sightings != nullptr) {
        add_sightings(*runs->sightings, closed.person, closed.line, static_cast<int>(closed.count));
        closed.count = 0;
        return;
    }
    if (runs != nullptr && runs->known != nullptr) {
        int first = runs->known->add(closed.person, static_cast<int>(closed.count));
        if (first >= 0 && runs->first_split.line == 0) runs->first_split = {closed.person[first], closed.line[first]};
        closed.count = 0;
        return;
    }
    if (runs != nullptr && runs->lazy) {
        note_all_in_order(*runs, closed.person, closed.count);
        closed.count = 0;
        return;
    }
    if (runs != nullptr && runs->people != nullptr && closed.count > 0) {
        int first = runs->people->add(closed.person, static_cast<int>(closed.count));
        if (first >= 0 && runs->first_split.line == 0) runs->first_split = {closed.person[first], closed.line[first]};
    }
    closed.count = 0;
}

bool add_record(SegmentTally& t, const ContributionRecord& record, ZeroList& zero_list, std::int64_t line,
                ClosedRuns* closed, RunSink* runs) {
    if (closed == nullptr) {
        ClosedRunsRoom room;
        ClosedRuns now = closed_runs_in(room);
        bool added = add_record(t, record, zero_list, line, &now, runs);
        add_closed_runs(runs, now);
        return added;
    }
    if (opening_settled(t)) {
        if (!add_settled_record_for(t, record, line, zero_list, *closed, runs)) return false;
        ++t.records;
        return true;
    }
    // The first record, or one while the opening run is pending. The tally
    // is worked on in a copy, so that a refused record leaves it as it was.
    SegmentTally next = t;
    if (next.runs == 0) {
        next.runs = 1;
        next.starts_with_person_0 = record.person == 0;
        next.open.line = line;
    } else if (record.person != person_of_open_run(next.open, record)) {
        // The opening run closes here and is kept apart; the record begins a
        // new run, which goes on from an empty one.
        close_run(next, next.open, zero_list, runs);
        next.open = PersonRun{0, 0, line};
        ++next.runs;
    }
    // The record closes no run now, and the rest is booked like any other.
    if (!add_settled_record_for(next, record, line, zero_list, *closed, runs)) return false;
    ++next.records;
    t = next;
    return true;
}

bool join_opening(SegmentTally& left, const SegmentTally& right, ZeroList& seam, RunSink* runs) {
    if (left.end != RecordsEnd::not_yet || right.runs == 0) return true;
    // The right's opening run goes on from the left's last run when that
    // has no number yet, or has the number of the right's first record.
    PersonRun run = opening_run(right);
    bool goes_on =
        left.runs > 0 && (left.open.person == 0 || (!right.starts_with_person_0 && run.person == left.open.person));
    if (goes_on) {
        if (text::add_overflows(run.sum, left.open.sum, &run.sum)) return false;
        run.line = left.open.line;
    } else {
        run.line += left.lines;
        if (left.runs > 0) {
            close_run(left, left.open, seam, runs, Settled::in_front);
        } else {
            left.starts_with_person_0 = right.starts_with_person_0;
        }
        ++left.runs;
    }
    if (right.opening == Opening::pending) {
        left.open = run;
        return true;
    }
    // The opening run closed inside the right; the runs settled there come
    // after it.
    close_run(left, run, seam, runs, Settled::in_front);
    left.open = PersonRun{};
    return true;
}

namespace {

// A line of `right` as a line of `left` and `right` together, 0 staying 0.
std::int64_t line_after(const SegmentTally& left, std::int64_t right_line) {
    return right_line == 0 ? 0 : left.lines + right_line;
}

}  // namespace

bool append_after_opening(SegmentTally& left, const SegmentTally& right) {
    if (left.end != RecordsEnd::not_yet) return true;
    left.later_record_line = line_after(left, right.later_record_line);
    left.first_other_line = line_after(left, right.first_other_line);
    if (left.cr_line == 0) left.cr_line = line_after(left, right.cr_line);
    if (left.long_line == 0) left.long_line = line_after(left, right.long_line);
    const std::int64_t lines_before = left.lines;
    left.lines += right.lines;
    left.end = right.end;
    left.end_piece = right.end_piece;
    left.read_error = right.read_error;
    left.records += right.records;
    if (right.runs == 0) return true;

    if (text::add_overflows(left.grand_total, right.grand_total, &left.grand_total)) return false;
    if (right.top_single > left.top_single) {
        left.top_single = right.top_single;
        left.top_single_person = right.top_single_person;
    }
    left.runs += right.runs - 1;
    if (right.opening == Opening::pending) return true;
    left.zero_runs += right.zero_runs;
    if (right.top_total > left.top_total) {
        left.top_total = right.top_total;
        left.top_total_person = right.top_total_person;
    }
    left.open = right.open;
    left.open.line += lines_before;
    return true;
}

bool combine(SegmentTally& left, const SegmentTally& right, ZeroList& seam, RunSink* runs) {
    return join_opening(left, right, seam, runs) && append_after_opening(left, right);
}

SegmentTally opening_run_of(const SegmentTally& t) {
    SegmentTally opening = tally_after_cut();
    if (t.runs == 0) return opening;
    opening.runs = 1;
    opening.starts_with_person_0 = t.starts_with_person_0;
    if (t.opening == Opening::pending) {
        opening.open = t.open;
    } else {
        keep_opening_run(opening, t.closed_opening);
    }
    return opening;
}

void finish_tally(SegmentTally& t, ZeroList& zero_list, RunSink* runs) {
    if (t.runs > 0) close_run(t, t.open, zero_list, runs);
}

Summary summary_of(const SegmentTally& t) {
    return {t.runs, t.zero_runs, t.top_total, t.top_total_person, t.top_single, t.top_single_person, t.grand_total};
}

}  // namespace tally
