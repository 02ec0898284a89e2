// Runs the built program in a scratch folder and compares every byte it
// leaves behind: standard output, the exit status and each file.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/expected_text.h"
#include "support/run_program.h"
#include "support/test_files.h"
#include "text/messages.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;
using testing_support::crlf;
using testing_support::kProgramName;
using testing_support::ProgramResult;
using testing_support::ScratchDir;

using testing_support::filled;
using testing_support::message;
using testing_support::reason;
using testing_support::records_end_early;
using testing_support::report;
using testing_support::usage;

const std::string kCompleted = crlf(text::kCompleted.shift_jis);

const std::string kExample = "100 *1\r\n0 *2\r\n50 *2\r\n0 *3\r\n300 *4\r\n200 *4\r\n";
const std::string kExampleReport =
    report({.people = 4, .others = 3, .top_person = 4, .top = 500, .single_person = 4, .single = 300, .total = 650});
const std::string kNoRecordsReport = report({});
// The reports of a few small inputs: one record of 1, 5 or 100 by person 1;
// 0 by person 1, then 5 by person 2; one person's records that sum to zero.
const std::string kOneRecordReport =
    report({.people = 1, .others = 1, .top_person = 1, .top = 1, .single_person = 1, .single = 1, .total = 1});
const std::string kFiveByOneReport =
    report({.people = 1, .others = 1, .top_person = 1, .top = 5, .single_person = 1, .single = 5, .total = 5});
const std::string kHundredByOneReport =
    report({.people = 1, .others = 1, .top_person = 1, .top = 100, .single_person = 1, .single = 100, .total = 100});
const std::string kZeroThenFiveReport =
    report({.people = 2, .others = 1, .top_person = 2, .top = 5, .single_person = 2, .single = 5, .total = 5});
const std::string kOneZeroRunReport = report({.people = 1});

struct Case {
    const char* name;
    Files before;
    std::vector<std::string> args;
    std::string input;  // standard input
    int status;
    std::string output;  // standard output
    // The files the run makes or changes; every other file of `before` is
    // to stay as it was, and nothing else is to be in the folder.
    Files after{};
    std::string errors{};  // standard error; testing_support::kSystemWords for the system's words
};

// `before` with the files of `after` put in or replaced.
template <typename Map>
Map overlaid(Map before, const Map& after) {
    for (const auto& [name, bytes] : after) before[name] = bytes;
    return before;
}

void run_case(const Case& c) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    for (const auto& [name, bytes] : c.before) {
        fs::create_directories((dir / name).parent_path());
        testing_support::write_bytes(dir / name, bytes);
    }
    ProgramResult result = testing_support::run_program(dir.path(), c.args, c.input);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.output, c.output);
    EXPECT_EQ(testing_support::snapshot(dir.path()), overlaid(c.before, c.after));
    EXPECT_TRUE(testing_support::errors_match(c.errors, result.errors))
        << "standard error: \"" << result.errors << "\", expected \"" << c.errors << "\"";
}

std::string padded(const std::string& start, std::size_t size, char filler = ' ') {
    return start + std::string(size - start.size(), filler);
}

TEST(EndToEnd, TypicalRunAndInputShapes) {
    const std::string ctrl_z_report =
        report({.people = 2, .others = 1, .top_person = 1, .top = 1, .single_person = 1, .single = 1, .total = 1});
    const std::string last_line_report =
        report({.people = 2, .others = 2, .top_person = 1, .top = 1, .single_person = 1, .single = 1, .total = -2});
    const std::string long_record = padded("1 *1", 1022);
    const Case cases[] = {
        {"the example, CR LF line ends",
         {{"in.txt", kExample}},
         {"in.txt", "zero.txt", "report.txt"},
         "",
         0,
         kCompleted,
         {{"zero.txt", "*3\r\n"}, {"report.txt", kExampleReport}}},
        {"empty input",
         {{"in.txt", ""}},
         {"in.txt", "z", "r"},
         "",
         0,
         kCompleted,
         {{"z", ""}, {"r", kNoRecordsReport}}},
        {"a header line: nothing is read",
         {{"in.txt", "amount *person\n100 *1\n"}},
         {"in.txt", "z", "r"},
         "",
         0,
         kCompleted,
         {{"z", ""}, {"r", kNoRecordsReport}},
         records_end_early("in.txt", 1, 2)},
        {"an empty line ends the records",
         {{"in", "100 *1\n\n0 *2\n"}},
         {"in", "z", "r"},
         "",
         0,
         kCompleted,
         {{"z", ""}, {"r", kHundredByOneReport}},
         filled(text::kBlankLineEndsRecords.shift_jis, {"2", "in", "2", "3"})},
        {"Ctrl-Z mid-line: the part before it still counts",
         {{"in",
           "1 *1\n0 *2\x1a"
           "3\n4 *4\n"}},
         {"in", "z", "r"},
         "",
         0,
         kCompleted,
         {{"z", "*2\r\n"}, {"r", ctrl_z_report}}},
        {"last line without a line feed",
         {{"in", "1 *1\n-3 *2"}},
         {"in", "z", "r"},
         "",
         0,
         kCompleted,
         {{"z", ""}, {"r", last_line_report}}},
        {"an amount and the mark without a person ends the records",
         {{"in", "1 *1\n5 *\n7 *1\n"}},
         {"in", "z", "r"},
         "",
         0,
         kCompleted,
         {{"z", ""}, {"r", kOneRecordReport}},
         records_end_early("in", 2, 3)},
        {"1022 bytes before the line feed: the line feed alone ends the records",
         {{"in", long_record + "\n2 *2\n"}},
         {"in", "z", "r"},
         "",
         0,
         kCompleted,
         {{"z", ""}, {"r", kOneRecordReport}},
         filled(text::kLongLineStopsInside.shift_jis, {"1", "in", "2"})},
        {"a number too big, on a line that is no record, just ends the records",
         {{"in", "1 *1\n99999999999 5\n"}},
         {"in", "z", "r"},
         "",
         0,
         kCompleted,
         {{"z", ""}, {"r", kOneRecordReport}}},
        {"person 0 takes the next number",
         {{"in", "100 *0\n50 *5\n-100 *6\n100 *6\n"}},
         {"in", "z", "r"},
         "",
         0,
         kCompleted,
         {{"z", "*6\r\n"},
          {"r", report({.people = 2, .others = 1, .top_person = 5, .top = 150, .single = 100, .total = 150})}}},
        {"old output files are replaced",
         {{"in", "0 *7\n"}, {"z", "old zero list\n"}, {"r", "old report"}},
         {"in", "z", "r"},
         "",
         0,
         kCompleted,
         {{"z", "*7\r\n"}, {"r", kOneZeroRunReport}}},
        {"three names with one first letter: an ordinary run",
         {{"aa", "0 *1\n"}},
         {"aa", "ab", "ac"},
         "",
         0,
         kCompleted,
         {{"ab", "*1\r\n"}, {"ac", kOneZeroRunReport}}},
    };
    for (const Case& c : cases) run_case(c);
}

