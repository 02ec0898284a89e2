// What a run that got as far as the tally comes to: its warnings, its
// failures and its exit status, decided from what the tally found and what
// became of the outputs before anything is told. The messages and the JSON
// object are two ways of telling the same value.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "tally/segments.h"
#include "tally/tally_state.h"
#include "text/text_output.h"

namespace run {

// What stops a run at one of its files.
enum class Failed {
    unreadable,
    read_failed,
    input_changed,
    out_of_range,
    by_person_memory,           // a tally by person could not have the memory for its table
    person_total_out_of_range,  // a tally by person: a number's total left 64 bits
    uncreatable,
    same_file,
    being_written,
    foreign_link,
    no_lock,
    unwritable,
};

// One failure, as it is told.
struct Failure {
    Failed kind = Failed::unreadable;
    const platform::FileName* file = nullptr;
    int error = 0;                                // the system's code; 0 when it gave none
    std::int64_t line = 0;                        // where a number of the input is out of range
    const platform::FileName* same_as = nullptr;  // the file of the run that an output turned out to be
    bool same_as_input = false;                   // ... and that file is the input
    bool empty_name = false;                      // the name is "", and so names no file
    // by_person_memory: how many numbers there were at least, and the MiB
    // the table asked for; person_total_out_of_range: the number.
    std::int64_t numbers = 0;
    std::int64_t mebibytes = 0;
    std::int32_t person = 0;
};

// The warnings, in the order they are told.
enum class WarningKind : std::uint8_t {
    utf16,              // the input is UTF-16, which holds no lines of this format
    no_records,         // not one record, yet lines other than blank ones
    records_end_early,  // the records end at a line, yet a later line is one
    split_person,       // a number's records start again after another's
    split_unchecked,    // that could not be checked
    cr_in_line,         // a CR that ends no line
    long_line,          // a line read in parts, a later part booked as a record
    not_a_record,       // with --strict: a line other than a blank one after the records
};

// How the line reads where the records end: not a record, blank, or too
// long to read whole, the records ending at its start or in its middle.
enum class EndShape : std::uint8_t { not_a_record, blank, long_at_start, long_in_middle };

struct Warning {
    WarningKind kind = WarningKind::utf16;
    std::int64_t line = 0;  // the line it names; 0: none
    // records_end_early: the first later line that holds a record;
    // split_person: how many numbers are split.
    std::int64_t count_or_line = 0;
    std::int32_t person = 0;  // split_person: the number
    EndShape shape = EndShape::not_a_record;
};

struct Outcome {
    int status = 0;
    Warning warnings[8];
    int warning_count = 0;
    Failure failures[3];  // in the order of the files
    int failure_count = 0;
};

// The files of a run as the outcome names them.
struct RunFiles {
    const platform::FileName* input = nullptr;
    const platform::FileName* outputs[2] = {};
    const text::OutputFile* written[2] = {};  // what became of each output's writes
};

Outcome decide_outcome(bool strict, const tally::InputTally& read, bool input_changed, const RunFiles& files);

}  // namespace run
