// Runs the built program as a separate process, the way a shell or a batch
// file would, and captures what it says.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct ProgramResult {
    int status = -1;
    std::string output;  // every byte written to standard output
};

// The program under test: the MAIN_PROGRAM environment variable when set,
// else the one this build made.
std::string program_path();

// Runs the program with `args` in the folder `work_dir`, standard input read
// from `input_bytes`. Standard input and output go through files kept outside
// `work_dir`, so that the folder holds only what the program made.
ProgramResult run_program(const std::filesystem::path& work_dir, const std::vector<std::string>& args,
                          const std::string& input_bytes = "");

#ifndef _WIN32
// The same, with standard input a pipe fed `chunk` bytes at a time with a
// pause after each, so that the program's reads come back short and split
// lines, CR LF pairs and anything else at arbitrary places.
ProgramResult run_program_piped(const std::filesystem::path& work_dir, const std::vector<std::string>& args,
                                const std::string& input_bytes, std::size_t chunk);
#endif

}  // namespace testing_support