TEST(EndToEnd, ArgumentChecks) {
    const Files input = {{"in", "5 *1\n"}};
    const Files done = {{"z", ""}, {"r", kFiveByOneReport}};
    const Case cases[] = {
        {"no arguments",
         input,
         {},
         "",
         2,
         usage(text::kTooFewArguments.shift_jis),
         {},
         filled(text::kReasonTooFew.shift_jis, {kProgramName})},
        {"one argument",
         input,
         {"in"},
         "",
         2,
         usage(text::kTooFewArguments.shift_jis),
         {},
         filled(text::kReasonTooFew.shift_jis, {kProgramName})},
        {"two arguments",
         input,
         {"in", "z"},
         "",
         2,
         usage(text::kTooFewArguments.shift_jis),
         {},
         filled(text::kReasonTooFew.shift_jis, {kProgramName})},
        {"five arguments",
         input,
         {"in", "z", "r", "0", "x"},
         "",
         2,
         usage(text::kTooManyArguments.shift_jis),
         {},
         filled(text::kReasonTooMany.shift_jis, {kProgramName})},
        {"mode 0", input, {"in", "z", "r", "0"}, "", 0, kCompleted, done},
        {"mode 1, the rest of the argument unread", input, {"in", "z", "r", "1xyz"}, "", 0, kCompleted, done},
        {"mode 2: old outputs are kept",
         {{"in", "5 *1\n"}, {"z", "old"}, {"r", "old"}},
         {"in", "z", "r", "2"},
         "",
         2,
         usage(text::kWrongArguments.shift_jis),
         {},
         filled(text::kReasonWrongMode.shift_jis, {"2"})},
        {"a letter as mode",
         input,
         {"in", "z", "r", "x"},
         "",
         2,
         usage(text::kWrongArguments.shift_jis),
         {},
         filled(text::kReasonWrongMode.shift_jis, {"x"})},
        {"an empty mode",
         input,
         {"in", "z", "r", ""},
         "",
         2,
         usage(text::kWrongArguments.shift_jis),
         {},
         filled(text::kReasonWrongMode.shift_jis, {""})},
        {"mode byte 0x31 + 256 is no 1",
         input,
         {"in", "z", "r", "\xb1"},
         "",
         2,
         usage(text::kWrongArguments.shift_jis),
         {},
         filled(text::kReasonWrongMode.shift_jis, {"\xb1"})},
    };
    for (const Case& c : cases) run_case(c);
}

TEST(EndToEnd, FilesThatCannotBeOpened) {
    const Files input = {{"in", "5 *1\n"}};
    const Case cases[] = {
        {"missing input: nothing is created",
         {},
         {"missing.txt", "z", "r"},
         "",
         1,
         message(text::kUnreadable.shift_jis, "missing.txt"),
         {},
         reason("missing.txt")},
        {"the name is shown byte for byte",
         {},
         {"\x93\xfc\x97\xcd.txt", "z", "r"},
         "",
         1,
         message(text::kUnreadable.shift_jis, "\x93\xfc\x97\xcd.txt"),
         {},
         reason("\x93\xfc\x97\xcd.txt")},
        {"zero list in a missing folder",
         input,
         {"in", "nowhere/z", "r"},
         "",
         1,
         message(text::kUncreatable.shift_jis, "nowhere/z"),
         {},
         reason("nowhere/z")},
        {"report in a missing folder: nothing is made",
         input,
         {"in", "z", "nowhere/r"},
         "",
         1,
         message(text::kUncreatable.shift_jis, "nowhere/r"),
         {},
         reason("nowhere/r")},
        {"the input as zero list: left as it is",
         input,
         {"in", "in", "r"},
         "",
         1,
         message(text::kUncreatable.shift_jis, "in"),
         {},
         filled(text::kReasonIsTheInput.shift_jis, {"in"})},
        {"the input as report, spelt another way",
         input,
         {"in", "z", "./in"},
         "",
         1,
         message(text::kUncreatable.shift_jis, "./in"),
         {},
         filled(text::kReasonSameAsInput.shift_jis, {"./in", "in"})},
        {"one file as both outputs",
         input,
         {"in", "z", "z"},
         "",
         1,
         message(text::kUncreatable.shift_jis, "z"),
         {},
         filled(text::kReasonBothOutputs.shift_jis, {"z"})},
        {"a wildcard is a name, never a list of files",
         {{"in.txt", "5 *1\n"}},
         {"*.txt", "z", "r"},
         "",
         1,
         message(text::kUnreadable.shift_jis, "*.txt"),
         {},
         reason("*.txt")},
    };
    for (const Case& c : cases) run_case(c);
}

