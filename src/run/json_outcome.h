// The outcome of a run as one JSON object on one line, for scripts: what
// --json writes on standard output in place of the messages.
#pragma once

#include <cstdint>

#include "platform/platform.h"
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

// A warning that a run gave: its kind ("split_person" and the like), the
// line it names (0: none) and, for a split person, the number.
struct JsonWarning {
    const char* kind = "";
    std::int64_t line = 0;
    bool names_person = false;
    std::int32_t person = 0;
};

// A run that reached the report: its status, the input's name, the tally,
// the count of split person numbers (-1: not known, written as null), and
// the warnings in the order given.
struct JsonResult {
    int status = 0;
    const platform::FileName* input = nullptr;
    const tally::SegmentTally* tally = nullptr;
    std::int64_t split_people = 0;
    const JsonWarning* warnings = nullptr;
    int warning_count = 0;
};

bool write_json_result(const text::Console& console, const JsonResult& result);

}  // namespace run
