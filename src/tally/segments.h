// The tally of a whole input file. A regular file of a few MiB or more is
// cut at line starts into segments, up to 32, which one thread per available
// core reads and tallies, a segment at a time, side by side; their tallies
// combine in order. Anything else (a pipe, a terminal, a device, a small
// file) is read in one pass, the one-segment case.
//
// What the user sees comes in the order of one pass: a segment's zero-list
// lines are held back until every segment before it is written; when the
// room for them fills first, the segment waits for that and then writes
// straight to the file. A segment whose lines no longer matter, because the
// records ended in one before it, stops reading within a block. Where a
// segment's sums might not be those of one pass (past 2^32 records), the file
// is read again in one pass from that segment's start.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"
#include "tally/by_person.h"
#include "tally/cut_plan.h"
#include "tally/split_check.h"
#include "tally/tally_state.h"
#include "tally/zero_list.h"
#include "text/text_input.h"

namespace tally {

// What reading the whole input gives.
struct InputTally {
    SegmentTally tally;
    text::ByteOrderMark mark = text::ByteOrderMark::none;  // at the start of the input
    // Of a tally that ended with the report.
    SplitPeople split;
    // Of a tally by person that ended with the report: its people.
    bool by_person = false;
    PeopleByNumber people;
};

// The report's figures of a tally that ended with the report.
inline Summary summary_of(const InputTally& read) {
    return read.by_person ? summary_by_person(read.tally, read.people) : summary_of(read.tally);
}

// Tallies the input, read as planned, and writes its zero list. A UTF-8
// byte order mark at its start is skipped. When the records ended at a line
// that is not a record or at the end of the data, the last run is closed
// and the tally is final; when they ended at a line that is not a record,
// the input is read on for a later line that has a record's form. Any read
// that fails on the way, that one included, ends the tally as read_failed,
// in the order of one pass; so does a plan whose cuts could not be found.
//
// By person, each number is one person, whose total is the sum of all its
// runs: the zero list is written once the records have ended, the numbers
// rising, and no numbers are checked for runs apart.
InputTally tally_input(platform::File input, ZeroList& zero_list, const ReadPlan& plan, bool by_person = false);

}  // namespace tally
