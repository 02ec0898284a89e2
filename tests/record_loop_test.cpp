// The record loop books the same tally, zero list and end of the records
// whether the reader takes its fast path or its plain one: on the inputs at
// the edges of the reading rules, and on long runs of records ended each
// way the records can end.
#include "tally/record_loop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "support/record_path.h"
#include "support/tricky_inputs.h"
#include "tally/tally_state.h"
#include "text/text_input.h"

namespace {

using testing_support::RecordPathRun;
using testing_support::run_record_path;

void expect_loops_agree(const std::string& bytes, const std::string& what) {
    RecordPathRun fast = run_record_path(bytes, {.plain_only = false});
    RecordPathRun plain = run_record_path(bytes, {.plain_only = true});
    EXPECT_EQ(fast.tally.end, plain.tally.end) << what;
    EXPECT_EQ(fast.tally.lines, plain.tally.lines) << what;
    EXPECT_EQ(fast.outcome.zero_list, plain.outcome.zero_list) << what;
    EXPECT_EQ(tally::summary_of(fast.tally), tally::summary_of(plain.tally)) << what;
    EXPECT_EQ(fast.tally.open.person, plain.tally.open.person) << what;
    EXPECT_EQ(fast.tally.open.sum, plain.tally.open.sum) << what;
}

TEST(RecordLoop, BooksAlikeOnBothPaths) {
    for (const std::string& bytes : testing_support::tricky_inputs()) expect_loops_agree(bytes, "tricky input");

    // Long runs of records, each ended a different way: by the end of the
    // data, by a line that is not a record, and by a number out of range.
    std::mt19937 random(7);
    auto below = [&](std::uint32_t n) { return static_cast<std::uint32_t>(random() % n); };
    std::string records;
    for (int i = 0; i < 20000; ++i) {
        records += std::to_string(static_cast<std::int64_t>(below(2000)) - 500) + " *" +
                   std::to_string(1 + i / (1 + static_cast<int>(below(5)))) + (below(2) == 1 ? "\r\n" : "\n");
        if (below(50) == 0) {
            // A line in two pieces, both records, on one line number.
            std::string first = "5 *" + std::to_string(i);
            records += first + std::string(text::kPieceLimit - first.size(), ' ') + "6 *" + std::to_string(i) + "\n";
        }
        if (below(50) == 0) records += "3\r0 *" + std::to_string(i) + "\n";
    }
    for (const std::string& ending :
         {std::string(), std::string("the end\n1 *1\n"), std::string("1 *99999999999\n2 *2\n")}) {
        RecordPathRun fast = run_record_path(records + ending, {.plain_only = false});
        EXPECT_GT(fast.tally.runs, 1000);
        EXPECT_FALSE(fast.outcome.zero_list.empty());
        expect_loops_agree(records + ending, "records then \"" + ending + "\"");
    }
}

}  // namespace
