// The choice prompt: a one-key menu for batch files. Shows ">", reads one
// byte and turns it into an exit status: "0" to "3" give 0 to 3; controls,
// space, bytes 0x80 and above and the end of input give 0; anything else
// kNotAChoice. A Ctrl+C typed at a terminal or console gives the status of
// an interrupted program instead.
#pragma once

#include "platform/platform.h"

namespace run {

// The status for a key that is none of the choices: another digit, a letter,
// a sign.
inline constexpr int kNotAChoice = 99;

int run_choice_prompt(platform::File input, platform::File output);

// The status for one byte read (-1 for the end of input).
int choice_status(int byte);

// The byte that a character typed at a terminal or console counts as: a
// full-width digit as its ASCII digit.
int typed_key(int character);

}  // namespace run
