// The zero list's lines: the digits of every kind of person number, written
// as the message table's format writes them, across many full buffers.
#include "tally/zero_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "support/large_text.h"
#include "support/memory_sink.h"
#include "text/messages.h"
#include "text/text_output.h"

namespace {

// A zero list fills its buffer and goes on in the file; the lines are those
// of the message table's format.
TEST(ZeroList, LinesAsTheFormatWritesThemAcrossFullBuffers) {
    const std::int32_t people[] = {
        0,         7,          -7,        10,        -10,        99,         100,       999,       1000,     9999,
        10000,     99999,      100000,    999999,    1000000,    9999999,    10000000,  12345678,  99999999, 100000000,
        -99999999, -100000000, 102030405, 999999999, 1000000000, 2000000001, INT32_MAX, INT32_MIN, -1};
    const int rounds = 5000;
    testing_support::MemorySink file;
    text::OutputFile output{file.file()};
    auto zero_list = std::make_unique<tally::ZeroList>();
    tally::start_zero_list(*zero_list, output);
    for (int round = 0; round < rounds; ++round) {
        for (std::int32_t person : people) tally::add_zero_line(*zero_list, person);
    }
    EXPECT_TRUE(tally::flush_zero_list(*zero_list));
    const std::string expected = testing_support::written([&](text::TextOutput& out) {
        for (int round = 0; round < rounds; ++round) {
            for (std::int32_t person : people) text::write_format(out, text::kZeroListLine, {person});
        }
    });
    EXPECT_GT(file.bytes().size(), 4 * tally::kZeroListBuffer);
    EXPECT_EQ(testing_support::first_difference(expected, file.bytes()), "");
}

}  // namespace
