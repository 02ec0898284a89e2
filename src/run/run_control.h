// Run control: the whole run, from the command line to the exit status.
#pragma once

namespace run {

// The mode digit of the 4th argument; both accepted values give the same run.
using RunMode = unsigned char;

// Exit statuses.
inline constexpr int kDone = 0;
inline constexpr int kFileFailed = 1;
inline constexpr int kWrongArguments = 2;

// Runs the program on its argument vector and returns the exit status.
int run_main(int argc, char** argv);

}  // namespace run
