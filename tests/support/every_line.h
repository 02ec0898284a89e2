// Takes every line of a reader as a consumer of it does: lines that stand
// whole in the window where they stand, one at a time, and every other line
// or piece from next_piece().
#pragma once

#include <cstdint>

#include "text/text_input.h"

namespace testing_support {

// Calls on_line(text, line_number, in_place) for each line or piece, in
// order, until the reader has nothing more.
template <typename OnLine>
void take_every_line(text::TextInput& input, OnLine on_line) {
    for (;;) {
        text::LineWindow window = input.window();
        while (std::size_t length = window.line_at(window.begin)) {
            input.consume(length, 1);
            on_line(window.begin, input.line_number(), true);
            window.begin += length;
        }
        const char* piece = input.next_piece();
        if (piece == nullptr) return;
        on_line(piece, input.line_number(), false);
    }
}

}  // namespace testing_support
