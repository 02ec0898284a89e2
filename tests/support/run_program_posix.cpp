/*
 * Starts the program under test with fork and exec and collects its exit status. Locale and memory
 * limit are state shared by later runs: the locale sits in the test's own environment, which execv
 * passes on, and the limit in a variable that each child applies to itself. Each started process
 * should be handed to exit_status() once, which also frees its entry in the process table.
 */
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include "support/memory_sink.h"
#include "support/run_program_os.h"

namespace testing_support {

void set_run_locale(const char* lc_all) {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LC_CTYPE", "LANG", "LANGUAGE"}) unsetenv(variable);
    if (lc_all != nullptr) setenv("LC_ALL", lc_all, 1);
}

namespace {
// Applied only in the child, so the test process itself stays unlimited; 0 means no limit.
std::size_t run_memory_limit = 0;
}

void set_run_memory_limit(std::size_t bytes) { run_memory_limit = bytes; }

}  // namespace testing_support

namespace testing_support::os {

namespace fs = std::filesystem;

// The runs start in kRunLocale, whatever the shell that started the tests had.
const bool kLocaleSet = (set_run_locale(kRunLocale), true);

Process start(const fs::path& work_dir, const std::vector<std::string>& args, platform::File in, platform::File out,
              platform::File err) {
    // Made absolute because the child changes folder before execv, which would resolve a relative
    // path from there.
    std::string program = fs::absolute(program_path()).string();
    std::vector<char*> argv;
    argv.push_back(program.data());
    // execv wants writable strings, and argv points into these copies, so the vector must not
    // change afterwards. All of it is built before the fork, as allocating in the child of a
    // threaded process can deadlock.
    std::vector<std::string> copies = args;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);

    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        // dup2() leaves the copies open across exec, unlike the originals.
        if (dup2(static_cast<int>(in.handle), 0) < 0 || dup2(static_cast<int>(out.handle), 1) < 0 ||
            dup2(static_cast<int>(err.handle), 2) < 0 || chdir(work_dir.c_str()) != 0) {
            // _exit skips the exit handlers and stdio buffers inherited from the test; the parent
            // sees status 127.
            _exit(127);
        }
        if (run_memory_limit != 0) {
            const rlimit limit{run_memory_limit, run_memory_limit};
            if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(127);
        }
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    return {pid};
}

int exit_status(Process process) {
    int wait_status = 0;
    auto pid = static_cast<pid_t>(process.handle);
    if (waitpid(pid, &wait_status, 0) != pid) throw std::runtime_error("waitpid failed");
    // A program ended by a signal gives -1, which no ordinary exit status (0 to 255) can equal.
    return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
}

platform::File open_stream_file(const fs::path& path, bool for_writing) {
    int fd = for_writing ? open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)
                         : open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open " + path.string());
    return {fd};
}

Pipe make_pipe(bool program_reads) {
    // Input for a program that has already gone must not end the test.
    (void)std::signal(SIGPIPE, SIG_IGN);
    // dup2() in start() hands the program its end.
    PipeEnds ends = open_pipe();
    return program_reads ? Pipe{ends.read_end, ends.write_end} : Pipe{ends.write_end, ends.read_end};
}

}  // namespace testing_support::os
