// Runs the built program as a separate process, the way a shell or a batch
// file would, and captures what it says.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct ProgramResult {
    int status = -1;
    std::string output;  // every byte written to standard output
    std::string errors;  // every byte written to standard error
    // For run_program_answering(): what had been written when the answer was given.
    std::string output_before_answer;
};

// The program under test: the MAIN_PROGRAM environment variable when set,
// else the one this build made.
std::string program_path();

// The name the program goes by in its help and reasons, as this build's
// program is started.
#ifdef _WIN32
inline constexpr char kProgramName[] = "main.exe";
#else
inline constexpr char kProgramName[] = "main";
#endif

#ifndef _WIN32
// The locale of every run unless a test sets its own: a reader of Japanese
// whose character set is Shift_JIS, so that standard error holds the bytes
// of the message table, as on Japanese Windows.
inline constexpr char kRunLocale[] = "ja_JP.SJIS";

// Sets LC_ALL for the runs to follow, and unsets the other locale variables
// (all of them for nullptr).
void set_run_locale(const char* lc_all);

// Limits the address space of the runs to follow to `bytes` (0: no limit),
// so that a run meets a system that refuses it memory.
void set_run_memory_limit(std::size_t bytes);
#endif

// Runs the program with `args` in the folder `work_dir`, standard input read
// from `input_bytes`. Standard input, output and error go through files kept
// outside `work_dir`, so that the folder holds only what the program made.
ProgramResult run_program(const std::filesystem::path& work_dir, const std::vector<std::string>& args,
                          const std::string& input_bytes = "");

// Runs the program with standard input and output on pipes, as a person at a
// console meets it: reads `shown_first` bytes of its output (fewer if it ends
// first) and only then writes `answer` and closes standard input. A program
// that waits for input before showing those bytes never gets an answer, and
// the test's time limit ends it.
ProgramResult run_program_answering(const std::filesystem::path& work_dir, const std::vector<std::string>& args,
                                    std::size_t shown_first, const std::string& answer);

// Runs the program with standard input a pipe fed `chunk` bytes at a time with
// a pause after each, so that its reads come back short and split lines, CR LF
// pairs and anything else at arbitrary places.
ProgramResult run_program_piped(const std::filesystem::path& work_dir, const std::vector<std::string>& args,
                                const std::string& input_bytes, std::size_t chunk);

#ifdef _WIN32
// As run_program(), with arguments in UTF-16 and no standard input: the
// program is started through the wide command line, as Explorer or a
// Unicode program starts it, so that the arguments may hold names that the
// ANSI code page cannot spell.
ProgramResult run_program_wide(const std::filesystem::path& work_dir, const std::vector<std::wstring>& args);
#endif

// Runs the program on `input` as the file "in" and checks everything it
// leaves (status, output, both files) against the reference model; with
// --by-person when `by_person`.
void expect_run(const std::string& input, const char* what, bool by_person = false);

// For the runners: the files that stand in for standard input (holding
// `input_bytes`), standard output and standard error, in a folder beside
// `work_dir`.
struct StreamFiles {
    std::filesystem::path folder, input, output, errors;
};
StreamFiles make_stream_files(const std::filesystem::path& work_dir, const std::string& input_bytes);

}  // namespace testing_support
