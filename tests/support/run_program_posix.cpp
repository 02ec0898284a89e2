#include "support/run_program.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

#include "support/test_files.h"

namespace testing_support {

namespace fs = std::filesystem;

std::string program_path() {
    const char* chosen = std::getenv("MAIN_PROGRAM");
    return chosen != nullptr && *chosen != '\0' ? chosen : MAIN_PROGRAM;
}

namespace {

// Feeds the pipe's write end when `chunk` is not 0; else stdin is a file.
ProgramResult run(const fs::path& work_dir, const std::vector<std::string>& args, const std::string& input_bytes,
                  std::size_t chunk) {
    fs::path io_dir = work_dir.parent_path() / (work_dir.filename().string() + ".io");
    fs::create_directories(io_dir);
    fs::path in_path = io_dir / "stdin";
    fs::path out_path = io_dir / "stdout";
    write_bytes(in_path, chunk == 0 ? input_bytes : "");
    int pipe_ends[2] = {-1, -1};
    if (chunk != 0 && pipe(pipe_ends) != 0) throw std::runtime_error("pipe failed");

    std::string program = fs::absolute(program_path()).string();
    std::vector<char*> argv;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);

    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        int in = chunk == 0 ? open(in_path.c_str(), O_RDONLY) : pipe_ends[0];
        if (chunk != 0) close(pipe_ends[1]);
        int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || chdir(work_dir.c_str()) != 0) _exit(127);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    if (chunk != 0) {
        close(pipe_ends[0]);
        if (signal(SIGPIPE, SIG_IGN) == SIG_ERR) throw std::runtime_error("signal failed");
        for (std::size_t at = 0; at < input_bytes.size(); at += chunk) {
            std::size_t n = std::min(chunk, input_bytes.size() - at);
            if (write(pipe_ends[1], input_bytes.data() + at, n) != static_cast<ssize_t>(n)) break;
            usleep(200);
        }
        close(pipe_ends[1]);
    }
    int wait_status = 0;
    if (waitpid(pid, &wait_status, 0) != pid) throw std::runtime_error("waitpid failed");

    ProgramResult result;
    result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    result.output = read_bytes(out_path);
    fs::remove_all(io_dir);
    return result;
}

}  // namespace

ProgramResult run_program(const fs::path& work_dir, const std::vector<std::string>& args,
                          const std::string& input_bytes) {
    return run(work_dir, args, input_bytes, 0);
}

ProgramResult run_program_piped(const fs::path& work_dir, const std::vector<std::string>& args,
                                const std::string& input_bytes, std::size_t chunk) {
    return run(work_dir, args, input_bytes, chunk == 0 ? 1 : chunk);
}

}  // namespace testing_support
