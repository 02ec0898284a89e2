// The outputs are replaced whole or not at all. Whatever stops a run (a
// signal, a full disk, a failed write or rename, a second run, a mistake
// with the standard descriptors), the two outputs afterwards are the old
// pair or the new pair, byte for byte, and no new file is left beside them.
// (POSIX: signals, FIFOs, descriptors and injected faults.)
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/expected_text.h"
#include "support/run_program.h"
#include "support/test_files.h"
#include "text/messages.h"

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;
using testing_support::filled;
using testing_support::message;
using testing_support::read_bytes;
using testing_support::ScratchDir;
using testing_support::snapshot;
using testing_support::write_bytes;

const std::string kExample = "100 *1\r\n0 *2\r\n50 *2\r\n0 *3\r\n300 *4\r\n200 *4\r\n";
const std::string kExampleReport = testing_support::report(
    {.people = 4, .others = 3, .top_person = 4, .top = 500, .single_person = 4, .single = 300, .total = 650});
const std::string kCompleted = testing_support::crlf(text::kCompleted.shift_jis);

// How a command ended: its exit status, or the signal that ended it.
struct Ended {
    int status = -1;
    int signal = 0;
    std::string output;
    std::string errors;
};

Ended ended_from(int wait_status) {
    Ended e;
    if (WIFEXITED(wait_status)) e.status = WEXITSTATUS(wait_status);
    if (WIFSIGNALED(wait_status)) e.signal = WTERMSIG(wait_status);
    return e;
}

// Runs `command` with sh in `dir`, MAIN naming the program, standard output
// and error caught in files outside `dir` unless the command redirects them.
Ended run_shell(const fs::path& dir, const std::string& command) {
    const fs::path out = dir.string() + ".out";
    const fs::path err = dir.string() + ".err";
    std::string program = fs::absolute(testing_support::program_path()).string();
    pid_t pid = fork();
    if (pid == 0) {
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0 || chdir(dir.c_str()) != 0) _exit(127);
        setenv("MAIN", program.c_str(), 1);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int wait_status = 0;
    waitpid(pid, &wait_status, 0);
    Ended e = ended_from(wait_status);
    e.output = read_bytes(out);
    e.errors = read_bytes(err);
    fs::remove(out);
    fs::remove(err);
    return e;
}

// Starts the program itself in `dir` (no shell between), its standard
// output and error on /dev/null.
pid_t start_program(const fs::path& dir, const std::vector<std::string>& args) {
    std::string program = fs::absolute(testing_support::program_path()).string();
    std::vector<std::string> copies = args;
    std::vector<char*> argv{program.data()};
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_RDWR);
        if (null < 0 || dup2(null, 0) < 0 || dup2(null, 1) < 0 || dup2(null, 2) < 0 || chdir(dir.c_str()) != 0) {
            _exit(127);
        }
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

Ended wait_for(pid_t pid) {
    int wait_status = 0;
    waitpid(pid, &wait_status, 0);
    return ended_from(wait_status);
}

// The names in `dir`, in order, so that a new file left behind shows.
std::vector<std::string> names_in(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return {names.begin(), names.end()};
}

// How many new files of outputs in `dir` the process `pid` has open: files
// with no name yet ("#" and a number, as the system shows them) or under a
// name of the program's own.
int new_files_of(pid_t pid, const fs::path& dir) {
    int count = 0;
    std::error_code failed;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", failed)) {
        std::string target = fs::read_symlink(fd.path(), failed).string();
        std::string prefix = dir.string() + "/";
        if (target.rfind(prefix, 0) != 0) continue;
        std::string leaf = target.substr(prefix.size());
        if (leaf.rfind('#', 0) == 0 || leaf.rfind(".tally-", 0) == 0) ++count;
    }
    return count;
}

// The files of an earlier run, beside the input.
Files old_pair(const std::string& input) { return {{"in", input}, {"z", "*77\r\n*78\r\n"}, {"r", "old report\r\n"}}; }

void lay_out(const ScratchDir& dir, const Files& files) {
    for (const auto& [name, bytes] : files) write_bytes(dir / name, bytes);
}

