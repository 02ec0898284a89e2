// What the program runners do differently on each system: starting the
// program with its standard streams, waiting for its status, and the files
// and pipes it inherits. The steps of a run are the same everywhere
// (run_program.cpp); only these differ (run_program_posix.cpp,
// run_program_win32.cpp).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/run_program.h"

namespace testing_support::os {

// A started program, until its status is taken.
struct Process {
    std::intptr_t handle = -1;
};

// Starts the program in `work_dir` with `in`, `out` and `err` (from
// open_stream_file() or a pipe's program end) as its standard input, output
// and error.
Process start(const std::filesystem::path& work_dir, const std::vector<std::string>& args, platform::File in,
              platform::File out, platform::File err);

// Waits for the program's end and gives its exit status.
int exit_status(Process process);

// A file the program inherits as a standard stream: read from, or created
// empty and written to.
platform::File open_stream_file(const std::filesystem::path& path, bool for_writing);

// A pipe between the test and the program: the program inherits its end,
// not the test's own.
struct Pipe {
    platform::File program_end;
    platform::File own_end;
};
Pipe make_pipe(bool program_reads);

// Runs the program with standard input and output on files, as
// run_program() does, with `start` starting it on the three streams.
using Starter = std::function<Process(platform::File in, platform::File out, platform::File err)>;
ProgramResult run_on_files(const std::filesystem::path& work_dir, const std::string& input_bytes, const Starter& start);

}  // namespace testing_support::os