// A mistake on the command line costs nothing: the outputs of an earlier run
// keep every byte, and outputs that did not exist are not made.
TEST(EndToEnd, AMistakeKeepsOldOutputs) {
    const Files old = {{"in", "5 *1\n"}, {"z", "*9\r\n"}, {"r", kOneRecordReport}};
    const Case cases[] = {
        {"a letter as mode",
         old,
         {"in", "z", "r", "x"},
         "",
         2,
         usage(text::kWrongArguments.shift_jis),
         {},
         filled(text::kReasonWrongMode.shift_jis, {"x"})},
        {"an empty mode",
         old,
         {"in", "z", "r", ""},
         "",
         2,
         usage(text::kWrongArguments.shift_jis),
         {},
         filled(text::kReasonWrongMode.shift_jis, {""})},
        {"the input as report",
         old,
         {"in", "z", "in"},
         "",
         1,
         message(text::kUncreatable.shift_jis, "in"),
         {},
         filled(text::kReasonIsTheInput.shift_jis, {"in"})},
        {"the zero list as report",
         old,
         {"in", "z", "./z"},
         "",
         1,
         message(text::kUncreatable.shift_jis, "./z"),
         {},
         filled(text::kReasonSameAsOther.shift_jis, {"./z", "z"})},
        {"the input as zero list",
         old,
         {"in", "in", "r"},
         "",
         1,
         message(text::kUncreatable.shift_jis, "in"),
         {},
         filled(text::kReasonIsTheInput.shift_jis, {"in"})},
        {"report in a missing folder",
         old,
         {"in", "z", "nowhere/r"},
         "",
         1,
         message(text::kUncreatable.shift_jis, "nowhere/r"),
         {},
         reason("nowhere/r")},
        {"a missing input",
         old,
         {"missing", "z", "r"},
         "",
         1,
         message(text::kUnreadable.shift_jis, "missing"),
         {},
         reason("missing")},
    };
    for (const Case& c : cases) run_case(c);
}

// Each argument arrives whole, byte for byte: blanks, quotes and backslashes
// included (on Windows, the C runtime splits the command line back into them).
TEST(EndToEnd, ArgumentsArriveWhole) {
    const Case cases[] = {
        {"names with blanks",
         {{"my in.txt", "5 *1\n"}},
         {"my in.txt", "zero list.txt", "the report.txt"},
         "",
         0,
         kCompleted,
         {{"zero list.txt", ""}, {"the report.txt", kFiveByOneReport}}},
        {"quotes in a name",
         {},
         {"say \"hi\"", "z", "r"},
         "",
         1,
         message(text::kUnreadable.shift_jis, "say \"hi\""),
         {},
         reason("say \"hi\"")},
        {"backslashes before a quote and at the end",
         {},
         {"a\\\"b c\\", "z", "r"},
         "",
         1,
         message(text::kUnreadable.shift_jis, "a\\\"b c\\"),
         {},
         reason("a\\\"b c\\")},
    };
    for (const Case& c : cases) run_case(c);
}

// A number out of range fails the run as any failure does: the outputs stay
// as they were (last month's pair, or none).
TEST(EndToEnd, NumbersOutOfRangeStopTheRun) {
    const std::string piece_of_line_2 = "5 *1\n" + padded("1 *1", 1022, 'x') + "9999999999 *2\n";
    const Case cases[] = {
        {"an amount past 32 bits, with last month's outputs",
         {{"in", "1 *1\n2 *2\n2147483648 *3\n"}, {"z", "*77\r\n"}, {"r", "old report\r\n"}},
         {"in", "z", "r"},
         "",
         1,
         message(text::kOutOfRange.shift_jis, "in", 3),
         {},
         filled(text::kReasonOutOfRange.shift_jis, {"3", "in"})},
        {"a person number past 32 bits, after a zero run",
         {{"in", "0 *1\n5 *2\n1 *-99999999999999999999\n"}},
         {"in", "z", "r"},
         "",
         1,
         message(text::kOutOfRange.shift_jis, "in", 3),
         {},
         filled(text::kReasonOutOfRange.shift_jis, {"3", "in"})},
        {"a piece of a long line carries its line's number",
         {{"in", piece_of_line_2}},
         {"in", "z", "r"},
         "",
         1,
         message(text::kOutOfRange.shift_jis, "in", 2),
         {},
         filled(text::kLongLine.shift_jis, {"2", "in"}) + filled(text::kReasonOutOfRange.shift_jis, {"2", "in"})},
    };
    for (const Case& c : cases) run_case(c);
}