bool strace_works() {
    ScratchDir dir;
    return run_shell(dir.path(), "strace -f -qq -o /dev/null -e trace=none true").status == 0;
}

// A signal at any moment of a run on a large file: the run ends by that
// signal with the old pair in place (or the new pair, when the signal came as
// they took their names), or it was done first and the new pair is there.
// Never a mix, never a new file left.
TEST(EndToEndOutputs, AnInterruptionLeavesTheOldPairOrTheNewPair) {
    std::string input;
    for (int i = 1; i <= 4000000; ++i) input += "0 *" + std::to_string(i) + "\n";
    ScratchDir clean;
    write_bytes(clean / "in", input);
    ASSERT_EQ(wait_for(start_program(clean.path(), {"in", "z", "r"})).status, 0);
    const Files new_pair = {{"in", input}, {"z", read_bytes(clean / "z")}, {"r", read_bytes(clean / "r")}};
    // Old outputs large enough that emptying them would take a while.
    Files old = old_pair(input);
    old["z"] = std::string(std::size_t{16} << 20, '*');

    int interrupted = 0;
    for (int delay_ms : {0, 2, 10, 30, 60, 100, 150, 250}) {
        for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
            SCOPED_TRACE(std::to_string(delay_ms) + " ms, signal " + std::to_string(signal_number));
            ScratchDir dir;
            lay_out(dir, old);
            pid_t pid = start_program(dir.path(), {"in", "z", "r"});
            std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
            kill(pid, signal_number);
            Ended e = wait_for(pid);
            if (e.signal != 0) {
                // A signal that comes while the new files take their names
                // waits until both have them.
                EXPECT_EQ(e.signal, signal_number);
                EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"in", "r", "z"}));
                Files after = snapshot(dir.path());
                EXPECT_TRUE(after == old || after == new_pair) << "a mixed pair";
                if (after == old) ++interrupted;
            } else {
                EXPECT_EQ(e.status, 0);
                EXPECT_TRUE(snapshot(dir.path()) == new_pair) << "not the new pair";
            }
        }
    }
    EXPECT_GT(interrupted, 0) << "no run was interrupted before its end: the test proves nothing";
}

// A signal the caller ignores (nohup, a background job) stays ignored.
TEST(EndToEndOutputs, AnIgnoredSignalStaysIgnored) {
    ScratchDir dir;
    lay_out(dir, old_pair(kExample));
    Ended e = run_shell(dir.path(), "trap '' TERM; exec \"$MAIN\" in z r & pid=$!; kill -TERM $pid; wait $pid");
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(snapshot(dir.path()), (Files{{"in", kExample}, {"z", "*3\r\n"}, {"r", kExampleReport}}));
}

// The new outputs are written beside the old ones and take their names: the
// new files get the old permission bits, a link stays a link, every name of
// a file with several names shows the new contents, and files that look like
// a run's own (as a run killed outright leaves them) are never touched.
TEST(EndToEndOutputs, WhatAReplacedOutputKeeps) {
    ScratchDir dir;
    lay_out(dir, old_pair(kExample));
    ASSERT_EQ(chmod((dir / "z").c_str(), 0640), 0);
    fs::create_directory(dir / "d");
    write_bytes(dir / "d" / "target", "old");
    fs::create_symlink("d/target", dir / "link");
    write_bytes(dir / "r.incomplete", "left by a run that was killed");
    write_bytes(dir / ".tally-0123456789abcdef", "as the scheme names its own");
    Ended e = run_shell(dir.path(), "\"$MAIN\" in z link && \"$MAIN\" in z d/../r");
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.output, kCompleted + kCompleted);
    EXPECT_EQ((fs::status(dir / "z").permissions() & fs::perms::all), fs::perms(0640));
    EXPECT_TRUE(fs::is_symlink(dir / "link"));
    EXPECT_EQ(read_bytes(dir / "d" / "target"), kExampleReport);
    EXPECT_EQ(read_bytes(dir / "r"), kExampleReport);
    EXPECT_EQ(read_bytes(dir / "r.incomplete"), "left by a run that was killed");
    EXPECT_EQ(read_bytes(dir / ".tally-0123456789abcdef"), "as the scheme names its own");
    EXPECT_EQ(names_in(dir.path()),
              (std::vector<std::string>{".tally-0123456789abcdef", "d", "in", "link", "r", "r.incomplete", "z"}));

    // Two names of one file: written in place, so that both show it.
    ScratchDir linked;
    lay_out(linked, old_pair(kExample));
    fs::create_hard_link(linked / "r", linked / "r2");
    EXPECT_EQ(run_shell(linked.path(), "\"$MAIN\" in z r").status, 0);
    EXPECT_EQ(read_bytes(linked / "r"), kExampleReport);
    EXPECT_EQ(read_bytes(linked / "r2"), kExampleReport);
    EXPECT_EQ(fs::hard_link_count(linked / "r"), 2U);
}

