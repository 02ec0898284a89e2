// The program against hostile input and a failing system: pipes that deliver
// a few bytes at a time, huge lines, random bytes, places it cannot write.
// Expected results come from the plain reference model.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "reference/reference_tally.h"
#include "support/expected_text.h"
#include "support/run_program.h"
#include "support/test_files.h"
#include "text/messages.h"

namespace {

using Files = std::map<std::string, std::string>;
using testing_support::expect_run;
using testing_support::message;
using testing_support::ProgramResult;
using testing_support::ScratchDir;

// Records with both line ends, pieces around 1022 bytes and zero runs, so
// that short reads split every kind of place.
std::string awkward_records() {
    std::string s;
    for (int i = 0; i < 40; ++i) {
        int amount = i % 4 == 0 ? 5 * i : i % 4 == 1 ? -5 * (i - 1) : 10 * i;  // every other person sums to 0
        s += std::to_string(amount) + " *" + std::to_string(i / 2 + 1) + (i % 2 == 1 ? "\r\n" : "\n");
    }
    s += "7 *99" + std::string(1022 - 5, ' ') + "\r\n";  // the piece is a record; its line end is not
    return s;
}

TEST(EndToEndFaults, InputThroughAPipeAFewBytesAtATime) {
    const std::string records = awkward_records();
    reference::Outcome o = reference::tally_bytes(records);
    ASSERT_GT(o.summary.people, 10);
    ASSERT_NE(o.zero_list, "");
    // A byte order mark may come a byte at a time as well.
    for (const std::string& input : {records, "\xEF\xBB\xBF" + records}) {
        const testing_support::ExpectedRun want = testing_support::expected_run(input, "/dev/stdin");
        for (std::size_t chunk : {1U, 3U, 7U, 1000U}) {
            SCOPED_TRACE(chunk);
            ScratchDir dir;
            ProgramResult result =
                testing_support::run_program_piped(dir.path(), {"/dev/stdin", "z", "r"}, input, chunk);
            EXPECT_EQ(result.status, 0);
            EXPECT_EQ(result.output, testing_support::crlf(text::kCompleted.shift_jis));
            EXPECT_EQ(result.errors, want.errors);
            EXPECT_EQ(testing_support::read_bytes(dir / "z"), want.zero_list);
            EXPECT_EQ(testing_support::read_bytes(dir / "r"), want.report);
        }
    }
}

TEST(EndToEndFaults, LinesOfSeveralMegabytes) {
    const std::string megabytes(5 << 20, 'x');
    expect_run("1 *1\n" + std::string("2 *2") + megabytes + "\n3 *3\n", "a record, then a huge tail");
    expect_run("1 *1\n" + std::string(5 << 20, ' ') + "3 *3\n", "blanks across thousands of pieces");
    std::string crs;
    for (int i = 0; i < (1 << 20); ++i) crs += "\r\r\r";
    expect_run("1" + crs + "0 *" + crs + "4\r\n5 *4\r\n", "a record with megabytes of CRs inside");
}

// A large file cut to half its size around a run: a run that read one
// version of it from start to end tallies that version (half the records,
// or all); one that saw it change fails as unreadable and keeps last
// month's outputs. Never a crash, as a mapping of the file would give, and
// never a tally of a mix.
TEST(EndToEndFaults, AFileThatShrinksWhileItIsRead) {
    const std::size_t lines = std::size_t{64} << 20 >> 3;
    std::string input;
    input.reserve(lines * 8);
    for (std::size_t i = 0; i < lines; ++i) input += "1 *1    \n";
    const std::map<std::string, std::string> old = {{"z", "*77\r\n"}, {"r", "old report\r\n"}};
    for (int delay_ms : {0, 5, 20, 60}) {
        SCOPED_TRACE(delay_ms);
        ScratchDir dir;
        testing_support::write_bytes(dir / "in", input);
        for (const auto& [name, bytes] : old) testing_support::write_bytes(dir / name, bytes);
        std::thread shrink([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
            std::filesystem::resize_file(dir / "in", input.size() / 2);
        });
        ProgramResult result = testing_support::run_program(dir.path(), {"in", "z", "r"});
        shrink.join();
        if (result.status == 1) {
            EXPECT_EQ(result.output, message(text::kUnreadable.shift_jis, "in"));
            EXPECT_EQ(result.errors, testing_support::filled(text::kReasonInputChanged.shift_jis, {"in"}));
            EXPECT_EQ(testing_support::read_bytes(dir / "z"), old.at("z"));
            EXPECT_EQ(testing_support::read_bytes(dir / "r"), old.at("r"));
            continue;
        }
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.output, testing_support::crlf(text::kCompleted.shift_jis));
        EXPECT_EQ(testing_support::read_bytes(dir / "z"), "");
        std::string report = testing_support::read_bytes(dir / "r");
        long long read = std::strtoll(report.c_str() + report.rfind('\\') + 1, nullptr, 10);
        EXPECT_TRUE(read == static_cast<long long>(lines / 2) || read == static_cast<long long>(lines)) << read;
        const std::string expected = testing_support::report(
            {.people = 1, .others = 1, .top_person = 1, .top = read, .single_person = 1, .single = 1, .total = read});
        EXPECT_EQ(report, expected);
    }
}