TEST(EndToEnd, ChoicePrompt) {
    const Files names = {{"aa", "keep me"}, {"ab", "and me"}};
    const std::pair<std::string, int> keys[] = {
        {"", 0},
        {"\r\n", 0},
        {"\n", 0},
        {"0\r\n", 0},
        {"1\r\n", 1},
        {"2", 2},
        {"3abc\r\n", 3},
        {"\r3\r\n", 3},
        {"4\r\n", 99},
        {"a\r\n", 99},
        {"!", 99},
        {"\x7f", 99},
        {" 3\r\n", 0},
        {"\x1a"
         "3",
         0},
        {"\x82\xa0\r\n", 0},
        {"\xEF\xBC\x92\r\n", 0},  // a full-width digit from a pipe is bytes, as ever
        {"\x82\x51\r\n", 0},
    };
    for (const auto& [key, status] : keys) {
        run_case({"four names with one first letter", names, {"aa", "ab", "ac", "ad"}, key, status, ">"});
    }
    run_case({"four empty arguments", names, {"", "", "", ""}, "2\r\n", 2, ">"});
    run_case({"four zeros", names, {"0", "0", "0", "0"}, "9\r\n", 99, ">"});
}

#ifndef _WIN32
// The locale variables that the program inherits, for the length of a test.
struct LocaleForRuns {
    explicit LocaleForRuns(const char* lc_all) { testing_support::set_run_locale(lc_all); }
    ~LocaleForRuns() { testing_support::set_run_locale(testing_support::kRunLocale); }
};

#endif

// --help, -h, /? and --version stand alone: with other arguments they are
// names.
TEST(EndToEnd, HelpAndVersion) {
#ifndef _WIN32
    // A reader of Japanese in Shift_JIS, as the Windows tests' user is.
    LocaleForRuns japanese("ja_JP.SJIS");
#endif
    const Files input = {{"in", "5 *1\n"}};
    const std::string help =
        filled(text::kHelp.shift_jis, {kProgramName, platform::kThisFolder, kProgramName}) +
        filled((platform::kSystem == platform::System::windows ? text::kHelpEndWindows : text::kHelpEndPosix).shift_jis,
               {});
    const std::string version = filled(text::kVersionLine.shift_jis, {PROJECT_VERSION_TEXT});
    const Case cases[] = {
        {"--help", input, {"--help"}, "", 0, help},
        {"-h", input, {"-h"}, "", 0, help},
        {"/?", input, {"/?"}, "", 0, help},
        {"--version", input, {"--version"}, "", 0, version},
        {"any other single option",
         input,
         {"--HELP"},
         "",
         2,
         usage(text::kWrongArguments.shift_jis),
         {},
         filled(text::kReasonUnknownOption.shift_jis, {"--HELP", kProgramName, platform::kThisFolder})},
        {"a single dash",
         input,
         {"-"},
         "",
         2,
         usage(text::kTooFewArguments.shift_jis),
         {},
         filled(text::kReasonTooFew.shift_jis, {kProgramName})},
        {"a name",
         input,
         {"in"},
         "",
         2,
         usage(text::kTooFewArguments.shift_jis),
         {},
         filled(text::kReasonTooFew.shift_jis, {kProgramName})},
        {"--help, not alone",
         input,
         {"--help", "z"},
         "",
         2,
         usage(text::kTooFewArguments.shift_jis),
         {},
         filled(text::kReasonTooFew.shift_jis, {kProgramName})},
        {"--version, not alone",
         input,
         {"--version", "z", "r", "0", "x"},
         "",
         2,
         usage(text::kTooManyArguments.shift_jis),
         {},
         filled(text::kReasonTooMany.shift_jis, {kProgramName})},
        {"--help as the input's name",
         input,
         {"--help", "z", "r"},
         "",
         1,
         message(text::kUnreadable.shift_jis, "--help"),
         {},
         reason("--help")},
    };
    for (const Case& c : cases) run_case(c);
}

// The records end at the first line that is no record; when a later line is
// one, standard error says so, and nothing else changes.
TEST(EndToEnd, RecordsThatEndEarly) {
    const std::string typo_report = report(
        {.people = 1, .others = 1, .top_person = 1, .top = 300, .single_person = 1, .single = 200, .total = 300});
    const std::string footer_report = report(
        {.people = 2, .others = 1, .top_person = 1, .top = 100, .single_person = 1, .single = 100, .total = 100});
    const std::string typo = "100 *1\n200 *1\n3OO *2\n400 *2\n5 *3\n6 *3\n7 *4\n8 *4\n9 *5\n10 *5\n";
    const std::string footer = "100 *1\n0 *2\n\ntotal 100\n-- end --\n";
    const std::string wrong_mark = "100 *1\n300 x2\nsee below\n300 *2\n";
    const std::string past_ctrl_z =
        "1 *1\n\n\x1a"
        "2 *2\n";
    const std::string out_of_range_later = "1 *1\nx\n99999999999 *2\n";
    const std::string long_line = "1 *1\n" + padded("x", 1022, 'x') + "5 *5\n7 *7\n";
    const Case cases[] = {
        {"a typo on line 3 of 10",
         {{"in.txt", typo}},
         {"in.txt", "z", "r"},
         "",
         0,
         kCompleted,
         {{"z", ""}, {"r", typo_report}},
         records_end_early("in.txt", 3, 4)},
        {"a footer: no warning",
         {{"in", footer}},
         {"in", "z", "r"},
         "",
         0,
         kCompleted,
         {{"z", "*2\r\n"}, {"r", footer_report}}},
        {"a wrong mark, a line of words, then a record",
         {{"in", wrong_mark}},
         {"in", "z", "r"},
         "",
         0,
         kCompleted,
         {{"z", ""}, {"r", kHundredByOneReport}},
         records_end_early("in", 2, 4)},
        {"nothing is read past a Ctrl-Z",
         {{"in", past_ctrl_z}},
         {"in", "z", "r"},
         "",
         0,
         kCompleted,
         {{"z", ""}, {"r", kOneRecordReport}}},
        {"a later record out of range is still a record",
         {{"in", out_of_range_later}},
         {"in", "z", "r"},
         "",
         0,
         kCompleted,
         {{"z", ""}, {"r", kOneRecordReport}},
         records_end_early("in", 2, 3)},
        {"a record in the rest of the long line that ended the records is named",
         {{"in", long_line}},
         {"in", "z", "r"},
         "",
         0,
         kCompleted,
         {{"z", ""}, {"r", kOneRecordReport}},
         filled(text::kLongLineNotRead.shift_jis, {"2", "in", "2"})},
    };
    for (const Case& c : cases) run_case(c);
}