// A run that would write an output that another run is writing is refused
// before it changes anything; the first run then ends as if alone.
TEST(EndToEndOutputs, OneRunWritesAnOutputAtATime) {
    ScratchDir dir;
    Files old = old_pair(kExample);
    old.erase("in");
    lay_out(dir, old);
    write_bytes(dir / "other", "5 *1\n");
    ASSERT_EQ(mkfifo((dir / "in").c_str(), 0644), 0);
    // The first run waits for its input with both outputs started.
    int feed = open((dir / "in").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(feed, 0);
    pid_t first = start_program(dir.path(), {"in", "z", "r"});
    for (int i = 0; i < 500 && new_files_of(first, dir.path()) < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(new_files_of(first, dir.path()), 2);

    struct Case {
        const char* what;
        std::string command;
        std::string refused;
    };
    const Case cases[] = {
        {"the same two outputs", "\"$MAIN\" other z r", "z"},
        {"the report as another run's zero list", "\"$MAIN\" other r new", "r"},
        {"the report by another name", "\"$MAIN\" other new ./r", "./r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ended second = run_shell(dir.path(), c.command);
        EXPECT_EQ(second.status, 1);
        EXPECT_EQ(second.output, message(text::kUncreatable.shift_jis, c.refused));
        EXPECT_EQ(second.errors, filled(text::kReasonBeingWritten.shift_jis, {c.refused}));
    }
    Ended json = run_shell(dir.path(), "\"$MAIN\" --json other z r");
    EXPECT_EQ(json.status, 1);
    EXPECT_EQ(json.output, "{\"status\":1,\"error\":\"being_written\",\"file\":\"z\"}\n");
    ASSERT_EQ(write(feed, kExample.data(), kExample.size()), static_cast<ssize_t>(kExample.size()));
    close(feed);
    Ended e = wait_for(first);
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(read_bytes(dir / "z"), "*3\r\n");
    EXPECT_EQ(read_bytes(dir / "r"), kExampleReport);
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"in", "other", "r", "z"}));
}

// Two runs started together on the same outputs, again and again: each ends
// 0 or is refused, and what stands is the whole pair of one of them.
TEST(EndToEndOutputs, TwoRunsStartedTogether) {
    std::string second_input;
    for (int i = 1; i <= 20000; ++i) second_input += "0 *" + std::to_string(i) + "\n";
    ScratchDir clean;
    lay_out(clean, {{"in", second_input}});
    ASSERT_EQ(run_shell(clean.path(), "\"$MAIN\" in z r").status, 0);
    const Files first_pair = {{"z", "*3\r\n"}, {"r", kExampleReport}};
    const Files second_pair = {{"z", read_bytes(clean / "z")}, {"r", read_bytes(clean / "r")}};
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        ScratchDir dir;
        lay_out(dir, {{"a", kExample}, {"b", second_input}});
        pid_t first = start_program(dir.path(), {"a", "z", "r"});
        pid_t second = start_program(dir.path(), {"b", "z", "r"});
        Ended a = wait_for(first);
        Ended b = wait_for(second);
        EXPECT_TRUE(a.status == 0 || a.status == 1) << a.status;
        EXPECT_TRUE(b.status == 0 || b.status == 1) << b.status;
        EXPECT_TRUE(a.status == 0 || b.status == 0);
        Files after = snapshot(dir.path());
        after.erase("a");
        after.erase("b");
        EXPECT_TRUE(after == first_pair || after == second_pair) << "a mixed pair, or a new file left";
    }
}

