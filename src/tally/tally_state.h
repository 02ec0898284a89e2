// The per-person tally. A person is a run of consecutive records with the
// same person number; the tally keeps counters and maxima over the runs and
// hands each closed run whose amounts add up to exactly zero to the zero
// list. Nothing is stored per record or per person.
//
// The tally of a segment of whole lines is a value that combines: the tally
// of two neighbouring segments, combined in order, is the tally of both.
// The whole file read in one pass is the one-segment case; a large file is
// cut into segments that are tallied side by side and combined in order.
#pragma once

#include <cstdint>

#include "tally/known_splits.h"
#include "tally/person_set.h"
#include "tally/person_totals.h"
#include "tally/record.h"
#include "tally/zero_list.h"
#include "text/word_bits.h"

namespace tally {

// What the report shows: its seven figures.
struct Summary {
    std::int64_t people = 0;       // runs
    std::int64_t zero_people = 0;  // runs whose sum was exactly 0
    std::int64_t top_total = 0;
    std::int32_t top_total_person = 0;
    std::int32_t top_single = 0;
    std::int32_t top_single_person = 0;
    std::int64_t grand_total = 0;

    bool operator==(const Summary&) const = default;
};

// A run of records with one person number.
struct PersonRun {
    std::int32_t person = 0;  // 0: no number taken yet
    std::int64_t sum = 0;
    // Of its first record, counted as the tally's lines are: kept while
    // anyone asks (see Gathering).
    std::int64_t line = 0;
};

// A number whose records come back after another number's: the first run
// that comes back, as the tally found it.
struct SplitPerson {
    std::int32_t person = 0;
    std::int64_t line = 0;  // where its records start again; 0: none found
};

// Where a tally stands with its opening run, the run its first record
// begins.
enum class Opening : std::uint8_t {
    // The tally starts the input: nothing comes before its opening run, which
    // is counted here like every other run.
    none,
    // The tally starts at a cut, and its opening run has not closed: it may
    // yet go on from the segment before. It is the open run.
    pending,
    // The opening run of a tally that starts at a cut has closed: it is kept
    // apart in `closed_opening` for combine() to settle, instead of being
    // counted here.
    kept,
};

// Whether the records end within a segment of lines, and why.
enum class RecordsEnd {
    not_yet,       // they may go on after its last line
    end_of_data,   // the end of the file, or a Ctrl-Z
    not_a_record,  // a line that is not a record
    out_of_range,  // a number, or a sum, outside its range
    read_failed,   // the input could not be read as far as the run reads it
};

// Whether the records ended in a way that gives the report.
inline bool ended_ordinarily(RecordsEnd end) {
    return end == RecordsEnd::end_of_data || end == RecordsEnd::not_a_record;
}

// How the line that ended the records was read: whole, or in pieces (it is
// longer than a piece), the records ending at its first piece or at a later
// one, after its first pieces were booked.
enum class EndPiece : std::uint8_t { whole_line, first_piece, later_piece };

struct SegmentTally {
    // The lines: how many were begun, and where the records end. When they
    // end, `lines` is the line of the last piece read.
    std::int64_t lines = 0;
    RecordsEnd end = RecordsEnd::not_yet;
    // When they end at a line that is not a record: the first later line
    // that has the form of a record, 0 when none has.
    std::int64_t later_record_line = 0;
    // When they end at a line that is not a record: the first line from
    // there on that is not blank (white space only), 0 when none is.
    std::int64_t first_other_line = 0;
    EndPiece end_piece = EndPiece::whole_line;  // when they end at a line that is not a record
    int read_error = 0;                         // the system's code, when they end at a read error
    // The first line that the records were read from (booked, or ended
    // them) that holds a CR anywhere but right before its line feed; and
    // the first line read in pieces one of whose later pieces was booked as
    // a record of its own (or stopped the run as out of range). 0: none.
    std::int64_t cr_line = 0;
    std::int64_t long_line = 0;

