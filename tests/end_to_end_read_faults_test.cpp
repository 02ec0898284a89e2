// Reads of the input that fail part of the way through, at each place the
// program reads it: strace makes the Nth read of the input's file fail with
// EIO. Whatever read fails, the run must say that the input cannot be read,
// with the system's words for why and status 1, and never end as if the
// part read before were the whole input. (Linux: strace does the failing.)
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/expected_text.h"
#include "support/run_program.h"
#include "support/test_files.h"
#include "text/messages.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProgramResult;
using testing_support::ScratchDir;

// Runs `command` (its first word looked up on PATH) in `work_dir`, with
// standard input read from `input`, and captures what it says.
ProgramResult run_command(const fs::path& work_dir, const std::vector<std::string>& command, const fs::path& input) {
    ScratchDir streams;
    const fs::path output = streams / "stdout";
    const fs::path errors = streams / "stderr";
    std::vector<std::string> copies = command;
    std::vector<char*> argv;
    argv.reserve(copies.size() + 1);
    for (std::string& word : copies) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid < 0) return {};
    if (pid == 0) {
        int in = open(input.c_str(), O_RDONLY);
        int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
            chdir(work_dir.c_str()) != 0) {
            _exit(126);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int wait_status = 0;
    ProgramResult result;
    if (waitpid(pid, &wait_status, 0) == pid && WIFEXITED(wait_status)) result.status = WEXITSTATUS(wait_status);
    result.output = testing_support::read_bytes(output);
    result.errors = testing_support::read_bytes(errors);
    return result;
}

// The program under strace, which follows its threads and makes the calls
// named in `injection` (strace's -e inject=) fail as it says, counting only
// the calls of `calls` (-e trace=) on the file at `traced`. Counts are kept
// per thread: "when=3" fails the third call of each thread.
ProgramResult run_with_failing_reads(const fs::path& work_dir, const fs::path& traced, const std::string& calls,
                                     const std::string& injection, const std::vector<std::string>& args,
                                     const fs::path& input = "/dev/null") {
    // LeakSanitizer cannot work under a tracer: a sanitized build runs without it.
    std::vector<std::string> command = {"strace",
                                        "-E",
                                        "ASAN_OPTIONS=detect_leaks=0",
                                        "-f",
                                        "-qq",
                                        "-o",
                                        "/dev/null",
                                        "-P",
                                        fs::canonical(traced).string(),
                                        "-e",
                                        "trace=" + calls,
                                        "-e",
                                        injection,
                                        "--",
                                        fs::absolute(testing_support::program_path()).string()};
    command.insert(command.end(), args.begin(), args.end());
    return run_command(work_dir, command, input);
}

// Why strace cannot fail the program's reads here ("" when it can): it is
// not on PATH, or the system does not let it trace.
std::string why_strace_cannot_run() {
    ScratchDir dir;
    ProgramResult result = run_command(dir.path(),
                                       {"strace", "-E", "ASAN_OPTIONS=detect_leaks=0", "-f", "-qq", "-o", "/dev/null",
                                        "--", fs::absolute(testing_support::program_path()).string(), "--version"},
                                       "/dev/null");
    if (result.status == 127) return "strace is not on PATH";
    if (result.status != 0) return "strace cannot trace here: " + result.errors;
    return "";
}

int available_cores() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) != 0) return 1;
    return CPU_COUNT(&cores);
}

// A file of 8 MiB and a little more, which the program cuts into 8
// segments (1 MiB each at least) when it has 2 cores or more: 7 cuts.
constexpr int kCuts = 7;

std::string records_of_8_mib() {
    std::string s;
    for (int i = 0; s.size() < std::size_t{8} << 20; ++i) {
        s += std::to_string(i % 7 - 3) + " *" + std::to_string(1000000 + i / 3) + "\n";
    }
    return s;
}

// The records end at the third line; the look for a later record after it
// reads on through more than 8 MiB of lines that have no record's form.
std::string records_that_end_early() {
    std::string s = "1 *1\n0 *2\nthe end of the records\n";
    while (s.size() < std::size_t{8} << 20) s += "nothing more to count here\n";
    return s;
}

