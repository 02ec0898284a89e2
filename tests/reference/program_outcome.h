// The program's own record path, run over a file, in the reference model's terms.
#pragma once

#include <string>

#include "platform/platform.h"
#include "reference/reference_tally.h"

namespace reference {

// Runs the program's reader, scanner and tally over `input` (open, at its
// start), writing zero-list lines to `zero_list` (open, empty). The caller
// reads the zero list back into `zero_list` of the result.
Outcome run_program_record_path(platform::File input, platform::File zero_list, bool plain_only);

// "" when the two agree; else a description of every field that differs.
std::string differences(const Outcome& expected, const Outcome& actual);

}  // namespace reference