// An output that is standard output's own file is written through standard
// output, so that nothing written there is lost: the report, then what the
// program says.
TEST(EndToEndOutputs, StandardOutputsOwnFileAsAnOutput) {
    const std::string json_start = "{\"status\":0,";
    ScratchDir dir;
    lay_out(dir, {{"in", kExample}});
    EXPECT_EQ(run_shell(dir.path(), "\"$MAIN\" in z /dev/stdout > out.txt").status, 0);
    EXPECT_EQ(read_bytes(dir / "out.txt"), kExampleReport + kCompleted);
    EXPECT_EQ(run_shell(dir.path(), "\"$MAIN\" --json in /dev/stdout r > out.txt").status, 0);
    std::string out = read_bytes(dir / "out.txt");
    EXPECT_EQ(out.substr(0, 4 + json_start.size()), "*3\r\n" + json_start) << out;
    // Both outputs the same file by way of standard output: refused.
    Ended both = run_shell(dir.path(), "\"$MAIN\" in /dev/stdout /dev/stderr > out.txt 2>&1");
    EXPECT_EQ(both.status, 1);
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"in", "out.txt", "r", "z"}));
}

// When standard output is the result (JSON, help, the version), a failure to
// write it is the run's failure; a plain run's outputs are whole in place,
// and its status stays what batch files know, with the reason beside it.
TEST(EndToEndOutputs, StandardOutputThatCannotBeWritten) {
    const std::string reason = filled(text::kReasonStandardOutput.shift_jis, {std::strerror(ENOSPC)});
    struct Case {
        const char* command;
        int status;
    };
    const Case cases[] = {
        {"\"$MAIN\" --json in z r > /dev/full", 1},
        {"\"$MAIN\" --help > /dev/full", 1},
        {"\"$MAIN\" --version > /dev/full", 1},
        {"\"$MAIN\" in z r > /dev/full", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ScratchDir dir;
        lay_out(dir, {{"in", kExample}});
        Ended e = run_shell(dir.path(), c.command);
        EXPECT_EQ(e.status, c.status);
        EXPECT_EQ(e.errors, reason);
    }
}

// A FIFO as an output is written only: its reader sees the end, and a reader
// that quits early is a failed write, never a hang.
TEST(EndToEndOutputs, FifosAsOutputs) {
    ScratchDir dir;
    std::string input;
    for (int i = 1; i <= 100000; ++i) input += "0 *" + std::to_string(i) + "\n";
    lay_out(dir, {{"in", input}});
    ASSERT_EQ(run_shell(dir.path(), "\"$MAIN\" in z r").status, 0);
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
    Ended whole = run_shell(dir.path(), "cat fifo > seen & \"$MAIN\" in fifo r; status=$?; wait; exit $status");
    EXPECT_EQ(whole.status, 0);
    EXPECT_TRUE(read_bytes(dir / "seen") == read_bytes(dir / "z"));

    Ended quit =
        run_shell(dir.path(), "head -c 100 fifo > /dev/null & \"$MAIN\" in fifo r2; status=$?; wait; exit $status");
    EXPECT_EQ(quit.status, 1);
    EXPECT_EQ(quit.output, message(text::kUnwritable.shift_jis, "fifo"));
    EXPECT_EQ(quit.errors, filled(text::kReason.shift_jis, {std::strerror(EPIPE), "fifo"}));
    EXPECT_FALSE(fs::exists(dir / "r2"));
}

// Closed standard descriptors are held by the null device, so that no file
// of the run takes their place; "-" then names an input that is not there.
TEST(EndToEndOutputs, ClosedOrUnusableStandardDescriptors) {
    const Files old = old_pair(kExample);
    struct Case {
        const char* what;
        std::string command;
        int status;
        std::string errors;
    };
    const Case cases[] = {
        {"standard output closed: the usage goes nowhere", "\"$MAIN\" in z r 9 <&- >&-", 2,
         filled(text::kReasonWrongMode.shift_jis, {"9"})},
        {"standard input closed", "\"$MAIN\" - z r <&-", 1,
         filled(text::kReason.shift_jis, {std::strerror(EBADF), "-"})},
        {"standard input open for writing only", "\"$MAIN\" - z r 0>>in", 1,
         filled(text::kReason.shift_jis, {std::strerror(EBADF), "-"})},
        {"standard input a folder", "\"$MAIN\" - z r < .", 1,
         filled(text::kReason.shift_jis, {std::strerror(EISDIR), "-"})},
        {"standard error closed too", "\"$MAIN\" - z r <&- 2>&-", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        lay_out(dir, old);
        Ended e = run_shell(dir.path(), c.command);
        EXPECT_EQ(e.status, c.status);
        EXPECT_EQ(e.errors, c.errors);
        EXPECT_EQ(snapshot(dir.path()), old);
    }
}

// A disk too small for the new zero list: the old pair stays.
TEST(EndToEndOutputs, AFullDiskKeepsTheOldPair) {
    ScratchDir source;
    std::string input;
    for (int i = 1; i <= 200000; ++i) input += "0 *" + std::to_string(i) + "\n";
    write_bytes(source / "in", input);
    ScratchDir small;
    if (mount("tmpfs", small.path().c_str(), "tmpfs", 0, "size=1m") != 0) {
        GTEST_SKIP() << "no tmpfs could be mounted here: " << std::strerror(errno);
    }
    struct Unmount {
        const fs::path& at;
        ~Unmount() { umount(at.c_str()); }
    } unmount{small.path()};
    write_bytes(small / "z", std::string(300000, 'z'));
    write_bytes(small / "r", "old report\r\n");
    const Files old = snapshot(small.path());
    Ended e = run_shell(small.path(), "\"$MAIN\" " + (source / "in").string() + " z r");
    // The new zero list fills the disk, and leaves no room for the report.
    EXPECT_EQ(e.status, 1);
    EXPECT_EQ(e.output, message(text::kUnwritable.shift_jis, "z") + message(text::kUnwritable.shift_jis, "r"));
    EXPECT_EQ(e.errors, filled(text::kReason.shift_jis, {std::strerror(ENOSPC), "z"}) +
                            filled(text::kReason.shift_jis, {std::strerror(ENOSPC), "r"}));
    EXPECT_TRUE(snapshot(small.path()) == old);
    EXPECT_EQ(names_in(small.path()), (std::vector<std::string>{"r", "z"}));
}

// A failed write of either new file, or a failure of any step that puts the
// pair in place, injected into the system call, one step at a time: status
// 1, the unwritable message and the system's reason, the old pair as it was
// and nothing left beside it.
TEST(EndToEndOutputs, InjectedFaultsKeepTheOldPair) {
    if (!strace_works()) GTEST_SKIP() << "strace cannot trace here";
    // Which write of a clean run of the example writes the zero list, and
    // which the report (a sanitizer's runtime writes files of its own first).
    ScratchDir clean;
    lay_out(clean, old_pair(kExample));
    ASSERT_EQ(run_shell(clean.path(),
                        "strace -E ASAN_OPTIONS=detect_leaks=0 -qq -o \"$PWD.writes\" -e trace=write "
                        "\"$MAIN\" in z r")
                  .status,
              0);
    std::map<std::size_t, int> write_of_size;
    {
        const fs::path written = clean.path().string() + ".writes";
        std::istringstream log(read_bytes(written));
        int count = 0;
        for (std::string line; std::getline(log, line);) {
            if (line.rfind("write(", 0) != 0) continue;
            ++count;
            std::size_t size = std::strtoul(line.c_str() + line.rfind('=') + 1, nullptr, 10);
            write_of_size.emplace(size, count);
        }
        fs::remove(written);
    }
    const int zero_list_write = write_of_size.count(4) != 0 ? write_of_size[4] : 0;
    const int report_write = write_of_size.count(kExampleReport.size()) != 0 ? write_of_size[kExampleReport.size()] : 0;
    ASSERT_GT(zero_list_write, 0);
    ASSERT_GT(report_write, zero_list_write);
    struct Case {
        const char* what;
        const char* call;
        int when;
        const char* output;
    };
    // Each new file is given a name of its own (linkat), then swapped with
    // the old file (renameat2).
    const Case cases[] = {
        {"a write of the zero list", "write", zero_list_write, "z"},
        {"a write of the report", "write", report_write, "r"},
        {"the zero list's new name", "linkat", 1, "z"},
        {"the report's new name", "linkat", 2, "r"},
        {"the zero list's swap", "renameat2", 1, "z"},
        {"the report's swap, after the zero list's", "renameat2", 2, "r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        const Files old = old_pair(kExample);
        lay_out(dir, old);
        // LeakSanitizer cannot work under a tracer: a sanitized build runs without it.
        std::string command = "strace -E ASAN_OPTIONS=detect_leaks=0 -qq -o /dev/null -e trace=" + std::string(c.call) +
                              " -e inject=" + c.call + ":error=EIO:when=" + std::to_string(c.when) +
                              " \"$MAIN\" in z r";
        Ended e = run_shell(dir.path(), command);
        EXPECT_EQ(e.status, 1);
        EXPECT_EQ(e.output, message(text::kUnwritable.shift_jis, c.output));
        EXPECT_EQ(e.errors, filled(text::kReason.shift_jis, {std::strerror(EIO), c.output}));
        EXPECT_EQ(snapshot(dir.path()), old);
        EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"in", "r", "z"}));
    }
}