TEST(EndToEndFaults, RandomBytes) {
    std::mt19937 rng(12345);
    for (int round = 0; round < 3; ++round) {
        std::string input(1 << 20, '\0');
        for (char& c : input) c = static_cast<char>(rng());
        expect_run(input, "random bytes");
        // Random bytes that start with records go deeper.
        expect_run(awkward_records() + input, "records, then random bytes");
    }
}

// Standard output that nobody reads: the run still finishes and says so
// through its status.
TEST(EndToEndFaults, StandardOutputClosedByItsReader) {
    ScratchDir dir;
    testing_support::write_bytes(dir / "in", "0 *1\n");
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    std::string program = testing_support::program_path();
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (dup2(ends[1], 1) < 0 || chdir(dir.path().c_str()) != 0) _exit(127);
        execl(program.c_str(), program.c_str(), "in", "z", "r", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ends[1]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(testing_support::read_bytes(dir / "z"), "*1\r\n");
}

// Each reason line holds the system's own words for what went wrong.
TEST(EndToEndFaults, ReasonsInTheSystemsWords) {
    auto reason = [](const std::string& name, int code) {
        return testing_support::filled(text::kReason.shift_jis, {std::strerror(code), name});
    };
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int status;
        std::string output;
        std::string errors;
        Files after;
    };
    const Files input = {{"in", "5 *1\n"}};
    const Case cases[] = {
        {"a missing input",
         {"missing", "z", "r"},
         1,
         message(text::kUnreadable.shift_jis, "missing"),
         reason("missing", ENOENT),
         input},
        {"a folder as the input",
         {"d", "z", "r"},
         1,
         message(text::kUnreadable.shift_jis, "d"),
         reason("d", EISDIR),
         input},
        {"an output in a missing folder",
         {"in", "no/z", "r"},
         1,
         message(text::kUncreatable.shift_jis, "no/z"),
         reason("no/z", ENOENT),
         input},
        {"an output that is a folder",
         {"in", "z", "d"},
         1,
         message(text::kUncreatable.shift_jis, "d"),
         reason("d", EISDIR),
         input},
        {"a full disk",
         {"in", "z", "/dev/full"},
         1,
         message(text::kUnwritable.shift_jis, "/dev/full"),
         reason("/dev/full", ENOSPC),
         input},
        // Address 0 of the program's own memory is never mapped.
        {"an input that fails to read",
         {"/proc/self/mem", "z", "r"},
         1,
         message(text::kUnreadable.shift_jis, "/proc/self/mem"),
         reason("/proc/self/mem", EIO),
         input},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        testing_support::write_bytes(dir / "in", "5 *1\n");
        std::filesystem::create_directory(dir / "d");
        ProgramResult result = testing_support::run_program(dir.path(), c.args);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.output, c.output);
        EXPECT_EQ(result.errors, c.errors);
        EXPECT_EQ(testing_support::snapshot(dir.path()), c.after);
    }
}