void expect_unreadable(const ProgramResult& result, const std::string& name) {
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, testing_support::message(text::kUnreadable.shift_jis, name));
    EXPECT_EQ(result.errors, testing_support::filled(text::kReason.shift_jis, {std::strerror(EIO), name}));
}

class EndToEndReadFaults : public testing::Test {
protected:
    void SetUp() override {
        static const std::string why_not = why_strace_cannot_run();
        if (!why_not.empty()) GTEST_SKIP() << why_not;
    }
};

// Each read of the file by name, where it is read in segments: the first
// is the search for the first cut, before any record is read; the other
// fails the third read of the first segment (the calling thread's, after
// its cut search), and the same read of any other thread.
TEST_F(EndToEndReadFaults, AReadOfAFileInSegments) {
    if (available_cores() < 2) GTEST_SKIP() << "one core: the file is read in one pass, with no cut search";
    struct Case {
        const char* what;
        int failing_read;
    };
    const Case cases[] = {
        {"the cut search", 1},
        {"a segment's read", kCuts + 3},
    };
    ScratchDir dir;
    testing_support::write_bytes(dir / "in", records_of_8_mib());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramResult result =
            run_with_failing_reads(dir.path(), dir / "in", "pread64",
                                   "inject=pread64:error=EIO:when=" + std::to_string(c.failing_read), {"in", "z", "r"});
        expect_unreadable(result, "in");
    }
}

TEST_F(EndToEndReadFaults, AReadOfStandardInput) {
    ScratchDir dir;
    testing_support::write_bytes(dir / "in", records_of_8_mib());
    // The first read took a block of records already.
    ProgramResult result = run_with_failing_reads(dir.path(), dir / "in", "read", "inject=read:error=EIO:when=2",
                                                  {"-", "z", "r"}, dir / "in");
    expect_unreadable(result, "-");
}

// After the records have ended, the look for a later record reads on; every
// read from the 40th on fails, MiB into the look and MiB before its end,
// whether the file is read in segments or in one pass (by name on one core,
// or from standard input).
TEST_F(EndToEndReadFaults, AReadOfTheLookForALaterRecord) {
    ScratchDir dir;
    testing_support::write_bytes(dir / "in", records_that_end_early());
    const std::string injection = "inject=pread64,read:error=EIO:when=40+";
    ProgramResult by_name = run_with_failing_reads(dir.path(), dir / "in", "pread64,read", injection, {"in", "z", "r"});
    expect_unreadable(by_name, "in");
    ProgramResult piped =
        run_with_failing_reads(dir.path(), dir / "in", "pread64,read", injection, {"-", "z", "r"}, dir / "in");
    expect_unreadable(piped, "-");
}

// The file cut while the run reads it (each read slowed, so that the cut
// comes in the middle): whether in segments or in one pass, the run fails as
// unreadable with the reason, and last month's outputs stay as they were.
TEST_F(EndToEndReadFaults, AFileCutWhileItIsRead) {
    const std::string input = records_of_8_mib();
    ScratchDir dir;
    testing_support::write_bytes(dir / "in", input);
    testing_support::write_bytes(dir / "z", "*77\r\n");
    testing_support::write_bytes(dir / "r", "old report\r\n");
    std::thread cut([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        fs::resize_file(dir / "in", input.size() / 3);
    });
    ProgramResult result = run_with_failing_reads(dir.path(), dir / "in", "pread64,read",
                                                  "inject=pread64,read:delay_enter=200000", {"in", "z", "r"});
    cut.join();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, testing_support::message(text::kUnreadable.shift_jis, "in"));
    EXPECT_EQ(result.errors, testing_support::filled(text::kReasonInputChanged.shift_jis, {"in"}));
    EXPECT_EQ(testing_support::read_bytes(dir / "z"), "*77\r\n");
    EXPECT_EQ(testing_support::read_bytes(dir / "r"), "old report\r\n");
}

}  // namespace
