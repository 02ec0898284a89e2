// The one-key menu: the status that each byte read, or the end of the
// input, gives.
#include "run/choice_prompt.h"

#include <gtest/gtest.h>

namespace {

TEST(ChoiceStatus, EveryByteMapsToItsClass) {
    EXPECT_EQ(run::choice_status(-1), 0) << "end of input";
    for (int byte = 0; byte <= 0xFF; ++byte) {
        int expected = 99;
        if (byte <= 0x20 || byte >= 0x80) expected = 0;
        if (byte >= '0' && byte <= '3') expected = byte - '0';
        EXPECT_EQ(run::choice_status(byte), expected) << "byte " << byte;
    }
}

// What a person types at a terminal or console, as a character: a full-width
// digit is its digit; any other character beyond ASCII counts as a byte of
// 0x80 or above would.
TEST(ChoiceStatus, TypedCharacters) {
    const std::pair<int, int> cases[] = {
        {-1, 0},      {'\n', 0},    {'2', 2},    {'x', 99},   {0xFF10, 0}, {0xFF11, 1}, {0xFF13, 3},
        {0xFF14, 99}, {0xFF19, 99}, {0xFF0F, 0}, {0xFF1A, 0}, {0x3042, 0}, {0xFFFD, 0}, {0x80, 0},
    };
    for (const auto& [character, status] : cases) {
        EXPECT_EQ(run::choice_status(run::typed_key(character)), status) << "U+" << std::hex << character;
    }
}

}  // namespace
