#include "support/run_program.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include "support/test_files.h"

namespace testing_support {

namespace fs = std::filesystem;

namespace {

// Starts the program in `work_dir` with `in`, `out` and `err` as its standard
// input, output and error.
pid_t start_program(const fs::path& work_dir, const std::vector<std::string>& args, int in, int out, int err) {
    std::string program = fs::absolute(program_path()).string();
    std::vector<char*> argv;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);

    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        if (dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || chdir(work_dir.c_str()) != 0) _exit(127);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

int exit_status(pid_t pid) {
    int wait_status = 0;
    if (waitpid(pid, &wait_status, 0) != pid) throw std::runtime_error("waitpid failed");
    return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
}

// Reads up to `limit` more bytes into `bytes`, fewer at the end of the data.
void read_into(int fd, std::string& bytes, std::size_t limit) {
    char buffer[4096];
    while (limit > 0) {
        ssize_t n = read(fd, buffer, limit < sizeof buffer ? limit : sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes.append(buffer, static_cast<std::size_t>(n));
        limit -= static_cast<std::size_t>(n);
    }
}

}  // namespace

ProgramResult run_program(const fs::path& work_dir, const std::vector<std::string>& args,
                          const std::string& input_bytes) {
    StreamFiles files = make_stream_files(work_dir, input_bytes);

    int in = open(files.input.c_str(), O_RDONLY | O_CLOEXEC);
    int out = open(files.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    int err = open(files.errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (in < 0 || out < 0 || err < 0) throw std::runtime_error("cannot open the standard stream files");
    pid_t pid = start_program(work_dir, args, in, out, err);
    close(in);
    close(out);
    close(err);

    ProgramResult result;
    result.status = exit_status(pid);
    result.output = read_bytes(files.output);
    result.errors = read_bytes(files.errors);
    fs::remove_all(files.folder);
    return result;
}

namespace {

// A started program with pipes on its standard input and output, and its
// standard error in a file.
struct PipedProgram {
    pid_t pid;
    int to_program;    // its standard input, written here
    int from_program;  // its standard output, read here
    StreamFiles files;
};

PipedProgram start_piped(const fs::path& work_dir, const std::vector<std::string>& args) {
    // Input for a program that has already gone must not end the test.
    (void)std::signal(SIGPIPE, SIG_IGN);
    int to_program[2];
    int from_program[2];
    if (pipe2(to_program, O_CLOEXEC) != 0 || pipe2(from_program, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    StreamFiles files = make_stream_files(work_dir, "");
    int err = open(files.errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (err < 0) throw std::runtime_error("cannot open the standard error file");
    pid_t pid = start_program(work_dir, args, to_program[0], from_program[1], err);
    close(to_program[0]);
    close(from_program[1]);
    close(err);
    return {pid, to_program[1], from_program[0], files};
}

// Closes its input, reads the rest of its output and waits for its end.
ProgramResult finish_piped(PipedProgram& program, ProgramResult result) {
    close(program.to_program);
    read_into(program.from_program, result.output, static_cast<std::size_t>(-1));
    close(program.from_program);
    result.status = exit_status(program.pid);
    result.errors = read_bytes(program.files.errors);
    fs::remove_all(program.files.folder);
    return result;
}

}  // namespace

ProgramResult run_program_answering(const fs::path& work_dir, const std::vector<std::string>& args,
                                    std::size_t shown_first, const std::string& answer) {
    PipedProgram program = start_piped(work_dir, args);
    ProgramResult result;
    read_into(program.from_program, result.output, shown_first);
    result.output_before_answer = result.output;
    if (!answer.empty() && write(program.to_program, answer.data(), answer.size()) < 0 && errno != EPIPE) {
        throw std::runtime_error("cannot write the answer");
    }
    return finish_piped(program, result);
}

ProgramResult run_program_piped(const fs::path& work_dir, const std::vector<std::string>& args,
                                const std::string& input_bytes, std::size_t chunk) {
    PipedProgram program = start_piped(work_dir, args);
    if (chunk == 0) chunk = 1;
    for (std::size_t at = 0; at < input_bytes.size(); at += chunk) {
        std::size_t n = std::min(chunk, input_bytes.size() - at);
        if (write(program.to_program, input_bytes.data() + at, n) != static_cast<ssize_t>(n)) break;
        usleep(200);
    }
    return finish_piped(program, ProgramResult{});
}

}  // namespace testing_support
