#include "run/choice_prompt.h"

#include <cstdint>

#include "text/messages.h"
#include "text/text_input.h"

namespace run {

int choice_status(int byte) {
    // The byte counts as a signed 8-bit value: 0x80 and above are negative.
    auto c = static_cast<std::int8_t>(byte);
    if (c <= ' ') c = '0';
    auto d = static_cast<std::int8_t>(c - '0');
    return d < 0 || d > 3 ? kNotAChoice : d;
}

int run_choice_prompt(platform::File input, platform::File output) {
    // Written straight away, so that the prompt shows before the wait.
    platform::write_all(output, text::kPrompt, sizeof text::kPrompt - 1);
    int byte = text::read_console_byte(input);
    // At a terminal the rest of the typed line must not reach the shell as a
    // command; a pipe keeps its later bytes for the later menus of a batch file.
    if (byte >= 0 && byte != '\n') platform::discard_typed_line(input);
    return choice_status(byte);
}

}  // namespace run
