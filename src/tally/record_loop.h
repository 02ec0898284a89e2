// The record loop: reads the input up to the first line that is not a
// record, booking each record in the tally as it comes.
#pragma once

#include <cstdint>

#include "tally/tally_state.h"
#include "text/text_input.h"
#include "text/text_output.h"

namespace tally {

enum class RecordsEnd {
    done,          // a line that is not a record, or the end of the data
    read_failed,   // the input could not be read to where the records end
    out_of_range,  // a number, or a sum, left its range at `line_number`
};

struct RecordLoopResult {
    RecordsEnd end = RecordsEnd::done;
    // On `done`, the line that ended the records (0 when the data ended
    // them); else the line where the run stopped.
    std::int64_t line_number = 0;
};

// On `done` the last run is closed and `state` is final.
RecordLoopResult run_record_loop(text::TextInput& input, TallyState& state, text::TextOutput& zero_list);

// After the records ended at line `records_end_line`, with the reader just
// past it: reads on to the first later line that has the form of a record
// (one that would have been booked, or stopped the run as out of range, had
// the records gone on) and returns its number; 0 when no later line has it.
// Reads no further than that line, nor past a Ctrl-Z.
std::int64_t find_later_record(text::TextInput& input, std::int64_t records_end_line);

}  // namespace tally
