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

int typed_key(int character) {
    // A digit typed with the input method on is the digit meant.
    if (character >= 0xFF10 && character <= 0xFF19) return '0' + (character - 0xFF10);
    // Any other character beyond ASCII counts as its first byte would, which
    // is 0x80 or above.
    return character < 0x80 ? character : 0x80;
}

int run_choice_prompt(platform::File input, platform::File output) {
    // Written straight away, so that the prompt shows before the wait.
    platform::write_all(output, text::kPrompt, sizeof text::kPrompt - 1);
    // A person's key is read as a character, and the rest of the typed line
    // must not reach the shell as a command; a pipe is read a byte at a time
    // and keeps its later bytes for the later menus of a batch file.
    int typed = platform::read_typed_character(input);
    // A Ctrl+C is no key: its status must never read as a choice (0 is "quit").
    if (typed == platform::kInterrupted) return platform::interrupted_status();
    if (typed != platform::kNotTyped) return choice_status(typed_key(typed));
    return choice_status(text::read_console_byte(input));
}

}  // namespace run
