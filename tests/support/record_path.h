// The program's own record path (reader, scanner, tally, zero list) run over
// bytes, given in the reference model's terms so that tests and the fuzz
// target can hold it against that model.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "reference/reference_tally.h"
#include "tally/segments.h"
#include "tally/tally_state.h"

namespace testing_support {

// How the program reads the input: every line on the plain path or not, and
// in one pass or in segments cut at the line starts at or after `cuts`.
struct ReadingWay {
    bool plain_only = false;
    std::vector<std::uint64_t> cuts{};  // empty: one pass
    bool one_thread = false;            // the segments one after another
    bool no_room = false;               // no room to hold zero-list lines back
    int threads = 0;                    // that read segments at once; 0: one per segment
    // The count of records from which sums may leave 64 bits, lowered so
    // that a small input is read again in one pass from a later segment; 0:
    // the program's.
    std::int64_t sums_fit_below_records = 0;
    bool by_person = false;  // each number one person
};

struct RecordPathRun {
    reference::Outcome outcome;
    tally::SegmentTally tally;  // as the program's tally left it
    bool zero_list_flushed = false;
    int zero_list_error = 0;  // the system's code for the first failed write, if any
};

// The plan by which the program reads `input` (open) in `way`.
tally::ReadPlan plan_for(platform::File input, const ReadingWay& way);

// Runs the record path over `input` (open, at its start) as planned, writing
// zero-list lines to `zero_list` (open, empty). The caller reads the zero
// list back into the outcome.
RecordPathRun run_record_path(platform::File input, platform::File zero_list, const tally::ReadPlan& plan,
                              bool by_person = false);

// The same over `bytes`, read from a scratch file in `way`, with the zero
// list caught in memory.
RecordPathRun run_record_path(const std::string& bytes, const ReadingWay& way);

// "" when the two agree; else a description of every field that differs.
std::string differences(const reference::Outcome& expected, const reference::Outcome& actual);

// "plain path, cut at 3 17" and the like.
std::string describe(const ReadingWay& way);

}  // namespace testing_support
