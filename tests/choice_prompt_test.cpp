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

}  // namespace
