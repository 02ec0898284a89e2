#include "support/run_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <thread>

#include "support/expected_text.h"
#include "support/large_text.h"
#include "support/run_program_os.h"
#include "support/test_files.h"

namespace testing_support {

namespace fs = std::filesystem;

namespace {

// A file or pipe end closed when it goes out of scope, unless closed before.
struct OwnedFile {
    platform::File file;
    OwnedFile() = default;
    explicit OwnedFile(platform::File f) : file(f) {}
    OwnedFile(const OwnedFile&) = delete;
    OwnedFile& operator=(const OwnedFile&) = delete;
    ~OwnedFile() { close(); }
    void close() {
        if (file.handle != platform::File{}.handle) platform::close_file(file);
        file = {};
    }
};

// Reads up to `limit` more bytes into `bytes`, fewer at the end of the data.
void read_into(platform::File from, std::string& bytes, std::size_t limit) {
    char buffer[4096];
    while (limit > 0) {
        std::ptrdiff_t n = platform::read_some(from, buffer, limit < sizeof buffer ? limit : sizeof buffer);
        if (n <= 0) return;
        bytes.append(buffer, static_cast<std::size_t>(n));
        limit -= static_cast<std::size_t>(n);
    }
}

// A started program with pipes on its standard input and output, and its
// standard error in a file.
struct PipedProgram {
    os::Process process;
    OwnedFile to_program;    // its standard input, written here
    OwnedFile from_program;  // its standard output, read here
    StreamFiles files;
};

void start_piped(PipedProgram& program, const fs::path& work_dir, const std::vector<std::string>& args) {
    os::Pipe input = os::make_pipe(true);
    os::Pipe output = os::make_pipe(false);
    program.to_program.file = input.own_end;
    program.from_program.file = output.own_end;
    OwnedFile program_in{input.program_end};
    OwnedFile program_out{output.program_end};
    program.files = make_stream_files(work_dir, "");
    OwnedFile err{os::open_stream_file(program.files.errors, true)};
    program.process = os::start(work_dir, args, program_in.file, program_out.file, err.file);
    // Only the program holds its ends now: its exit ends the output.
}

// Closes its input, reads the rest of its output and waits for its end.
ProgramResult finish_piped(PipedProgram& program, ProgramResult result) {
    program.to_program.close();
    read_into(program.from_program.file, result.output, static_cast<std::size_t>(-1));
    program.from_program.close();
    result.status = os::exit_status(program.process);
    result.errors = read_bytes(program.files.errors);
    fs::remove_all(program.files.folder);
    return result;
}

}  // namespace

// Under Wine the build's path of main.exe, a host path such as
// /home/x/build/main.exe, is read on the current drive, Z:, the host's root.
std::string program_path() {
    const char* chosen = std::getenv("MAIN_PROGRAM");
    return chosen != nullptr && *chosen != '\0' ? chosen : MAIN_PROGRAM;
}

StreamFiles make_stream_files(const fs::path& work_dir, const std::string& input_bytes) {
    StreamFiles files;
    files.folder = work_dir.parent_path() / (work_dir.filename().string() + ".io");
    fs::create_directories(files.folder);
    files.input = files.folder / "stdin";
    files.output = files.folder / "stdout";
    files.errors = files.folder / "stderr";
    write_bytes(files.input, input_bytes);
    return files;
}

ProgramResult os::run_on_files(const fs::path& work_dir, const std::string& input_bytes, const Starter& start) {
    StreamFiles files = make_stream_files(work_dir, input_bytes);
    ProgramResult result;
    {
        OwnedFile in{open_stream_file(files.input, false)};
        OwnedFile out{open_stream_file(files.output, true)};
        OwnedFile err{open_stream_file(files.errors, true)};
        Process process = start(in.file, out.file, err.file);
        result.status = exit_status(process);
    }
    result.output = read_bytes(files.output);
    result.errors = read_bytes(files.errors);
    fs::remove_all(files.folder);
    return result;
}

ProgramResult run_program(const fs::path& work_dir, const std::vector<std::string>& args,
                          const std::string& input_bytes) {
    return os::run_on_files(work_dir, input_bytes, [&](platform::File in, platform::File out, platform::File err) {
        return os::start(work_dir, args, in, out, err);
    });
}

ProgramResult run_program_answering(const fs::path& work_dir, const std::vector<std::string>& args,
                                    std::size_t shown_first, const std::string& answer) {
    PipedProgram program;
    start_piped(program, work_dir, args);
    ProgramResult result;
    read_into(program.from_program.file, result.output, shown_first);
    result.output_before_answer = result.output;
    // A program that has already gone leaves the pipe broken; its status tells.
    if (!answer.empty()) (void)platform::write_all(program.to_program.file, answer.data(), answer.size());
    return finish_piped(program, result);
}

ProgramResult run_program_piped(const fs::path& work_dir, const std::vector<std::string>& args,
                                const std::string& input_bytes, std::size_t chunk) {
    PipedProgram program;
    start_piped(program, work_dir, args);
    if (chunk == 0) chunk = 1;
    for (std::size_t at = 0; at < input_bytes.size(); at += chunk) {
        std::size_t n = std::min(chunk, input_bytes.size() - at);
        if (!platform::write_all(program.to_program.file, input_bytes.data() + at, n)) break;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return finish_piped(program, ProgramResult{});
}

void expect_run(const std::string& input, const char* what, bool by_person) {
    SCOPED_TRACE(what);
    ScratchDir dir;
    write_bytes(dir / "in", input);
    ProgramResult result = run_program(dir.path(), by_person ? std::vector<std::string>{"--by-person", "in", "z", "r"}
                                                             : std::vector<std::string>{"in", "z", "r"});
    ExpectedRun want = expected_run(input, "in", false, by_person);
    EXPECT_EQ(result.status, want.status);
    EXPECT_EQ(first_difference(want.output, result.output), "");
    EXPECT_EQ(first_difference(want.errors, result.errors), "");
    std::map<std::string, std::string> files = {{"in", input}};
    if (want.outputs_written) files.insert({{"z", want.zero_list}, {"r", want.report}});
    EXPECT_EQ(files_difference(files, snapshot(dir.path())), "");
}

}  // namespace testing_support
