// Run control: the whole run, from the command line to the exit status.
#pragma once

namespace run {

// The 4th argument's first byte as a digit; 0 and 1 are the accepted modes,
// and both give the same run.
using RunMode = unsigned char;

// Exit statuses. The one-key menu ends with its own (see choice_prompt.h).
inline constexpr int kDone = 0;
inline constexpr int kFileFailed = 1;
inline constexpr int kWrongArguments = 2;
// With --strict: a line other than a blank one stands after the records.
inline constexpr int kRecordsEndedEarly = 3;

// Runs the program on its argument vector and returns the exit status.
int run_main(int argc, char** argv);

}  // namespace run
