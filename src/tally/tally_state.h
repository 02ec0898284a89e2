// The per-person tally. A person is a run of consecutive records with the
// same person number; the tally keeps counters and maxima over the runs and
// writes a zero-list line for each run whose amounts add up to exactly zero.
// Nothing is stored per record or per person.
#pragma once

#include <cstdint>

#include "tally/contribution_record.h"
#include "text/text_output.h"

namespace tally {

// A closed run of records with one person number.
struct PersonRun {
    std::int32_t person = 0;
    std::int64_t sum = 0;
};

struct TallyState {
    std::int32_t current_person = 0;  // 0: the open run has taken no number yet
    std::int64_t current_sum = 0;
    std::int64_t people = 0;       // runs opened so far
    std::int64_t zero_people = 0;  // closed runs whose sum was exactly 0
    std::int64_t top_total = 0;
    std::int32_t top_total_person = 0;
    std::int32_t top_single = 0;
    std::int32_t top_single_person = 0;
    std::int64_t grand_total = 0;
};

// Books one record. False, with nothing booked, when a sum would leave the
// 64-bit range.
bool add_record(TallyState& state, const ContributionRecord& record, text::TextOutput& zero_list);

// Closes the last run, if any record was booked.
void finish_tally(TallyState& state, text::TextOutput& zero_list);

}  // namespace tally
