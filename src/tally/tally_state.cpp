#include "tally/tally_state.h"

#include "text/messages.h"

namespace tally {
namespace {

void close_run(TallyState& state, const PersonRun& run, text::TextOutput& zero_list) {
    if (run.sum > state.top_total) {
        state.top_total = run.sum;
        state.top_total_person = run.person;
    }
    if (run.sum == 0) {
        text::write_format(zero_list, text::kZeroListLine, {run.person});
        ++state.zero_people;
    }
}

}  // namespace

bool add_record(TallyState& state, const ContributionRecord& record, text::TextOutput& zero_list) {
    // A run numbered 0 takes the number of the next record that carries one.
    std::int32_t open_person = state.current_person == 0 ? record.person : state.current_person;
    // Whether the open run closes here is as good as random from record to
    // record, so it is not branched on: `closing` is all ones when it does
    // and zero when it does not, and masks the sums.
    std::int64_t closing = record.person != open_person ? -1 : 0;
    std::int64_t current_sum = 0;
    std::int64_t grand_total = 0;
    if (__builtin_add_overflow(state.current_sum & ~closing, std::int64_t{record.amount}, &current_sum) ||
        __builtin_add_overflow(state.grand_total, std::int64_t{record.amount}, &grand_total)) {
        return false;
    }

    if (state.people == 0) state.people = 1;
    if (record.amount > state.top_single) {
        state.top_single = record.amount;
        state.top_single_person = record.person;
    }
    // When no run closes, close_run() sees the sum -1, which is neither zero
    // nor above the top total (that starts at 0 and only grows), and so
    // changes nothing, as a closed run with any negative sum changes nothing.
    std::int64_t closed_sum = state.current_sum | ~closing;
    close_run(state, PersonRun{open_person, closed_sum}, zero_list);
    state.people -= closing;
    state.current_person = record.person;
    state.current_sum = current_sum;
    state.grand_total = grand_total;
    return true;
}

void finish_tally(TallyState& state, text::TextOutput& zero_list) {
    if (state.people > 0) close_run(state, PersonRun{state.current_person, state.current_sum}, zero_list);
}

}  // namespace tally