// A file from which no record was read, though it holds more than blank
// lines, gives a warning that names its first such line; the run is as ever.
TEST(EndToEnd, FilesWithNoRecords) {
    const Files no_outputs = {{"z", ""}, {"r", kNoRecordsReport}};
    const std::string full_width_digits = "\x82\x50\x82\x4f\x82\x4f *1\n";  // １００ in Shift_JIS
    const Case cases[] = {
        {"a CSV export",
         {{"in.csv", "amount,person\n100,1\n"}},
         {"in.csv", "z", "r"},
         "",
         0,
         kCompleted,
         no_outputs,
         testing_support::no_records("in.csv", 1)},
        {"full-width digits",
         {{"in", full_width_digits}},
         {"in", "z", "r"},
         "",
         0,
         kCompleted,
         no_outputs,
         testing_support::no_records("in", 1)},
        {"blank lines, then words",
         {{"in", "\n \t\r\n\nnotes\n"}},
         {"in", "z", "r"},
         "",
         0,
         kCompleted,
         no_outputs,
         testing_support::no_records("in", 4)},
        {"blank lines only: no warning", {{"in", "\n  \r\n\n"}}, {"in", "z", "r"}, "", 0, kCompleted, no_outputs},
        {"words after a Ctrl-Z: no warning",
         {{"in", "\n\x1anotes\n"}},
         {"in", "z", "r"},
         "",
         0,
         kCompleted,
         no_outputs},
        {"a later record: only the warning that names it",
         {{"in", "total\n5 *1\n"}},
         {"in", "z", "r"},
         "",
         0,
         kCompleted,
         no_outputs,
         records_end_early("in", 1, 2)},
    };
    for (const Case& c : cases) run_case(c);
}

TEST(EndToEnd, ByteOrderMarks) {
    const std::string bom = "\xEF\xBB\xBF";
    const std::string with_bom = bom + kExample;
    const std::string stop = bom + "1 *1\nx\n2 *2\n";
    const std::string out_of_range = bom + "1 *1\n2147483648 *3\n";
    const std::string late_bom = "1 *1\n" + bom + "2 *2\n";
    const std::string utf16_le(
        "\xFF\xFE"
        "1\0 \0*\0"
        "1\0\r\0\n\0",
        14);
    const std::string utf16_be(
        "\xFE\xFF\0"
        "1\0 \0*\0"
        "1\0\r\0\n",
        14);
    const Case cases[] = {
        {"a UTF-8 byte order mark is skipped",
         {{"in", with_bom}},
         {"in", "z", "r"},
         "",
         0,
         kCompleted,
         {{"z", "*3\r\n"}, {"r", kExampleReport}}},
        {"the line numbers stay as they were",
         {{"in", stop}},
         {"in", "z", "r"},
         "",
         0,
         kCompleted,
         {{"z", ""}, {"r", kOneRecordReport}},
         records_end_early("in", 2, 3)},
        {"the line numbers stay as they were, out of range",
         {{"in", out_of_range}},
         {"in", "z", "r"},
         "",
         1,
         message(text::kOutOfRange.shift_jis, "in", 2),
         {},
         filled(text::kReasonOutOfRange.shift_jis, {"2", "in"})},
        {"the mark anywhere else is no mark",
         {{"in", late_bom}},
         {"in", "z", "r"},
         "",
         0,
         kCompleted,
         {{"z", ""}, {"r", kOneRecordReport}}},
        {"UTF-16, little end first: the run as ever, and a warning",
         {{"in", utf16_le}},
         {"in", "z", "r"},
         "",
         0,
         kCompleted,
         {{"z", ""}, {"r", kNoRecordsReport}},
         filled(text::kInputIsUtf16.shift_jis, {"in"})},
        {"UTF-16, big end first",
         {{"in", utf16_be}},
         {"in", "z", "r"},
         "",
         0,
         kCompleted,
         {{"z", ""}, {"r", kNoRecordsReport}},
         filled(text::kInputIsUtf16.shift_jis, {"in"})},
    };
    for (const Case& c : cases) run_case(c);
}

