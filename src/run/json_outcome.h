// The outcome of a run as one JSON object on one line, for scripts: what
// --json writes on standard output in place of the messages.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "run/outcome.h"
#include "tally/tally_state.h"
#include "text/console.h"

namespace run {

// A run that failed: its status, the kind of failure ("unreadable" and the
// like), and where they apply the file it names, the line of the input, the
// system's code for it, and the open file that an output turned out to be.
// Each writer returns false when standard output could not take the object.
struct JsonFailure {
    int status = 0;
    const char* error = "";
    const platform::FileName* file = nullptr;
    std::int64_t line = 0;
    int system_error = 0;
    const platform::FileName* same_as = nullptr;
};

bool write_json_failure(const text::Console& console, const JsonFailure& failure);

// The kind of a failure as JSON gives it ("unreadable" and the like).
const char* json_kind(Failed kind);

// A run that reached the report: the input's name, the report's figures,
// the records booked, the line they ended at and the first later line with
// a record (0: none, written as null), the count of split person numbers
// (-1: not known, written as null), and its outcome: the status and the
// warnings in the order given.
struct JsonResult {
    const platform::FileName* input = nullptr;
    tally::Summary summary;
    std::int64_t records = 0;
    std::int64_t ended_at_line = 0;
    std::int64_t later_record_line = 0;
    std::int64_t split_people = 0;
    bool by_person = false;  // a tally by person, each number one person
    const Outcome* outcome = nullptr;
};

bool write_json_result(const text::Console& console, const JsonResult& result);

}  // namespace run
