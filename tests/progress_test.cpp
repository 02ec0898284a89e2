// The progress line, driven by a clock the test sets: when it shows, what it
// says, how a shorter line covers a longer one, and how it goes away.
#include "text/progress.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/expected_text.h"
#include "support/memory_sink.h"
#include "text/messages.h"

namespace {

constexpr std::uint64_t kStart = 50000;  // the clock's reading when the run starts
constexpr std::uint64_t kTotal = 200000000;

// What the steps write to a terminal of the given form.
std::string shown(text::Form form, const std::function<void(text::ProgressLine&)>& steps) {
    testing_support::MemorySink screen;
    text::ProgressLine line;
    text::start_progress(line, {screen.file(), form, true}, kTotal, kStart);
    steps(line);
    return screen.bytes();
}

TEST(Progress, NothingInTheFirstSecond) {
    EXPECT_EQ(shown(text::Form::utf8,
                    [](text::ProgressLine& line) {
                        text::update_progress(line, 150000000, kStart + 10);
                        text::update_progress(line, 190000000, kStart + text::kProgressDelayMs - 1);
                        text::clear_progress(line);
                    }),
              "");
}

TEST(Progress, ShowsPercentMegabytesAndRateThenGoesAway) {
    const std::string first = "\r読み込み中 50% (100 MB, 100 MB/s)";   // 33 columns
    const std::string grown = "\r読み込み中 100% (250 MB, 208 MB/s)";  // 34 columns
    const std::string shorter = "\r読み込み中 0% (1 MB, 0 MB/s)";      // 28 columns
    EXPECT_EQ(shown(text::Form::utf8,
                    [](text::ProgressLine& line) {
                        text::update_progress(line, 100000000, kStart + 1000);
                        // Not again so soon.
                        text::update_progress(line, 120000000, kStart + 1000 + text::kProgressIntervalMs - 1);
                        // A file that grew while it was read.
                        text::update_progress(line, 250000000, kStart + 1200);
                        text::update_progress(line, 1200000, kStart + 1400);
                        text::clear_progress(line);
                        text::clear_progress(line);
                    }),
              first + grown + shorter + std::string(34 - 28, ' ') + "\r" + std::string(34, ' ') + "\r");
}

// Any other terminal gets the Shift_JIS bytes, two columns to a double-byte
// character, and no line end.
TEST(Progress, ShiftJisTerminal) {
    std::string line = "\r";
    line += testing_support::filled(text::kProgress.shift_jis, {"25", "50", "50"});
    EXPECT_EQ(shown(text::Form::shift_jis,
                    [](text::ProgressLine& progress) {
                        text::update_progress(progress, 50000000, kStart + 1000);
                        text::clear_progress(progress);
                    }),
              line + "\r" + std::string(line.size() - 1, ' ') + "\r");
}

}  // namespace