// Names that the old scheme's own names could collide with, empty names, and
// names as long as a file's name may be: no name makes one output take the
// other's place, and a refused run touches nothing, a file named like a new
// file included.
TEST(EndToEndOutputs, NamesThatCouldCollide) {
    const std::string long_name(250, 'n');
    const std::string empty_reason = filled(text::kReasonEmptyName.shift_jis, {});
    struct Case {
        const char* what;
        std::string command;
        int status;
        std::string output;
        std::string errors;
        Files after;  // besides "in" and "notes.incomplete"
    };
    const Case cases[] = {
        {"an output named as the other's new file was",
         "\"$MAIN\" in r.incomplete r",
         0,
         kCompleted,
         "",
         {{"r.incomplete", "*3\r\n"}, {"r", kExampleReport}}},
        {"a name of 250 bytes",
         "\"$MAIN\" in z " + long_name,
         0,
         kCompleted,
         "",
         {{"z", "*3\r\n"}, {long_name, kExampleReport}}},
        {"a wrong mode beside a file named like a new file",
         "\"$MAIN\" in z notes 7",
         2,
         testing_support::crlf(text::kWrongArguments.shift_jis) + testing_support::crlf(text::kUsage.shift_jis),
         filled(text::kReasonWrongMode.shift_jis, {"7"}),
         {}},
        {"an empty input name", "\"$MAIN\" '' z r", 1, message(text::kUnreadable.shift_jis, ""), empty_reason, {}},
        {"an empty zero list name",
         "\"$MAIN\" in '' r",
         1,
         message(text::kUncreatable.shift_jis, ""),
         empty_reason,
         {}},
        {"an empty report name", "\"$MAIN\" in z ''", 1, message(text::kUncreatable.shift_jis, ""), empty_reason, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        const Files before = {{"in", kExample}, {"notes.incomplete", "the user's own"}};
        lay_out(dir, before);
        Ended e = run_shell(dir.path(), c.command);
        EXPECT_EQ(e.status, c.status);
        EXPECT_EQ(e.output, c.output);
        EXPECT_EQ(e.errors, c.errors);
        Files after = before;
        after.insert(c.after.begin(), c.after.end());
        EXPECT_EQ(snapshot(dir.path()), after);
    }
}

// An output that is the input's own pipe or FIFO is refused as the input
// file itself is, before anything is written: no run that waits on itself.
TEST(EndToEndOutputs, TheInputsPipeAsAnOutput) {
    ScratchDir dir;
    ASSERT_EQ(mkfifo((dir / "f").c_str(), 0644), 0);
    struct Case {
        const char* what;
        std::string command;
        std::string refused;
        const char* reason;
    };
    const Case cases[] = {
        {"the FIFO by its name", "printf '1 *1\\n' > f & timeout 20 \"$MAIN\" f f r", "f",
         text::kReasonIsTheInput.shift_jis},
        {"standard input's FIFO", "printf '1 *1\\n' > f & timeout 20 \"$MAIN\" - /dev/stdin r < f", "/dev/stdin",
         text::kReasonSameAsInput.shift_jis},
        {"standard input's pipe", "printf '1 *1\\n' | timeout 20 \"$MAIN\" - z /dev/stdin", "/dev/stdin",
         text::kReasonSameAsInput.shift_jis},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ended e = run_shell(dir.path(), c.command + "; status=$?; wait; exit $status");
        EXPECT_EQ(e.status, 1);
        EXPECT_EQ(e.output, message(text::kUncreatable.shift_jis, c.refused));
        const std::string input = c.reason == text::kReasonIsTheInput.shift_jis ? c.refused : "-";
        EXPECT_EQ(e.errors, filled(c.reason, {c.refused, input}));
        EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"f"}));
    }
}

