// What scripts ask for: --strict (status 3 when lines stand after the
// records), --json (one JSON object on standard output, read back here by a
// JSON parser) and "-" for standard input. Without them every run is as the
// other end-to-end tests show it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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
        {"a footer after a blank line", kFooter, 3, "", filled(text::kNotARecord, {"in", "3"})},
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
        EXPECT_EQ(strict.output, crlf(text::kCompleted));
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
    };
    const Case cases[] = {
        {"the example", kExample, {"--json"}, 0, 6, 0, 0},
        {"the example, strict too", kExample, {"--strict", "--json"}, 0, 6, 0, 0},
        {"a typo", kTypo, {"--json"}, 0, 2, 3, 4},
        {"a typo, strict", kTypo, {"--json", "--strict"}, 3, 2, 3, 4},
        {"a footer, strict", kFooter, {"--json", "--strict", "--"}, 3, 2, 3, 0},
        {"blank lines at the end, strict", kTrailingBlanks, {"--strict", "--json"}, 0, 2, 3, 0},
        {"no records", kNoRecords, {"--json"}, 0, 0, 1, 0},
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
        EXPECT_EQ(j.size(), 11U) << j;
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

TEST(EndToEndScripts, OptionsStandBeforeTheNamesAndNowhereElse) {
    ScratchDir dir;
    testing_support::write_bytes(dir / "in", kExample);
    // Any other spelling is a name.
    ProgramResult foo = testing_support::run_program(dir.path(), {"--foo", "a", "b"});
    EXPECT_EQ(foo.status, 1);
    EXPECT_EQ(foo.output, testing_support::message(text::kUnreadable, "--foo"));
    // After the names an option is the mode.
    ProgramResult late = testing_support::run_program(dir.path(), {"in", "z", "r", "--json"});
    EXPECT_EQ(late.status, 2);
    EXPECT_EQ(late.output, testing_support::usage(text::kWrongArguments));
    // After "--" too it is a name.
    ProgramResult ended = testing_support::run_program(dir.path(), {"--", "--json", "z", "r"});
    EXPECT_EQ(ended.status, 1);
    EXPECT_EQ(ended.output, testing_support::message(text::kUnreadable, "--json"));
    // The menu takes no notice of them.
    ProgramResult menu = testing_support::run_program(dir.path(), {"--json", "--strict", "m", "m", "m", "m"}, "2\n");
    EXPECT_EQ(menu.status, 2);
    EXPECT_EQ(menu.output, text::kPrompt);
}

}  // namespace