// Batch files feed several menus from one pipe: each prompt takes one byte
// and leaves the rest for the next.
TEST(EndToEndFaults, MenuFromAPipeTakesOneByte) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], "21239", 5), 5);
    close(ends[1]);
    std::string program = testing_support::program_path();
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        if (null < 0 || dup2(ends[0], 0) < 0 || dup2(null, 1) < 0) _exit(127);
        execl(program.c_str(), program.c_str(), "m", "m", "m", "m", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    char rest[16];
    ssize_t n = read(ends[0], rest, sizeof rest);
    close(ends[0]);
    EXPECT_EQ(std::string(rest, n > 0 ? static_cast<std::size_t>(n) : 0), "1239");
}

TEST(EndToEndFaults, OutputWhereNothingCanBeCreated) {
    // Not even root can create files in /proc.
    ScratchDir dir;
    testing_support::write_bytes(dir / "in", "5 *1\n");
    ProgramResult result = testing_support::run_program(dir.path(), {"in", "z", "/proc/report.txt"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, message(text::kUncreatable.shift_jis, "/proc/report.txt"));
    EXPECT_TRUE(testing_support::errors_match(testing_support::reason("/proc/report.txt"), result.errors))
        << result.errors;
    EXPECT_EQ(testing_support::snapshot(dir.path()), (Files{{"in", "5 *1\n"}}));
}

// A full disk under the zero list of a file read in segments: the zero runs
// of the second half are more than a segment can hold back (a segment is a
// 32nd of the file, and a line of the zero list as long as its record), so
// it writes straight to the file, and that write fails. The run must end as
// one pass ends (standard input takes the one-pass path): the unwritable
// message, status 1, the reason, and no output put in place.
TEST(EndToEndFaults, AFullDiskUnderASegmentThatWritesStraight) {
    std::string input;
    const std::size_t half = std::size_t{48} << 20;
    int first_half_lines = 0;
    for (; input.size() < half; ++first_half_lines) input += "1 *" + std::to_string(1000000 + first_half_lines) + "\n";
    while (input.size() < 2 * half) input += "0*1\n0*2\n";
    // Persons 1 and 2 take turns: person 1's records start again three
    // lines into the second half.
    auto split_warning = [&](const char* name) {
        return testing_support::filled(text::kSplitPerson.shift_jis,
                                       {std::to_string(first_half_lines + 3), "1", name, "2"});
    };
    ScratchDir segmented;
    ScratchDir one_pass;
    testing_support::write_bytes(segmented / "in", input);
    ProgramResult by_name = testing_support::run_program(segmented.path(), {"in", "/dev/full", "r"});
    ProgramResult piped = testing_support::run_program(one_pass.path(), {"-", "/dev/full", "r"}, input);
    EXPECT_EQ(by_name.status, 1);
    EXPECT_EQ(by_name.output, message(text::kUnwritable.shift_jis, "/dev/full"));
    const std::string reason = testing_support::filled(text::kReason.shift_jis, {std::strerror(ENOSPC), "/dev/full"});
    EXPECT_EQ(by_name.errors, split_warning("in") + reason);
    EXPECT_EQ(piped.status, by_name.status);
    EXPECT_EQ(piped.output, by_name.output);
    EXPECT_EQ(piped.errors, split_warning("-") + reason);
    // Neither puts its report in place, nor leaves a new file behind.
    auto names = [](const ScratchDir& dir) {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            found.push_back(entry.path().filename().string());
        }
        return found;
    };
    EXPECT_EQ(names(segmented), std::vector<std::string>{"in"});
    EXPECT_EQ(names(one_pass), std::vector<std::string>{});
}

}  // namespace