// The prompt is out before the program waits for its key: the key is given
// only once ">" has been read from the program's output pipe.
TEST(EndToEnd, PromptIsShownBeforeTheKeyIsRead) {
    const std::pair<std::string, int> keys[] = {{"2", 2}, {"x\r\n", 99}, {"", 0}};
    for (const auto& [key, status] : keys) {
        SCOPED_TRACE(key);
        ScratchDir dir;
        ProgramResult result = testing_support::run_program_answering(dir.path(), {"aa", "ab", "ac", "ad"}, 1, key);
        EXPECT_EQ(result.output_before_answer, ">");
        EXPECT_EQ(result.output, ">");
        EXPECT_EQ(result.status, status);
    }
}

TEST(EndToEnd, HardLinkToTheInputIsTheInput) {
    ScratchDir dir;
    testing_support::write_bytes(dir / "in", "5 *1\n");
    fs::create_hard_link(dir / "in", dir / "link");
    ProgramResult result = testing_support::run_program(dir.path(), {"in", "z", "link"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, message(text::kUncreatable.shift_jis, "link"));
    EXPECT_EQ(result.errors, filled(text::kReasonSameAsInput.shift_jis, {"link", "in"}));
    EXPECT_EQ(testing_support::snapshot(dir.path()), (Files{{"in", "5 *1\n"}, {"link", "5 *1\n"}}));
}

#ifndef _WIN32
TEST(EndToEnd, DevicesAndFaults) {
    const std::string five_by_two_report =
        report({.people = 1, .others = 1, .top_person = 2, .top = 5, .single_person = 2, .single = 5, .total = 5});
    const Files input = {{"in", "0 *1\n5 *2\n"}};
    const Case cases[] = {
        {"/dev/null as both outputs", input, {"in", "/dev/null", "/dev/null"}, "", 0, kCompleted},
        {"a full disk under the zero list: the report is not put in place either",
         input,
         {"in", "/dev/full", "r"},
         "",
         1,
         message(text::kUnwritable.shift_jis, "/dev/full"),
         {},
         reason("/dev/full")},
        {"nothing to write to a full zero list loses nothing",
         {{"in", "5 *2\n"}},
         {"in", "/dev/full", "r"},
         "",
         0,
         kCompleted,
         {{"r", five_by_two_report}}},
        {"a full disk under the report: nor is the zero list",
         input,
         {"in", "z", "/dev/full"},
         "",
         1,
         message(text::kUnwritable.shift_jis, "/dev/full"),
         {},
         reason("/dev/full")},
        {"a folder as the input is refused when it is opened: nothing is made",
         {{"d/x", ""}},
         {"d", "z", "r"},
         "",
         1,
         message(text::kUnreadable.shift_jis, "d"),
         {},
         reason("d")},
        {"the input through /dev/stdin",
         {},
         {"/dev/stdin", "z", "r"},
         kExample,
         0,
         kCompleted,
         {{"z", "*3\r\n"}, {"r", kExampleReport}}},
    };
    for (const Case& c : cases) run_case(c);
}
#else
// Windows names: the NUL device, and one file spelt in other ways.
TEST(EndToEnd, DevicesAndNamesOnWindows) {
    const Files input = {{"in", "0 *1\n5 *2\n"}};
    const Case cases[] = {
        {"NUL as both outputs", input, {"in", "NUL", "NUL"}, "", 0, kCompleted},
        {"nul in small letters as the zero list",
         input,
         {"in", "nul", "r"},
         "",
         0,
         kCompleted,
         {{"r", kZeroThenFiveReport}}},
        {"the input as report, spelt .\\in",
         input,
         {"in", "z", ".\\in"},
         "",
         1,
         message(text::kUncreatable.shift_jis, ".\\in"),
         {},
         filled(text::kReasonSameAsInput.shift_jis, {".\\in", "in"})},
        {"the input as zero list, in capitals",
         {{"in.txt", "5 *1\n"}},
         {"in.txt", "IN.TXT", "r"},
         "",
         1,
         message(text::kUncreatable.shift_jis, "IN.TXT"),
         {},
         filled(text::kReasonSameAsInput.shift_jis, {"IN.TXT", "in.txt"})},
        {"one output under two cases",
         input,
         {"in", "z", "Z"},
         "",
         1,
         message(text::kUncreatable.shift_jis, "Z"),
         {},
         filled(text::kReasonSameAsOther.shift_jis, {"Z", "z"})},
        {"a folder as the input cannot be opened: nothing is made",
         {{"d/x", ""}},
         {"d", "z", "r"},
         "",
         1,
         message(text::kUnreadable.shift_jis, "d"),
         {},
         reason("d")},
    };
    for (const Case& c : cases) run_case(c);
}

// A long name's 8.3 short name is one more way to reach the same file.
TEST(EndToEnd, ShortNameOfTheInputOnWindows) {
    ScratchDir dir;
    const std::string input = "contributions of may.txt";
    testing_support::write_bytes(dir / input, "5 *1\n");
    wchar_t spelt[MAX_PATH];
    DWORD length = GetShortPathNameW((dir / input).c_str(), spelt, MAX_PATH);
    ASSERT_GT(length, 0u);
    ASSERT_LT(length, static_cast<DWORD>(MAX_PATH));
    const std::string short_name = fs::path(spelt).filename().string();
    if (short_name == input) GTEST_SKIP() << "this volume makes no 8.3 names";
    ProgramResult result = testing_support::run_program(dir.path(), {input, "z", short_name});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, message(text::kUncreatable.shift_jis, short_name));
    EXPECT_EQ(result.errors, filled(text::kReasonSameAsInput.shift_jis, {short_name, input}));
    EXPECT_EQ(testing_support::snapshot(dir.path()), (Files{{input, "5 *1\n"}}));
}

