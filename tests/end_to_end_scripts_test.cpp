// What scripts ask for: --strict (status 3 when lines stand after the
// records), --json (one JSON object on standard output, read back here by a
// JSON parser) and "-" for standard input. Without them every run is as the
// other end-to-end tests show it.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/expected_text.h"
#include "support/run_program.h"
#include "support/test_files.h"
#include "text/messages.h"

namespace {

using nlohmann::json;
using testing_support::crlf;
using testing_support::filled;
using testing_support::ProgramResult;
using testing_support::ScratchDir;

const std::string kExample = "100 *1\r\n0 *2\r\n50 *2\r\n0 *3\r\n300 *4\r\n200 *4\r\n";
const std::string kTypo = "100 *1\n200 *1\n3OO *2\n400 *2\n";
const std::string kFooter = "100 *1\n0 *2\n\ntotal 100\n";
const std::string kTrailingBlanks = "100 *1\n0 *2\n\n \t\r\n\n";
const std::string kNoRecords = "amount,person\n100,1\n";
const std::string kPastCtrlZ =
    "100 *1\n\x1a"
    "footer\n";
const std::string kWide = "2147483647 *1\n2147483647 *1\n-5 *2\n5 *2\n";

// `start` filled up with `filler` to the longest line that is read whole,
// 1022 bytes, with no line feed.
std::string padded_line(const std::string& start, char filler) {
    return start + std::string(1022 - start.size(), filler);
}

ProgramResult run_in(const ScratchDir& dir, const std::string& input, const std::vector<std::string>& args) {
    testing_support::write_bytes(dir / "in", input);
    return testing_support::run_program(dir.path(), args);
}

// One JSON object on one line, ended by LF alone.
json parsed(const std::string& output) {
    EXPECT_EQ(output.find('\n'), output.size() - 1) << output;
    EXPECT_EQ(output.find('\r'), std::string::npos) << output;
    return json::parse(output);
}

TEST(EndToEndScripts, StrictEndsWithStatus3WhenLinesStandAfterTheRecords) {
    struct Case {
        const char* what;
        const std::string& input;
        int status;
        std::string errors;  // the same with and without --strict, but for the last line
        std::string strict_only{};
    };
    const Case cases[] = {
        {"a clean file", kExample, 0, ""},
        {"blank lines at the end", kTrailingBlanks, 0, ""},
        {"text after a Ctrl-Z", kPastCtrlZ, 0, ""},
        {"a typo: the warning names its line", kTypo, 3, testing_support::records_end_early("in", 3, 4)},
        // The warning names the first line after the records that is not
        // blank, and says that every record before it was counted.
        {"a footer after a blank line", kFooter, 3, "", filled(text::kNotARecord.shift_jis, {"4", "in"})},
        {"no records", kNoRecords, 3, testing_support::no_records("in", 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir plain_dir;
        ScratchDir strict_dir;
        ProgramResult plain = run_in(plain_dir, c.input, {"in", "z", "r"});
        ProgramResult strict = run_in(strict_dir, c.input, {"--strict", "in", "z", "r"});
        EXPECT_EQ(plain.status, 0);
        EXPECT_EQ(strict.status, c.status);
        EXPECT_EQ(strict.output, crlf(text::kCompleted.shift_jis));
        EXPECT_EQ(plain.errors, c.errors);
        EXPECT_EQ(strict.errors, c.errors + c.strict_only);
        EXPECT_EQ(testing_support::snapshot(strict_dir.path()), testing_support::snapshot(plain_dir.path()));
    }
}

TEST(EndToEndScripts, JsonResultAgreesWithTheReport) {
    struct Case {
        const char* what;
        const std::string& input;
        std::vector<std::string> options;
        int status;
        std::int64_t records;
        std::int64_t ended_at_line;  // 0: null
        std::int64_t later_record_line;
        const char* warnings = "[]";
    };
    const Case cases[] = {
        {"the example", kExample, {"--json"}, 0, 6, 0, 0},
        {"the example, strict too", kExample, {"--strict", "--json"}, 0, 6, 0, 0},
        {"a typo", kTypo, {"--json"}, 0, 2, 3, 4, R"([{"kind":"records_end_early","line":3}])"},
        {"a typo, strict", kTypo, {"--json", "--strict"}, 3, 2, 3, 4, R"([{"kind":"records_end_early","line":3}])"},
        {"a footer, strict",
         kFooter,
         {"--json", "--strict", "--"},
         3,
         2,
         3,
         0,
         R"([{"kind":"not_a_record","line":4}])"},
        {"blank lines at the end, strict", kTrailingBlanks, {"--strict", "--json"}, 0, 2, 3, 0},
        {"no records", kNoRecords, {"--json"}, 0, 0, 1, 0, R"([{"kind":"no_records","line":1}])"},
        {"sums past 32 bits", kWide, {"--json"}, 0, 4, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"in", "z", "r"});
        ProgramResult result = run_in(dir, c.input, args);
        EXPECT_EQ(result.status, c.status);
        json j = parsed(result.output);
        EXPECT_EQ(j.size(), 13U) << j;
        EXPECT_EQ(j.at("warnings"), json::parse(c.warnings));
        EXPECT_EQ(j.at("split_people"), 0);
        EXPECT_EQ(j.at("status"), c.status);
        EXPECT_EQ(j.at("input"), "in");
        EXPECT_EQ(j.at("records"), c.records);
        EXPECT_EQ(j.at("ended_at_line"), c.ended_at_line == 0 ? json(nullptr) : json(c.ended_at_line));
        EXPECT_EQ(j.at("later_record_line"), c.later_record_line == 0 ? json(nullptr) : json(c.later_record_line));
        std::int64_t people = j.at("people");
        EXPECT_EQ(j.at("nonzero_people").get<std::int64_t>() + j.at("zero_people").get<std::int64_t>(), people);
        // The report of the same run, written out from the object's figures.
        EXPECT_EQ(testing_support::read_bytes(dir / "r"),
                  testing_support::report({.people = people,
                                           .others = j.at("nonzero_people"),
                                           .top_person = j.at("top_total").at("person"),
                                           .top = j.at("top_total").at("amount"),
                                           .single_person = j.at("top_single").at("person"),
                                           .single = j.at("top_single").at("amount"),
                                           .total = j.at("grand_total")}));
    }
    // Exact integers past 32 bits.
    ScratchDir dir;
    json wide = parsed(run_in(dir, kWide, {"--json", "in", "z", "r"}).output);
    EXPECT_EQ(wide.at("grand_total").get<std::int64_t>(), 4294967294);
    EXPECT_EQ(wide.at("top_total").at("amount").get<std::int64_t>(), 4294967294);
}

// Where the records end, in every shape of line: standard error says what
// the reference model says it should, with --strict as without, and the
// JSON object names the same warnings at the same lines; the tally is the
// reference model's.
TEST(EndToEndScripts, WarningsWhereTheRecordsEndAgreeWithTheJson) {
    const std::string utf16(
        "\xff\xfe"
        "5\0 \0*\0"
        "1\0\n\0",
        12);
    struct Case {
        const char* what;
        std::string input;
        const char* strict_warnings;  // as JSON
    };
    const Case cases[] = {
        {"a long line booked in pieces, then one that the records end inside",
         padded_line("1 *1", ' ') + "2 *2\n" + padded_line("3 *3", ' ') + "\n4 *4\n",
         R"([{"kind":"records_end_early","line":2},{"kind":"long_line","line":1}])"},
        {"a long line whose first part was counted, then no record",
         "100 *1\n200 *2 " + std::string(1020, 'x') + "300 *3\n", R"([{"kind":"not_a_record","line":2}])"},
        {"a long line of blanks before a record", "100 *1\n" + std::string(1030, ' ') + "50 *7\n",
         R"([{"kind":"records_end_early","line":2}])"},
        {"a long record line, a blank line and a total", padded_line("1 *1", ' ') + "   \n\ntotal 1\n",
         R"([{"kind":"not_a_record","line":3}])"},
        {"a total after every record", "100 *1\n200 *2\ntotal 300\n", R"([{"kind":"not_a_record","line":3}])"},
        {"a blank line, then a total", "1 *1\n\ntotal\n", R"([{"kind":"not_a_record","line":3}])"},
        {"UTF-16", utf16, R"([{"kind":"utf16"}])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir plain_dir;
        ScratchDir strict_dir;
        ScratchDir json_dir;
        ProgramResult plain = run_in(plain_dir, c.input, {"in", "z", "r"});
        ProgramResult strict = run_in(strict_dir, c.input, {"--strict", "in", "z", "r"});
        ProgramResult as_json = run_in(json_dir, c.input, {"--json", "--strict", "in", "z", "r"});
        const testing_support::ExpectedRun plain_want = testing_support::expected_run(c.input);
        const testing_support::ExpectedRun strict_want = testing_support::expected_run(c.input, "in", true);
        EXPECT_EQ(plain.status, plain_want.status);
        EXPECT_EQ(plain.errors, plain_want.errors);
        EXPECT_EQ(strict.status, 3);
        EXPECT_EQ(strict_want.status, 3);
        EXPECT_EQ(strict.errors, strict_want.errors);
        EXPECT_EQ(testing_support::read_bytes(strict_dir / "r"), strict_want.report);
        EXPECT_EQ(testing_support::read_bytes(strict_dir / "z"), strict_want.zero_list);
        json j = parsed(as_json.output);
        EXPECT_EQ(j.at("warnings"), json::parse(c.strict_warnings));
        // Each warning on standard error names its line first, as JSON does.
        for (const auto& warning : j.at("warnings")) {
            if (!warning.contains("line")) continue;
            const std::string named = std::to_string(warning.at("line").get<long long>()) + " \x8ds\x96\xda";
            EXPECT_NE(strict.errors.find(named), std::string::npos) << named;
        }
    }
}

// Input shapes that give a tally other than the user meant: the run is as
// ever (the reference model says what it writes, warnings included), but
// --strict ends with 3, and the JSON object lists each warning.
TEST(EndToEndScripts, InputShapesThatTallyOtherThanMeant) {
    const std::string long_record_line = padded_line("100 *1", 'x') + "50 *9\n";
    struct Case {
        const char* what;
        std::string input;
        const char* warnings;  // as JSON
        std::int64_t split_people = 0;
    };
    const Case cases[] = {
        {"a ledger in date order", "100 *1\n200 *2\n-100 *1\n", R"([{"kind":"split_person","line":3,"person":1}])", 1},
        {"a split at the start", "5 *1\n5 *2\n5 *1\n5 *1\n5 *3\n", R"([{"kind":"split_person","line":3,"person":1}])",
         1},
        {"a split at the end", "1 *1\n1 *2\n1 *3\n1 *2\n", R"([{"kind":"split_person","line":4,"person":2}])", 1},
        {"one person split three times, another twice", "1 *7\n1 *8\n1 *7\n1 *9\n1 *7\n1 *8\n",
         R"([{"kind":"split_person","line":3,"person":7}])", 2},
        {"a run of person 0 takes the next number, which came before", "1 *5\n1 *6\n2 *0\n3 *5\n",
         R"([{"kind":"split_person","line":3,"person":5}])", 1},
        {"CR alone as the line end", "100 *1\r200 *2\r300 *3\r", R"([{"kind":"cr_in_line","line":1}])"},
        {"a CR inside a number", "1 *1\n1\r00 *2\n", R"([{"kind":"cr_in_line","line":2}])"},
        {"a long line booked in pieces", long_record_line, R"([{"kind":"long_line","line":1}])"},
        {"all three, with the records ending early", "1 *1\n2 *2\n" + long_record_line + "3\r *1\nx\n4 *4\n",
         R"([{"kind":"records_end_early","line":5},{"kind":"split_person","line":3,"person":1},)"
         R"({"kind":"cr_in_line","line":4},{"kind":"long_line","line":3}])",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const testing_support::ExpectedRun want = testing_support::expected_run(c.input);
        ASSERT_NE(want.errors, "");
        ScratchDir plain_dir;
        ScratchDir strict_dir;
        ScratchDir json_dir;
        ProgramResult plain = run_in(plain_dir, c.input, {"in", "z", "r"});
        ProgramResult strict = run_in(strict_dir, c.input, {"--strict", "in", "z", "r"});
        ProgramResult as_json = run_in(json_dir, c.input, {"--json", "--strict", "in", "z", "r"});
        EXPECT_EQ(plain.status, 0);
        EXPECT_EQ(plain.errors, want.errors);
        EXPECT_EQ(testing_support::read_bytes(plain_dir / "z"), want.zero_list);
        EXPECT_EQ(testing_support::read_bytes(plain_dir / "r"), want.report);
        EXPECT_EQ(strict.status, 3);
        EXPECT_EQ(strict.output, crlf(text::kCompleted.shift_jis));
        EXPECT_EQ(strict.errors, want.errors);
        EXPECT_EQ(testing_support::snapshot(strict_dir.path()), testing_support::snapshot(plain_dir.path()));
        json j = parsed(as_json.output);
        EXPECT_EQ(as_json.status, 3);
        EXPECT_EQ(j.at("status"), 3);
        EXPECT_EQ(j.at("warnings"), json::parse(c.warnings));
        EXPECT_EQ(j.at("split_people"), c.split_people);
    }
    // Without a later record, the line --strict names after a long line
    // that a blank piece of it ended the records in is the next line that is
    // not blank; the long line changed nothing that was counted.
    ScratchDir dir;
    const std::string blank_end = padded_line("1 *1", ' ') + "\nthe end\n";
    ProgramResult strict = run_in(dir, blank_end, {"--strict", "in", "z", "r"});
    EXPECT_EQ(strict.status, 3);
    EXPECT_EQ(strict.errors, filled(text::kNotARecord.shift_jis, {"2", "in"}));
}

#ifndef _WIN32
// Where the system will not give the room to keep the person numbers in, the
// tally is as ever, but nothing vouches that each person's records stand
// together: a warning says so, --strict ends with 3, and JSON has no count.
// Both a small file (one pass) and one that is read in segments. Where
// there is room for one thread's sets and not for more, a file read in
// segments is read by fewer threads, and checked.
TEST(EndToEndScripts, SplitCheckWithoutItsMemory) {
    std::string segmented;
    for (int n = 1; n <= 900000; ++n) segmented += "1 *" + std::to_string(n) + "\n";
    segmented += "1 *5\n";
    // 400 MiB is enough for everything but the sets of numbers, which are
    // set aside whole for numbers spread over all of 32 bits (some 1.2 GB
    // for a thread's); 1,600 MiB for one thread's sets and not two.
    struct Case {
        std::string input;
        std::size_t limit;
        bool checked;
    };
    std::vector<Case> cases = {{"100 *1\n200 *2\n-100 *1\n", std::size_t{400} << 20, false},
                               {"100 *1\n200 *2\n", std::size_t{400} << 20, false},
                               {segmented, std::size_t{400} << 20, false}};
    if (platform::available_cores() >= 2) cases.push_back({segmented, std::size_t{1600} << 20, true});
    for (const Case& c : cases) {
        const std::string& input = c.input;
        const std::size_t limit = c.limit;
        SCOPED_TRACE(input.substr(0, 20) + ", " + std::to_string(limit >> 20) + " MiB");
        ScratchDir free_dir;
        ScratchDir plain_dir;
        ScratchDir strict_dir;
        ScratchDir json_dir;
        ProgramResult free = run_in(free_dir, input, {"in", "z", "r"});
        testing_support::set_run_memory_limit(limit);
        ProgramResult version = testing_support::run_program(plain_dir.path(), {"--version"});
        if (version.status != 0) {
            // A sanitized build sets aside more than that for itself.
            testing_support::set_run_memory_limit(0);
            GTEST_SKIP() << "the program does not start in " << (limit >> 20) << " MiB of address space";
        }
        ProgramResult plain = run_in(plain_dir, input, {"in", "z", "r"});
        ProgramResult strict = run_in(strict_dir, input, {"--strict", "in", "z", "r"});
        ProgramResult as_json = run_in(json_dir, input, {"--json", "--strict", "in", "z", "r"});
        testing_support::set_run_memory_limit(0);
        EXPECT_EQ(plain.status, 0);
        EXPECT_EQ(plain.output, free.output);
        EXPECT_EQ(testing_support::snapshot(plain_dir.path()), testing_support::snapshot(free_dir.path()));
        if (c.checked) {
            EXPECT_EQ(plain.errors, free.errors);
            EXPECT_NE(plain.errors, "");
            continue;
        }
        EXPECT_EQ(plain.errors, filled(text::kSplitUnchecked.shift_jis, {"in"}));
        EXPECT_EQ(strict.status, 3);
        EXPECT_EQ(strict.errors, plain.errors);
        EXPECT_EQ(testing_support::snapshot(strict_dir.path()), testing_support::snapshot(free_dir.path()));
        json j = parsed(as_json.output);
        EXPECT_EQ(as_json.status, 3);
        EXPECT_EQ(j.at("warnings"), json::parse(R"([{"kind":"split_unchecked"}])"));
        EXPECT_TRUE(j.at("split_people").is_null());
    }
}
#endif

TEST(EndToEndScripts, JsonFailures) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int status;
        const char* error;
        json file;  // null: no such key
        json line;
        bool reason;
    };
    const Case cases[] = {
        {"too few arguments", {"--json", "in"}, 2, "too_few_arguments", nullptr, nullptr, false},
        {"too many arguments", {"--json", "in", "z", "r", "0", "x"}, 2, "too_many_arguments", nullptr, nullptr, false},
        {"a wrong mode", {"--json", "in", "z", "r", "5"}, 2, "wrong_arguments", nullptr, nullptr, false},
        {"a missing input", {"--json", "missing", "z", "r"}, 1, "unreadable", "missing", nullptr, true},
        {"an output in a missing folder",
         {"--json", "in", "nowhere/z", "r"},
         1,
         "uncreatable",
         "nowhere/z",
         nullptr,
         true},
        {"a number out of range", {"--json", "wide", "z", "r"}, 1, "out_of_range", "wide", 2, false},
#ifndef _WIN32
        {"an input that cannot be read",
         {"--json", "/proc/self/mem", "z", "r"},
         1,
         "read_failed",
         "/proc/self/mem",
         nullptr,
         true},
        {"an output that cannot be written",
         {"--json", "in", "/dev/full", "r"},
         1,
         "unwritable",
         "/dev/full",
         nullptr,
         true},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        testing_support::write_bytes(dir / "wide", "1 *1\n99999999999 *2\n");
        ProgramResult result = run_in(dir, kExample, c.args);
        EXPECT_EQ(result.status, c.status);
        json j = parsed(result.output);
        EXPECT_EQ(j.at("status"), c.status);
        EXPECT_EQ(j.at("error"), c.error);
        EXPECT_EQ(j.contains("file") ? j.at("file") : json(nullptr), c.file);
        EXPECT_EQ(j.contains("line") ? j.at("line") : json(nullptr), c.line);
        EXPECT_EQ(j.contains("reason"), c.reason) << j;
        if (c.reason) {
            EXPECT_FALSE(j.at("reason").get<std::string>().empty());
        }
    }
    // An output refused because it is the input names the file it is.
    ScratchDir dir;
    json same = parsed(run_in(dir, kExample, {"--json", "in", "z", "./in"}).output);
    EXPECT_EQ(same.at("error"), "uncreatable");
    EXPECT_EQ(same.at("file"), "./in");
    EXPECT_EQ(same.at("same_as"), "in");
}

#ifndef _WIN32
// Names are UTF-8 in the object: bytes that are not UTF-8 become U+FFFD.
TEST(EndToEndScripts, JsonNamesAreUtf8) {
    const std::pair<std::string, std::string> names[] = {
        {"寄付.txt", "寄付.txt"},
        {"\x8a\xf1\x95\x74.txt", "\uFFFD\uFFFD\uFFFDt.txt"},  // Shift_JIS bytes
        {"a\"b\\c\x01", "a\"b\\c\x01"},
    };
    for (const auto& [name, utf8] : names) {
        ScratchDir dir;
        json j = parsed(testing_support::run_program(dir.path(), {"--json", name, "z", "r"}).output);
        EXPECT_EQ(j.at("file"), utf8);
    }
}
#endif

#ifdef _WIN32
// Names come from the wide command line: those outside the code page are
// UTF-8 in the object, not the code page's '?'.
TEST(EndToEndScripts, JsonNamesFromTheWideCommandLine) {
    ScratchDir dir;
    testing_support::write_bytes(dir.path() / L"기부.txt", kExample);
    json done = parsed(testing_support::run_program_wide(dir.path(), {L"--json", L"기부.txt", L"z", L"r"}).output);
    EXPECT_EQ(done.at("input"), "기부.txt");
    EXPECT_EQ(done.at("status"), 0);
    json missing =
        parsed(testing_support::run_program_wide(dir.path(), {L"--json", L"없음 入力.txt", L"z", L"r"}).output);
    EXPECT_EQ(missing.at("file"), "없음 入力.txt");
    EXPECT_EQ(missing.at("error"), "unreadable");
}
#endif

// "-" reads standard input by the rules of a file; "./-" is a file named "-".
TEST(EndToEndScripts, DashIsStandardInput) {
    for (const std::string& input : {kExample, kTypo, kNoRecords, std::string("\xEF\xBB\xBF") + kExample}) {
        ScratchDir by_name;
        ScratchDir piped;
        ProgramResult from_file = run_in(by_name, input, {"in", "z", "r"});
        ProgramResult from_pipe = testing_support::run_program_piped(piped.path(), {"-", "z", "r"}, input, 7);
        EXPECT_EQ(from_pipe.status, from_file.status);
        EXPECT_EQ(from_pipe.output, from_file.output);
        EXPECT_EQ(testing_support::snapshot(piped.path()), [&] {
            auto files = testing_support::snapshot(by_name.path());
            files.erase("in");
            return files;
        }());
    }
    ScratchDir dir;
    testing_support::write_bytes(dir / "-", "5 *1\n");
    ProgramResult named = testing_support::run_program(dir.path(), {"./-", "z", "r"}, "0 *9\n");
    EXPECT_EQ(named.status, 0);
    EXPECT_EQ(testing_support::read_bytes(dir / "z"), "");
}

// Before the names, what looks like an option and is none of the program's
// is refused as such: a misspelt --strict is no missing file. A name that
// begins with "-" is reached as "./-name", or after "--".
TEST(EndToEndScripts, UnknownOptionsAreRefused) {
    for (const char* option : {"--stric", "--json=pretty", "-s", "-q", "--HELP", "-X"}) {
        SCOPED_TRACE(option);
        const std::vector<std::string> args = {option, "in", "z", "r"};
        ScratchDir dir;
        ProgramResult plain = run_in(dir, kExample, args);
        EXPECT_EQ(plain.status, 2);
        EXPECT_EQ(plain.output, testing_support::usage(text::kWrongArguments.shift_jis));
        EXPECT_EQ(plain.errors, filled(text::kReasonUnknownOption.shift_jis,
                                       {option, testing_support::kProgramName, platform::kThisFolder}));
        EXPECT_EQ(testing_support::snapshot(dir.path()), (std::map<std::string, std::string>{{"in", kExample}}));

        std::vector<std::string> with_json = {"--json"};
        with_json.insert(with_json.end(), args.begin(), args.end());
        ProgramResult as_json = run_in(dir, kExample, with_json);
        EXPECT_EQ(as_json.status, 2);
        json j = parsed(as_json.output);
        EXPECT_EQ(j.at("status"), 2);
        EXPECT_EQ(j.at("error"), "unknown_option");
    }

    ScratchDir dir;
    testing_support::write_bytes(dir / "-x", "5 *1\n");
    testing_support::write_bytes(dir / "in", kExample);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"./-x", "z", "r"}, std::vector<std::string>{"--", "-x", "z", "r"},
          std::vector<std::string>{"--strict", "--", "-x", "z", "r"}}) {
        ProgramResult dashed = testing_support::run_program(dir.path(), args);
        EXPECT_EQ(dashed.status, 0) << args[0];
        EXPECT_EQ(
            testing_support::read_bytes(dir / "r"),
            testing_support::report(
                {.people = 1, .others = 1, .top_person = 1, .top = 5, .single_person = 1, .single = 5, .total = 5}))
            << args[0];
    }
    // "-" and a digit is a name, as a negative number would be.
    ProgramResult digit = testing_support::run_program(dir.path(), {"-1", "z", "r"});
    EXPECT_EQ(digit.status, 1);
    EXPECT_EQ(digit.output, testing_support::message(text::kUnreadable.shift_jis, "-1"));
    // After the names an option stands where the mode goes.
    ProgramResult late = testing_support::run_program(dir.path(), {"in", "z", "r", "--json"});
    EXPECT_EQ(late.status, 2);
    EXPECT_EQ(late.output, testing_support::usage(text::kWrongArguments.shift_jis));
    EXPECT_EQ(late.errors, filled(text::kReasonOptionAfterNames.shift_jis, {"--json"}));
    // The menu takes no notice of them, nor of what they look like.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--json", "--strict", "m", "m", "m", "m"},
          std::vector<std::string>{"-a", "-b", "-c", "-d"}, std::vector<std::string>{"--x", "--y", "--z", "--w"}}) {
        ProgramResult menu = testing_support::run_program(dir.path(), args, "2\n");
        EXPECT_EQ(menu.status, 2) << args[0];
        EXPECT_EQ(menu.output, text::kPrompt) << args[0];
    }
}

}  // namespace
