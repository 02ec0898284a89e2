#include "tally/tally_state.h"

namespace tally {
namespace {

// Closes a run: the opening run while it is pending is kept for combine().
void close_run(SegmentTally& t, const PersonRun& run, ZeroList& zero_list) {
    if (t.opening_pending) {
        t.opening = run;
        t.opening_pending = false;
        return;
    }
    settle_run(t, run, zero_list);
}

}  // namespace

bool add_record(SegmentTally& t, const ContributionRecord& record, ZeroList& zero_list) {
    if (opening_settled(t)) {
        if (!add_settled_record(t, record, zero_list)) return false;
        ++t.records;
        return true;
    }
    // Up to the close of the opening run: the steps of add_settled_record(),
    // with the first record and the opening run looked out for besides.
    std::int32_t open_person = t.open.person == 0 ? record.person : t.open.person;
    std::int64_t closing = record.person != open_person ? -1 : 0;
    std::int64_t open_sum = 0;
    std::int64_t grand_total = 0;
    if (text::add_overflows(t.open.sum & ~closing, record.amount, &open_sum) ||
        text::add_overflows(t.grand_total, record.amount, &grand_total)) {
        return false;
    }

    if (t.runs == 0) {
        t.runs = 1;
        t.starts_with_person_0 = record.person == 0;
    }
    if (record.amount > t.top_single) {
        t.top_single = record.amount;
        t.top_single_person = record.person;
    }
    // The opening run closes once per segment, and only there is it kept
    // apart instead of being settled.
    std::int64_t settling = closing;
    if (closing != 0 && t.opening_pending) {
        t.opening = PersonRun{open_person, t.open.sum};
        t.opening_pending = false;
        settling = 0;
    }
    settle_run(t, PersonRun{open_person, t.open.sum | ~settling}, zero_list);
    t.runs -= closing;
    ++t.records;
    t.open = PersonRun{record.person, open_sum};
    t.grand_total = grand_total;
    return true;
}

bool combine(SegmentTally& left, const SegmentTally& right, ZeroList& seam) {
    if (left.end != RecordsEnd::not_yet) return true;
    left.later_record_line = right.later_record_line == 0 ? 0 : left.lines + right.later_record_line;
    left.first_other_line = right.first_other_line == 0 ? 0 : left.lines + right.first_other_line;
    left.lines += right.lines;
    left.end = right.end;
    left.read_error = right.read_error;
    left.records += right.records;
    if (right.runs == 0) return true;

    if (text::add_overflows(left.grand_total, right.grand_total, &left.grand_total)) return false;
    if (right.top_single > left.top_single) {
        left.top_single = right.top_single;
        left.top_single_person = right.top_single_person;
    }
    // The right's opening run goes on from the left's last run when that
    // has no number yet, or has the number of the right's first record.
    PersonRun run = right.opening_pending ? right.open : right.opening;
    bool goes_on =
        left.runs > 0 && (left.open.person == 0 || (!right.starts_with_person_0 && run.person == left.open.person));
    if (goes_on) {
        if (text::add_overflows(run.sum, left.open.sum, &run.sum)) return false;
    } else if (left.runs > 0) {
        close_run(left, left.open, seam);
    } else {
        left.starts_with_person_0 = right.starts_with_person_0;
    }
    left.runs += right.runs - (goes_on ? 1 : 0);
    if (right.opening_pending) {
        left.open = run;
        return true;
    }
    // The opening run closed inside the right; the runs settled there came
    // after it.
    close_run(left, run, seam);
    left.zero_runs += right.zero_runs;
    if (right.top_total > left.top_total) {
        left.top_total = right.top_total;
        left.top_total_person = right.top_total_person;
    }
    left.open = right.open;
    return true;
}

SegmentTally opening_run_of(const SegmentTally& t) {
    SegmentTally opening = tally_after_cut();
    if (t.runs == 0) return opening;
    opening.runs = 1;
    opening.starts_with_person_0 = t.starts_with_person_0;
    if (t.opening_pending) {
        opening.open = t.open;
    } else {
        opening.opening_pending = false;
        opening.opening = t.opening;
    }
    return opening;
}

void finish_tally(SegmentTally& t, ZeroList& zero_list) {
    if (t.runs > 0) close_run(t, t.open, zero_list);
}

Summary summary_of(const SegmentTally& t) {
    return {t.runs, t.zero_runs, t.top_total, t.top_total_person, t.top_single, t.top_single_person, t.grand_total};
}

}  // namespace tally