// The lock goes in the first folder of the user's own it finds: the runtime
// folder, a folder in the cache, one in the temporary folder. Where each is
// one that others may write, no lock is had and the run is refused before
// anything is touched; a private runtime folder holds the lock only while a
// run goes on.
TEST(EndToEndOutputs, TheLockIsInAFolderOfTheUsersOwn) {
    ScratchDir dir;
    lay_out(dir, old_pair(kExample));
    fs::create_directories(dir / "home/.cache/contribution-tally");
    fs::create_directories(dir / "tmp" / ("contribution-tally-" + std::to_string(geteuid())));
    fs::create_directory(dir / "runtime");
    for (const char* open_to_all : {"home/.cache/contribution-tally", "runtime"}) {
        fs::permissions(dir / open_to_all, fs::perms::all);
    }
    fs::permissions(dir / "tmp" / ("contribution-tally-" + std::to_string(geteuid())), fs::perms::all);
    const std::string folders = "HOME=\"$PWD/home\" TMPDIR=\"$PWD/tmp\" XDG_RUNTIME_DIR=\"$PWD/runtime\" ";
    Ended refused = run_shell(dir.path(), "env -u XDG_CACHE_HOME " + folders + "\"$MAIN\" in z r");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.output, message(text::kUncreatable.shift_jis, "z"));
    EXPECT_EQ(refused.errors, filled(text::kReasonNoLock.shift_jis, {"z"}));
    EXPECT_EQ(snapshot(dir.path()), old_pair(kExample));

    fs::permissions(dir / "runtime", fs::perms::owner_all);
    Ended done = run_shell(dir.path(), "env -u XDG_CACHE_HOME " + folders + "\"$MAIN\" in z r");
    EXPECT_EQ(done.status, 0);
    EXPECT_EQ(read_bytes(dir / "r"), kExampleReport);
    EXPECT_TRUE(fs::is_empty(dir / "runtime")) << "a lock file left behind";
}

// timeout sends its SIGTERM to the program and then to its whole group: the
// second comes while the first is being handled, and neither leaves a file.
TEST(EndToEndOutputs, TwoSignalsAtOnceLeaveNothing) {
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        ScratchDir dir;
        lay_out(dir, {{"z", "*77\r\n"}, {"r", "old report\r\n"}});
        Ended e = run_shell(dir.path(), "timeout 0.3 \"$MAIN\" /dev/zero z r");
        EXPECT_EQ(e.status, 124);
        EXPECT_EQ(snapshot(dir.path()), (Files{{"z", "*77\r\n"}, {"r", "old report\r\n"}}));
        EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"r", "z"}));
    }
}

}  // namespace