// Files that another program has open for reading and writing, sharing them
// both ways (a viewer, a log still being written), are read and written all
// the same.
TEST(EndToEnd, FilesOpenElsewhereOnWindows) {
    ScratchDir dir;
    testing_support::write_bytes(dir / "in", "0 *1\n5 *2\n");
    testing_support::write_bytes(dir / "z", "old");
    testing_support::write_bytes(dir / "r", "old");
    HANDLE held[3];
    const char* names[] = {"in", "z", "r"};
    for (int i = 0; i < 3; ++i) {
        held[i] =
            CreateFileW((dir / names[i]).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held[i], INVALID_HANDLE_VALUE) << names[i];
    }
    ProgramResult result = testing_support::run_program(dir.path(), {"in", "z", "r"});
    for (HANDLE h : held) CloseHandle(h);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, kCompleted);
    EXPECT_EQ(testing_support::snapshot(dir.path()),
              (Files{{"in", "0 *1\n5 *2\n"}, {"z", "*1\r\n"}, {"r", kZeroThenFiveReport}}));
}

// Outputs are written as new files of the run's own beside the old ones and
// take their names only when the run is done: an output that another run is
// writing is busy, a report that a program holds without letting others
// write it (a spreadsheet) is found at the start, and files beside the
// outputs (left by an older run, or named as a run names its own) are left
// as they are. A refused run changes nothing.
TEST(EndToEnd, OutputsReplacedWholeOnWindows) {
    const Files old = {{"in", "0 *1\n5 *2\n"},
                       {"z", "old"},
                       {"r", "old"},
                       {"z.incomplete", "left by an older run"},
                       {".tally-0123456789abcdef", "named as a run's own"}};
    enum class Held { nothing, by_a_run, by_a_spreadsheet };
    struct Case {
        const char* what;
        Held held;
        int status;
        std::string output;
        std::string errors;
        Files after;
    };
    const Case cases[] = {
        {"another run writes the report",
         Held::by_a_run,
         1,
         message(text::kUncreatable.shift_jis, "r"),
         filled(text::kReasonBeingWritten.shift_jis, {"r"}),
         {}},
        // The reason says to close the file there.
        {"a spreadsheet holds the report",
         Held::by_a_spreadsheet,
         1,
         message(text::kUncreatable.shift_jis, "r"),
         filled(text::kReasonInUse.shift_jis, {"r"}),
         {}},
        {"files beside the outputs stay",
         Held::nothing,
         0,
         kCompleted,
         "",
         {{"z", "*1\r\n"}, {"r", kZeroThenFiveReport}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        for (const auto& [name, bytes] : old) testing_support::write_bytes(dir / name, bytes);
        // The other run is this test, through the program's own calls.
        const std::string report_name = (dir / "r").string();
        platform::Output other_run;
        if (c.held == Held::by_a_run) {
            ASSERT_EQ(platform::find_output({report_name.c_str()}, 1, &other_run), platform::OutputFound::found);
            ASSERT_EQ(platform::start_output(other_run), platform::OutputStart::started);
        }
        HANDLE held = INVALID_HANDLE_VALUE;
        if (c.held == Held::by_a_spreadsheet) {
            held = CreateFileW((dir / "r").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
            ASSERT_NE(held, INVALID_HANDLE_VALUE);
        }
        ProgramResult result = testing_support::run_program(dir.path(), {"in", "z", "r"});
        if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
        platform::discard_output(other_run);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.output, c.output);
        EXPECT_TRUE(testing_support::errors_match(c.errors, result.errors)) << result.errors;
        Files after = old;
        for (const auto& [name, bytes] : c.after) after[name] = bytes;
        EXPECT_EQ(testing_support::snapshot(dir.path()), after);
    }
}

// A replaced output keeps its attributes: a hidden report stays hidden.
TEST(EndToEnd, AReplacedOutputKeepsItsAttributesOnWindows) {
    ScratchDir dir;
    testing_support::write_bytes(dir / "in", "0 *1\n5 *2\n");
    testing_support::write_bytes(dir / "r", "old");
    ASSERT_TRUE(SetFileAttributesW((dir / "r").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    ProgramResult result = testing_support::run_program(dir.path(), {"in", "z", "r"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(testing_support::read_bytes(dir / "r"), kZeroThenFiveReport);
    DWORD attributes = GetFileAttributesW((dir / "r").c_str());
    EXPECT_NE(attributes & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(GetFileAttributesW((dir / "z").c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

// Names that the ANSI code page (932 here) cannot spell, given on the UTF-16
// command line as Explorer or a Unicode program gives them. The files are
// opened by those names; messages show the bytes of the narrow argument, as
// a batch file sees them: '?' for each character that the code page lacks.
TEST(EndToEnd, NamesOutsideTheCodePageOnWindows) {
    using WideFiles = std::map<std::wstring, std::string>;
    struct WideCase {
        const char* name;
        WideFiles before;
        std::vector<std::wstring> args;
        int status;
        std::string output;
        WideFiles after{};  // as in Case
    };
    const std::wstring donations = L"기부.txt";
    const WideFiles input = {{donations, kExample}};
    const WideCase cases[] = {
        {"an input and outputs named outside the code page",
         input,
         {donations, L"영.txt", L"보고.txt"},
         0,
         kCompleted,
         {{L"영.txt", "*3\r\n"}, {L"보고.txt", kExampleReport}}},
        {"a missing input: the narrow bytes, Shift_JIS where the code page has the character",
         {},
         {L"없음 入力.txt", L"z", L"r"},
         1,
         message(text::kUnreadable.shift_jis, "?? \x93\xfc\x97\xcd.txt")},
        {"an output in a missing folder",
         input,
         {donations, L"없는\\z", L"r"},
         1,
         message(text::kUncreatable.shift_jis, "??\\z")},
        {"the input as report, spelt another way: the same-file check holds",
         input,
         {donations, L"영.txt", L".\\기부.txt"},
         1,
         message(text::kUncreatable.shift_jis, ".\\??.txt"),
         {}},
        {"a wildcard on the wide command line is a name too",
         input,
         {L"*.txt", L"z", L"r"},
         1,
         message(text::kUnreadable.shift_jis, "*.txt")},
    };
    for (const WideCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        for (const auto& [name, bytes] : c.before) testing_support::write_bytes(dir.path() / name, bytes);
        ProgramResult result = testing_support::run_program_wide(dir.path(), c.args);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.output, c.output);
        WideFiles after;
        for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
            if (entry.is_regular_file()) {
                after[fs::relative(entry.path(), dir.path()).wstring()] = testing_support::read_bytes(entry.path());
            }
        }
        EXPECT_EQ(after, overlaid(c.before, c.after));
    }
}

// The runtime's directory iterator stops at folders whose paths pass
// MAX_PATH; these two go through the verbatim form of the path instead.
std::wstring verbatim(const fs::path& path) { return L"\\\\?\\" + path.wstring(); }

// Every file under `dir`, as snapshot() gives them; with `remove`, each file
// and folder is deleted once seen.
Files long_snapshot(const fs::path& dir, bool remove = false, const std::string& prefix = "") {
    Files files;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((verbatim(dir) + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return files;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::string relative = prefix + fs::path(name).string();
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            files.merge(long_snapshot(dir / name, remove, relative + "/"));
            if (remove) RemoveDirectoryW(verbatim(dir / name).c_str());
        } else {
            files[relative] = testing_support::read_bytes(verbatim(dir / name));
            if (remove) DeleteFileW(verbatim(dir / name).c_str());
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return files;
}

// Paths longer than MAX_PATH (260 characters), absolute and relative. Wine
// does not enforce that limit: here these runs show that long names reach
// the files whole however they are spelt (with slashes and ".." too), that
// messages show them as given and that the same-file check holds for them.
// On Windows it is the manifest's longPathAware (ProgramResources checks it)
// and the \\?\ form for long full paths that let them open.
TEST(EndToEnd, PathsLongerThanMaxPathOnWindows) {
    const std::string a(120, 'a');
    const std::string b(120, 'b');
    const std::string folder = a + "\\" + b;
    const std::string in = a + "/" + b + "/in.txt";
    const std::string kHere = "<here>";
    struct LongCase {
        const char* name;
        std::vector<std::string> args;  // kHere stands for the scratch folder's full path
        int status;
        std::string output;
        Files after;
    };
    const LongCase cases[] = {
        {"absolute names",
         {kHere + "\\" + folder + "\\in.txt", kHere + "\\" + folder + "\\z.txt", kHere + "\\" + folder + "\\r.txt"},
         0,
         kCompleted,
         {{in, kExample}, {a + "/" + b + "/z.txt", "*3\r\n"}, {a + "/" + b + "/r.txt", kExampleReport}}},
        {"relative names",
         {folder + "\\in.txt", folder + "\\z.txt", folder + "\\r.txt"},
         0,
         kCompleted,
         {{in, kExample}, {a + "/" + b + "/z.txt", "*3\r\n"}, {a + "/" + b + "/r.txt", kExampleReport}}},
        {"slashes and .. in an absolute name",
         {kHere + "/" + a + "/../" + a + "/" + b + "/in.txt", kHere + "/" + a + "/./z.txt", "r.txt"},
         0,
         kCompleted,
         {{in, kExample}, {a + "/z.txt", "*3\r\n"}, {"r.txt", kExampleReport}}},
        {"the input as report, spelt another way",
         {kHere + "\\" + folder + "\\in.txt", "z.txt", folder + "\\..\\" + b + "\\IN.TXT"},
         1,
         message(text::kUncreatable.shift_jis, folder + "\\..\\" + b + "\\IN.TXT"),
         {{in, kExample}}},
        {"a missing input is shown as given",
         {kHere + "\\" + folder + "\\missing.txt", "z.txt", "r.txt"},
         1,
         message(text::kUnreadable.shift_jis, kHere + "\\" + folder + "\\missing.txt"),
         {{in, kExample}}},
    };
    for (const LongCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        struct EmptiedAtTheEnd {
            const fs::path& dir;
            ~EmptiedAtTheEnd() { long_snapshot(dir, true); }
        } emptied{dir.path()};
        fs::create_directories(dir / folder);
        testing_support::write_bytes(dir / in, kExample);
        auto placed = [&](std::string text) {
            std::size_t at = text.find(kHere);
            if (at != std::string::npos) text.replace(at, kHere.size(), dir.path().string());
            return text;
        };
        std::vector<std::string> args;
        for (const std::string& arg : c.args) args.push_back(placed(arg));
        ASSERT_GT(fs::absolute(dir.path() / args[0]).string().size(), 260u);
        ProgramResult result = testing_support::run_program(dir.path(), args);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.output, placed(c.output));
        EXPECT_EQ(long_snapshot(dir.path()), c.after);
    }
}
#endif

}  // namespace