    // The records booked here.
    std::int64_t records = 0;
    // The runs begun here, the opening one included.
    std::int64_t runs = 0;
    // The first record has person number 0: the opening run cannot be the
    // run before going on, unless that one has no number either.
    bool starts_with_person_0 = false;
    Opening opening = Opening::none;
    PersonRun closed_opening;  // the opening run, once kept
    PersonRun open;            // the last run, not closed yet

    // Over the runs closed and settled here, in order: ties go to the first.
    std::int64_t zero_runs = 0;
    std::int64_t top_total = 0;
    std::int32_t top_total_person = 0;
    // Over every record.
    std::int32_t top_single = 0;
    std::int32_t top_single_person = 0;
    std::int64_t grand_total = 0;
};

// Where the numbers of settled runs go, when anyone asks which of them come
// back: the set the caller gives, and whether it asks for the first run that
// comes back as one pass finds it (segments read side by side find theirs in
// another pass); then that run, once found. A tally holds no sink: whoever
// books into it hands one to the steps that settle runs.
//
// A lazy sink adds nothing to its set while the numbers it is given keep
// to one order, rising or falling: a run above every run settled before it
// (or below every one, in a ledger in falling order) cannot come back, so
// only the range is kept, which the caller holds against the others' at the
// end. The order is the one its first two numbers take; the first number
// that breaks it makes the sink want filling: its caller reads what it read
// so far again into the set, the sink no longer lazy, and goes on. Numbers
// settled where segments meet come before a segment's own, and are kept
// apart (`front`): they and the segment's own must keep to one order.
struct RunSink {
    PersonSet* people = nullptr;  // nullptr: nobody asks
    bool first_wanted = false;
    SplitPerson first_split;
    bool lazy = false;
    bool wants_filling = false;
    bool any = false;  // of its own numbers: the lowest and the highest
    std::int32_t lowest = 0;
    std::int32_t highest = 0;
    // The order of all its numbers, those in front first: 1 rising, -1
    // falling, 0 while it has fewer than two.
    std::int8_t order = 0;
    static constexpr int kMostFront = 4;
    std::int32_t front[kMostFront] = {};
    int front_count = 0;
    // In a tally by person: the table that the sums of settled runs are
    // added to, by number (no set is asked then).
    PersonTotals* totals = nullptr;
    // In the pass that finds which of the numbers known to come back comes
    // back first: those numbers (no set is asked then).
    KnownSplits* known = nullptr;
    // In that pass read in segments side by side, where the known numbers'
    // runs stand in this sink's segment.
    Sightings* sightings = nullptr;
};

// Whether a lazy sink was given any number; and the range of them all.
inline bool holds_any(const RunSink& runs) { return runs.any || runs.front_count > 0; }
std::int32_t lowest_of(const RunSink& runs);
std::int32_t highest_of(const RunSink& runs);

// Leaves lazy: from now on the sink's numbers go to its set, those kept
// apart first. The caller adds the others by reading them again.
void stop_being_lazy(RunSink& runs);

// Gives the sink the number of a run settled after all the others.
void add_settled_run(RunSink* runs, const PersonRun& run);

// The tally of a segment that starts the input: nothing comes before it.
inline SegmentTally tally_from_start() { return {}; }

// The tally of a segment that starts at a cut, after other lines.
inline SegmentTally tally_after_cut() {
    SegmentTally t;
    t.opening = Opening::pending;
    return t;
}

// The opening run as it stands, in a tally that starts at a cut: the open
// run while it is pending, the one kept apart once it has closed.
inline PersonRun opening_run(const SegmentTally& t) {
    return t.opening == Opening::pending ? t.open : t.closed_opening;
}

// The tally of `t`'s opening run alone (`t` starts at a cut): what meets
// the segments before it, and so what a segment's own zero-list lines come
// after.
SegmentTally opening_run_of(const SegmentTally& t);

// Closed runs whose numbers are not in the tally's set (or table) yet, as
// the record loop gathers them, a batch at a time: their numbers, and the
// lines where their records start, or their sums. `count` is where the next
// one goes; the room holds one more than a batch, for the run that has not
// closed.
struct ClosedRuns {
    std::int32_t* person = nullptr;
    std::int64_t* line = nullptr;
    std::int64_t* sum = nullptr;
    std::int64_t count = 0;
};

static_assert(PersonSet::kBatch == PersonTotals::kBatch);

struct ClosedRunsRoom {
    std::int32_t person[PersonSet::kBatch + 1];
    std::int64_t line[PersonSet::kBatch + 1];
    std::int64_t sum[PersonSet::kBatch + 1];
};

inline ClosedRuns closed_runs_in(ClosedRunsRoom& room) { return {room.person, room.line, room.sum, 0}; }

// Adds the gathered runs' numbers to the sink's set, if there is one, and
// notes the first that comes back. None is left gathered after it.
void add_closed_runs(RunSink* runs, ClosedRuns& closed);

// Books one record, that of line `line`. False, with nothing booked, when a
// sum would leave the 64-bit range. A run that closes is gathered in
// `*closed`, which must have room for one more; without it, its number goes
// to the sink's set at once, as does that of a run that closes now in any
// other way.
bool add_record(SegmentTally& t, const ContributionRecord& record, ZeroList& zero_list, std::int64_t line = 0,
                ClosedRuns* closed = nullptr, RunSink* runs = nullptr);

// Whether the opening run has closed (or, in a tally that starts the input,
// a first record is booked): from then on add_settled_record() books
// records alike in fewer steps.
inline bool opening_settled(const SegmentTally& t) { return t.runs > 0 && t.opening != Opening::pending; }

// Counts a closed run that is settled here, but for its number.
inline void settle_run(SegmentTally& t, const PersonRun& run, ZeroList& zero_list) {
    if (run.sum > t.top_total) {
        t.top_total = run.sum;
        t.top_total_person = run.person;
    }
    if (run.sum == 0) {
        add_zero_line(zero_list, run.person);
        ++t.zero_runs;
    }
}

// Sums this far from the 64-bit limits cannot reach them within a block of
// the input: it holds fewer than 2^20 records of at most 2^31 each.
inline constexpr std::int64_t kFarFromTheLimits = std::int64_t{1} << 62;

inline bool sums_far_from_the_limits(const SegmentTally& t) {
    return t.grand_total < kFarFromTheLimits && t.grand_total > -kFarFromTheLimits && t.open.sum < kFarFromTheLimits &&
           t.open.sum > -kFarFromTheLimits;
}

// The person number of the open run `open` as `record` comes: a run
// numbered 0 takes the number of the next record that carries one. The
// record closes the run when its own number is another.
inline std::int32_t person_of_open_run(const PersonRun& open, const ContributionRecord& record) {
    return open.person == 0 ? record.person : open.person;
}

// What add_settled_record() gathers of the runs that close: nothing (the
// tally has no set to add them to), their numbers, or their numbers and the
// lines where they start (while the first that comes back is looked for in
// one pass; segments read side by side find theirs in another pass, and
// after the first nobody asks), or, in a tally by person, their numbers and
// sums. Where nothing asks for the lines, the open run's `line` is left as
// it was.
enum class Gathering : std::uint8_t { nothing, persons, persons_and_lines, persons_and_sums };

// What the runs closed from here on need gathered for `runs`.
inline Gathering gathering_for(const RunSink* runs) {
    if (runs != nullptr && runs->totals != nullptr) return Gathering::persons_and_sums;
    if (runs != nullptr && runs->known != nullptr) {
        return runs->first_split.line == 0 ? Gathering::persons_and_lines : Gathering::nothing;
    }
    if (runs != nullptr && runs->sightings != nullptr) return Gathering::persons_and_lines;
    if (runs == nullptr || runs->people == nullptr || !runs->people->complete()) return Gathering::nothing;
    if (runs->lazy) return Gathering::persons;
    return runs->first_wanted && runs->first_split.line == 0 ? Gathering::persons_and_lines : Gathering::persons;
}

// add_record() for a tally whose opening run is settled, except that the
// caller counts the record in `records`: inline, for the record loop, which
// counts a run of records at once. Without `checked`, the sums are not
// checked against the 64-bit limits: only for records of one block, while
// sums_far_from_the_limits(). A run that closes is gathered in `closed`, as
// `gathering` says, which must have room for one more.
template <bool checked = true, Gathering gathering = Gathering::persons_and_lines>
inline bool add_settled_record(SegmentTally& t, const ContributionRecord& record, std::int64_t line,
                               ZeroList& zero_list, ClosedRuns& closed) {
    std::int32_t open_person = person_of_open_run(t.open, record);
    // Whether the open run closes here is as good as random from record to
    // record, so it is not branched on: `closing` is all ones when it does
    // and zero when it does not, and masks the sums.
    std::int64_t closing = record.person != open_person ? -1 : 0;
    std::int64_t open_sum = 0;
    std::int64_t grand_total = 0;
    if constexpr (checked) {
        if (text::add_overflows(t.open.sum & ~closing, record.amount, &open_sum) ||
            text::add_overflows(t.grand_total, record.amount, &grand_total)) {
            return false;
        }
    } else {
        open_sum = (t.open.sum & ~closing) + record.amount;
        grand_total = t.grand_total + record.amount;
    }
    if (record.amount > t.top_single) {
        t.top_single = record.amount;
        t.top_single_person = record.person;
    }
    // When no run closes, settle_run() sees the sum -1, which is neither
    // zero nor above the top total (that starts at 0 and only grows), and so
    // changes nothing, as a closed run with any negative sum changes nothing.
    settle_run(t, PersonRun{open_person, t.open.sum | ~closing}, zero_list);
    // The open run goes where the next closed run goes, and stays there
    // when it closes.
    std::int64_t open_line = t.open.line;
    if constexpr (gathering != Gathering::nothing) closed.person[closed.count] = open_person;
    if constexpr (gathering == Gathering::persons_and_lines) {
        closed.line[closed.count] = t.open.line;
        open_line = closing != 0 ? line : t.open.line;
    }
    if constexpr (gathering == Gathering::persons_and_sums) closed.sum[closed.count] = t.open.sum;
    if constexpr (gathering != Gathering::nothing) closed.count -= closing;
    t.runs -= closing;
    t.open = PersonRun{record.person, open_sum, open_line};
    t.grand_total = grand_total;
    return true;
}

// Appends the tally of the segment that follows `left` (which must start at
// a cut) to `left`. Where the two meet, runs may close: their zero-list
// lines go to `seam`; the caller writes them before the lines of `right`'s
// own runs. Nothing of `right` counts when the records end in `left`.
// False, with `left` left in an unspecified state, when a sum leaves 64 bits.
bool combine(SegmentTally& left, const SegmentTally& right, ZeroList& seam, RunSink* runs = nullptr);

// combine() in its two steps, for a caller that must write the seam's
// lines before `right` is read to its end. join_opening() needs no more of
// `right` than its opening run (opening_run_of() gives that): it joins the
// opening run to `left`'s last run and writes the lines of the runs that
// close where they meet. append_after_opening() then adds the rest of the
// whole `right`, which must have the same opening run.
bool join_opening(SegmentTally& left, const SegmentTally& right, ZeroList& seam, RunSink* runs = nullptr);
bool append_after_opening(SegmentTally& left, const SegmentTally& right);

// Closes the last run once the records have ended, in a tally that starts
// the input.
void finish_tally(SegmentTally& t, ZeroList& zero_list, RunSink* runs = nullptr);

// The report's figures of a finished tally.
Summary summary_of(const SegmentTally& t);

}  // namespace tally
