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
    bool new_run = record.person != open_person;
    std::int64_t current_sum = new_run ? 0 : state.current_sum;
    std::int64_t grand_total = 0;
    if (__builtin_add_overflow(current_sum, std::int64_t{record.amount}, &current_sum) ||
        __builtin_add_overflow(state.grand_total, std::int64_t{record.amount}, &grand_total)) {
        return false;
    }

    if (state.people == 0) state.people = 1;
    if (record.amount > state.top_single) {
        state.top_single = record.amount;
        state.top_single_person = record.person;
    }
    if (new_run) {
        close_run(state, PersonRun{open_person, state.current_sum}, zero_list);
        ++state.people;
    }
    state.current_person = record.person;
    state.current_sum = current_sum;
    state.grand_total = grand_total;
    return true;
}

void finish_tally(TallyState& state, text::TextOutput& zero_list) {
    if (state.people > 0) close_run(state, PersonRun{state.current_person, state.current_sum}, zero_list);
}

}  // namespace tally
