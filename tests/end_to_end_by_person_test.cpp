// --by-person: every number is one person, whose total is the sum of all
// its records wherever they stand. The zero list is in rising order of the
// numbers; the report's figures of people are those of the numbers; every
// warning but the one about records apart still comes, and --strict ends
// with 3 for it; JSON says "by_person". Without the memory for the totals,
// the run fails and both outputs stay as they were.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/expected_text.h"
#include "support/large_text.h"
#include "support/run_program.h"
#include "support/test_files.h"
#include "support/tricky_inputs.h"
#include "text/messages.h"

namespace {

using nlohmann::json;
using testing_support::crlf;
using testing_support::ProgramResult;
using testing_support::Report;
using testing_support::ScratchDir;

ProgramResult run_in(const ScratchDir& dir, const std::string& input, const std::vector<std::string>& args) {
    testing_support::write_bytes(dir / "in", input);
    return testing_support::run_program(dir.path(), args);
}

// Figures written out by hand: ties, person 0, signed order, no total above 0.
TEST(EndToEndByPerson, EachNumberIsOnePerson) {
    struct Case {
        const char* name;
        std::string input;
        std::string zero_list;
        Report report;
    };
    const Case cases[] = {
        {"a ledger in date order", "100 *1\n200 *2\n-100 *1\n", "*1\r\n", {2, 1, 2, 200, 2, 200, 200}},
        {"a tie of the highest total goes to the smaller number, of the single amount to the earlier record",
         "50 *9\n20 *3\n30 *3\n",
         "",
         {2, 2, 3, 50, 9, 50, 100}},
        {"a run of person 0 takes the next number; a last one stays 0",
         "5 *0\n-5 *3\n2 *4\n7 *0\n-2 *4\n1 *0\n",
         "*3\r\n",
         {3, 2, 4, 7, 0, 7, 8}},
        {"zero totals in signed order, each once",
         "0 *5\n0 *-3\n0 *12\n1 *-40\n0 *5\n-1 *-40\n",
         "*-40\r\n*-3\r\n*5\r\n*12\r\n",
         {4, 0, 0, 0, -40, 1, 0}},
        {"no total above 0", "-5 *2\n-1 *1\n-3 *2\n", "", {2, 2, 0, 0, 0, 0, -9}},
        {"no records", "", "", {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool strict : {false, true}) {
            ScratchDir dir;
            std::vector<std::string> args = {"--by-person", "in", "z", "r"};
            if (strict) args.insert(args.begin(), "--strict");
            ProgramResult result = run_in(dir, c.input, args);
            // Records apart are no warning by person.
            EXPECT_EQ(result.status, 0);
            EXPECT_EQ(result.output, crlf(text::kCompleted.shift_jis));
            EXPECT_EQ(result.errors, "");
            EXPECT_EQ(testing_support::read_bytes(dir / "z"), c.zero_list);
            EXPECT_EQ(testing_support::read_bytes(dir / "r"), testing_support::report(c.report));
        }
    }
}

// Every other warning comes as in a plain run, on the inputs at the edges
// of the reading rules; the reference model by person says what is written.
TEST(EndToEndByPerson, EveryOtherWarningAsInAPlainRun) {
    std::vector<std::string> inputs = testing_support::tricky_inputs();
    inputs.push_back("100 *1\n200 *2\n-100 *1\nthe end\n5 *2\n");
    inputs.push_back("100 *1\r200 *2\n-100 *1\n");
    for (const std::string& input : inputs) {
        SCOPED_TRACE(testing::PrintToString(input.substr(0, 60)));
        for (bool strict : {false, true}) {
            ScratchDir dir;
            std::vector<std::string> args = {"--by-person", "in", "z", "r"};
            if (strict) args.insert(args.begin(), "--strict");
            ProgramResult result = run_in(dir, input, args);
            testing_support::ExpectedRun want = testing_support::expected_run(input, "in", strict, true);
            EXPECT_EQ(result.status, want.status);
            EXPECT_EQ(testing_support::first_difference(want.output, result.output), "");
            EXPECT_EQ(testing_support::first_difference(want.errors, result.errors), "");
            std::map<std::string, std::string> files = {{"in", input}};
            if (want.outputs_written) files.insert({{"z", want.zero_list}, {"r", want.report}});
            EXPECT_EQ(testing_support::files_difference(files, testing_support::snapshot(dir.path())), "");
        }
    }
}

TEST(EndToEndByPerson, JsonSaysByPersonAndAgreesWithTheReport) {
    ScratchDir dir;
    ProgramResult result = run_in(dir, "100 *1\n200 *2\n-100 *1\n", {"--json", "--by-person", "in", "z", "r"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output.substr(0, 28), R"({"status":0,"by_person":true)");
    json j = json::parse(result.output);
    EXPECT_EQ(j.at("people"), 2);
    EXPECT_EQ(j.at("zero_people"), 1);
    EXPECT_EQ(j.at("top_total"), json::parse(R"({"person":2,"amount":200})"));
    EXPECT_EQ(j.at("split_people"), 0);
    EXPECT_EQ(j.at("warnings"), json::array());
    // Without the option, no such key.
    ScratchDir plain;
    ProgramResult without = run_in(plain, "100 *1\n", {"--json", "in", "z", "r"});
    EXPECT_FALSE(json::parse(without.output).contains("by_person"));
}

#ifndef _WIN32
// Where the system will not give the room for the totals of 4 million
// numbers (some 100 MiB) within 64 MiB of address space, the run fails as
// an unreadable input does, says how many numbers and how much memory, and
// both outputs stay as they were; a plain run of the same file is done.
TEST(EndToEndByPerson, WithoutTheMemoryForTheTotals) {
    std::string input;
    for (int n = 1; n <= 4000000; ++n) input += "0 *" + std::to_string(n) + "\n";
    ScratchDir dir;
    testing_support::write_bytes(dir / "in", input);
    testing_support::write_bytes(dir / "z", "old zero list\n");
    testing_support::write_bytes(dir / "r", "old report\n");
    testing_support::set_run_memory_limit(std::size_t{64} << 20);
    ProgramResult version = testing_support::run_program(dir.path(), {"--version"});
    if (version.status != 0) {
        testing_support::set_run_memory_limit(0);
        GTEST_SKIP() << "the program does not start in 64 MiB of address space";
    }
    ProgramResult failed = testing_support::run_program(dir.path(), {"--by-person", "in", "z", "r"});
    ProgramResult as_json = testing_support::run_program(dir.path(), {"--json", "--by-person", "in", "z", "r"});
    testing_support::set_run_memory_limit(0);
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.output, testing_support::message(text::kUnreadable.shift_jis, "in"));
    // The figures depend on where the room ran out: the first line names
    // the reason, the second the file, the third the numbers and MiB.
    const std::string reason = text::kReasonByPersonMemory.shift_jis;
    const std::string first_lines = crlf(reason.substr(0, reason.find("%p"))) + "in\r\n";
    EXPECT_EQ(failed.errors.substr(0, first_lines.size()), first_lines) << failed.errors;
    EXPECT_EQ(failed.errors.find("%ld"), std::string::npos);
    EXPECT_EQ(as_json.status, 1);
    EXPECT_EQ(json::parse(as_json.output).at("error"), "by_person_memory");
    EXPECT_EQ(testing_support::read_bytes(dir / "z"), "old zero list\n");
    EXPECT_EQ(testing_support::read_bytes(dir / "r"), "old report\n");
}
#endif

}  // namespace
