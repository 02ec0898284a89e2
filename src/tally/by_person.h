// The end of a tally by person: the tables of the threads added together,
// each number one person whose total is the sum of all its runs; the zero
// list in rising order of the numbers, and the report's figures of people.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tally/person_totals.h"
#include "tally/tally_state.h"
#include "tally/zero_list.h"

namespace tally {

// The figures of people that a tally by person gives, or why it gives none.
struct PeopleByNumber {
    std::int64_t people = 0;  // distinct numbers
    std::int64_t zero_people = 0;
    std::int64_t top_total = 0;  // above 0, a tie going to the smaller number
    std::int32_t top_total_person = 0;
    // The room for the totals could not be had: how many numbers there were
    // at least, and the bytes that the table asked for then.
    bool no_room = false;
    std::int64_t numbers_at_least = 0;
    std::size_t wanted_bytes = 0;
    // A number's total left the 64-bit range.
    bool out_of_range = false;
    std::int32_t out_of_range_number = 0;
};

inline bool complete(const PeopleByNumber& p) { return !p.no_room && !p.out_of_range; }

// Puts the tables together, no number in two of them (a few tables give
// what an earlier one holds to it; more are added into the first), writes
// a zero-list line for each number whose total is 0, the numbers rising,
// and returns the figures.
PeopleByNumber total_by_person(ThreadTotals& tables, ZeroList& zero_list);

// The report's figures of a tally by person: those of the people from
// `people`, those of the records (the highest single amount, the total)
// from the tally.
Summary summary_by_person(const SegmentTally& t, const PeopleByNumber& people);

}  // namespace tally
