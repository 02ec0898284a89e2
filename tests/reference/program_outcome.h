// The program's own record path, run over a file, in the reference model's terms.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "reference/reference_tally.h"

namespace reference {

// How the program reads the file: every line on the plain path or not, and
// in one pass or in segments cut at the line starts at or after `cuts`.
struct ReadingWay {
    bool plain_only = false;
    std::vector<std::uint64_t> cuts;  // empty: one pass
    bool one_thread = false;          // the segments one after another
    bool no_room = false;             // no room to hold zero-list lines back
};

// Runs the program's reader, scanner and tally over `input` (open, at its
// start), writing zero-list lines to `zero_list` (open, empty). The caller
// reads the zero list back into `zero_list` of the result.
Outcome run_program_record_path(platform::File input, platform::File zero_list, const ReadingWay& way);

// The same over the file `in`, with the zero list read back from a scratch
// file.
Outcome run_program_on_file(const std::filesystem::path& in, const ReadingWay& way);

// "" when the two agree; else a description of every field that differs.
std::string differences(const Outcome& expected, const Outcome& actual);

// "plain path, cut at 3 17" and the like.
std::string describe(const ReadingWay& way);

}  // namespace reference
