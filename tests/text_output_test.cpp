// The buffered writer of the program's files: the bytes it hands on, its
// formats, text longer than its buffer, and a write that fails.
#include "text/text_output.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#endif

#include <memory>
#include <string>

#include "support/memory_sink.h"

namespace {

using testing_support::written;

TEST(TextOutput, LineFeedsBecomeCrLfAndNothingElseChanges) {
    // The count 9 covers the whole input. Each line feed gains a carriage return even when one
    // already precedes it, so "\r\n" comes out as "\r\r\n".
    EXPECT_EQ(written([](text::TextOutput& out) { text::write_text(out, "a\nb\r\n\x1a\x82\\\n", 9); }),
              std::string("a\r\nb\r\r\n\x1a\x82\\\r\n"));
}

TEST(TextOutput, FormatTakesArgumentsInTurn) {
    EXPECT_EQ(written([](text::TextOutput& out) {
                  // The three arguments go to %s, %ld and %d; "% " and "%x" are copied as they
                  // stand and take none. The smallest 64-bit value is built by subtraction because
                  // 9223372036854775808 does not fit a long long.
                  text::write_format(out, "%s:%ld [%d] 100% %x\n",
                                     {"in put.txt", std::int64_t{-9223372036854775807LL - 1}, 0});
              }),
              "in put.txt:-9223372036854775808 [0] 100% %x\r\n");
}

TEST(TextOutput, TextLongerThanTheBufferArrivesWhole) {
    static const std::string big(3 * text::kOutputBufferSize + 7, 'q');
    std::string bytes = written([](text::TextOutput& out) {
        // Puts bytes ahead of the long text, so that it does not start at the beginning of an
        // empty buffer.
        text::write_text(out, "x\n", 2);
        text::write_format(out, "<%s>\n", {big.c_str()});
    });
    EXPECT_EQ(bytes, "x\r\n<" + big + ">\r\n");
}

#ifndef _WIN32
TEST(TextOutput, FailedWriteIsReportedByFlush) {
    // On Linux this device opens normally but fails every write with ENOSPC.
    platform::File file{open("/dev/full", O_WRONLY | O_CLOEXEC)};
    ASSERT_GE(file.handle, 0);
    auto out = std::make_unique<text::TextOutput>();
    text::start_output(*out, file);
    text::write_text(*out, "x\n", 2);
    EXPECT_FALSE(text::flush_output(*out));
    EXPECT_FALSE(text::flush_output(*out)) << "a failure stays reported";
    platform::close_file(file);
}
#endif

}  // namespace
