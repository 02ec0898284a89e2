// The reader: pieces and line numbers on both paths, line ends, CRs, Ctrl-Z,
// zero bytes, the piece limit, lines across blocks, byte order marks, read
// errors, and the single byte a menu reads.
#include "text/text_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/test_files.h"

namespace {

using testing_support::ScratchDir;

struct Piece {
    std::string text;  // as the scan sees it: CRs left out, up to the line feed or a zero byte
    std::int64_t line_number;
    bool operator==(const Piece&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Piece& p) {
    return os << "{\"" << p.text << "\", line " << p.line_number << "}";
}

std::string seen_text(const char* p) {
    std::string text;
    for (; *p != '\0'; ++p) {
        if (*p == '\r') continue;
        text += *p;
        if (*p == '\n') break;
    }
    return text;
}

std::vector<Piece> read_pieces(const std::string& bytes, bool plain_only, bool* read_failed = nullptr,
                               text::ByteOrderMark* mark = nullptr) {
    testing_support::InputFile file(bytes);
    auto input = std::make_unique<text::TextInput>();
    text::ReadingTask task = text::whole_file();
    task.plain_only = plain_only;
    input->start(file.file(), task);
    if (mark != nullptr) *mark = input->skip_byte_order_mark();
    std::vector<Piece> pieces;
    text::take_lines(*input, [&](const char* text, std::int64_t line_number, bool) {
        pieces.push_back({seen_text(text), line_number});
        return false;
    });
    if (read_failed != nullptr) *read_failed = input->read_failed();
    return pieces;
}

struct Case {
    const char* name;
    std::string bytes;
    std::vector<Piece> pieces;
};

std::vector<Case> piece_cases() {
    std::string x1022(1022, 'x');
    std::string x1021(1021, 'x');
    std::string with_crs;  // 1000 bytes of text and 200 CRs: one piece once the CRs are gone
    for (int i = 0; i < 200; ++i) with_crs += "xx\rxxx\r";
    return {
        {"empty file", "", {}},
        {"lines end in LF", "a\nb\n", {{"a\n", 1}, {"b\n", 2}}},
        {"lines end in CR LF, last without an end", "a\r\nb", {{"a\n", 1}, {"b", 2}}},
        {"CR alone ends no line", "a\rb\rc\n", {{"abc\n", 1}}},
        {"empty lines are lines", "\n\r\n\n", {{"\n", 1}, {"\n", 2}, {"\n", 3}}},
        {"Ctrl-Z ends the data mid-line", "1 *1\n2 \x1a *2\n3 *3\n", {{"1 *1\n", 1}, {"2 ", 2}}},
        {"Ctrl-Z first",
         "\x1a"
         "1 *1\n",
         {}},
        {"Ctrl-Z after a line end", "1 *1\n\x1a", {{"1 *1\n", 1}}},
        {"zero byte inside a line", std::string("1\0 *2\n3\n", 8), {{"1", 1}, {"3\n", 2}}},
        {"1021 bytes and the line feed make one piece", x1021 + "\ny\n", {{x1021 + "\n", 1}, {"y\n", 2}}},
        {"1022 bytes before the line feed: the line feed comes alone",
         x1022 + "\ny\n",
         {{x1022, 1}, {"\n", 1}, {"y\n", 2}}},
        {"a long last line in pieces", std::string(2500, 'x'), {{x1022, 1}, {x1022, 1}, {std::string(456, 'x'), 1}}},
        {"CRs do not count toward the piece", with_crs + "\nz\n", {{std::string(1000, 'x') + "\n", 1}, {"z\n", 2}}},
        {"a CR before a cut is dropped", x1022 + "\r\n", {{x1022, 1}, {"\n", 1}}},
    };
}

TEST(TextInput, PiecesAndLineNumbersOnBothPaths) {
    for (const Case& c : piece_cases()) {
        EXPECT_EQ(read_pieces(c.bytes, false), c.pieces) << c.name << " (fast path)";
        EXPECT_EQ(read_pieces(c.bytes, true), c.pieces) << c.name << " (plain path)";
    }
}

// Lines that straddle the end of one block read and the start of the next
// come out whole, and numbering runs on across blocks.
TEST(TextInput, LinesAcrossBlockBoundaries) {
    std::string bytes;
    std::vector<Piece> expected;
    for (int i = 1; bytes.size() < 3 * text::kBlockSize; ++i) {
        std::string line = std::to_string(i) + " *" + std::string(static_cast<std::size_t>(i % 37), ' ') + "7";
        bytes += line + (i % 2 == 0 ? "\r\n" : "\n");
        expected.push_back({line + "\n", i});
    }
    EXPECT_EQ(read_pieces(bytes, false), expected);
}

// The window shows whole lines only, where they stand; consume() takes them
// and counts them; a line cut by the end of a block comes whole in the next
// window, and the same lines come out as on the plain path.
TEST(TextInput, TheWindowHoldsWholeLinesAcrossBlocks) {
    std::string bytes;
    for (int i = 0; bytes.size() < 2 * text::kBlockSize + 500; ++i)
        bytes += std::to_string(i) + " *" + std::to_string(i % 97) + "\n";
    testing_support::InputFile file(bytes);
    auto input = std::make_unique<text::TextInput>();
    input->start(file.file(), text::whole_file());
    std::string taken;
    std::int64_t windows = 0;
    for (text::LineWindow window = input->window(); window.begin != window.end; window = input->window()) {
        ++windows;
        std::string shown(window.begin, window.end);
        ASSERT_EQ(shown.back(), '\n');
        // Taken in two steps: one line, then the rest.
        std::size_t first = window.line_at(window.begin);
        ASSERT_GT(first, 0U);
        input->consume(first, 1);
        std::int64_t rest_lines = std::count(shown.begin() + static_cast<std::ptrdiff_t>(first), shown.end(), '\n');
        input->consume(shown.size() - first, rest_lines);
        taken += shown;
    }
    EXPECT_EQ(taken, bytes);
    EXPECT_GE(windows, 3);
    EXPECT_EQ(input->line_number(), std::count(bytes.begin(), bytes.end(), '\n'));
    EXPECT_EQ(input->next_piece(), nullptr);
    EXPECT_TRUE(input->data_ended());
}

// A segment's reader stops at the segment's end, even in the middle of a
// line, which is not the end of the data; asked to, it reads on to the end
// of the file, and the line goes on.
TEST(TextInput, ASegmentsEndInTheMiddleOfALine) {
    const std::string bytes = "skipped\n1 *1\n2 *2\nlong line\n3 *3\n";
    testing_support::InputFile file(bytes);
    for (bool plain_only : {false, true}) {
        auto input = std::make_unique<text::TextInput>();
        text::ReadingTask task = text::segment_of_file(8, 22);  // "1 *1\n2 *2\nlong"
        task.plain_only = plain_only;
        input->start(file.file(), task);
        std::vector<Piece> pieces;
        auto take = [&](const char* text, std::int64_t line_number, bool) {
            pieces.push_back({seen_text(text), line_number});
            return false;
        };
        text::take_lines(*input, take);
        EXPECT_EQ(pieces, (std::vector<Piece>{{"1 *1\n", 1}, {"2 *2\n", 2}, {"long", 3}})) << plain_only;
        EXPECT_FALSE(input->data_ended());
        input->read_on_to_the_end();
        pieces.clear();
        text::take_lines(*input, take);
        EXPECT_EQ(pieces, (std::vector<Piece>{{" line\n", 3}, {"3 *3\n", 4}})) << plain_only;
        EXPECT_TRUE(input->data_ended());
    }
}

// A reader whose stop is set reads no further block, and what it has not
// read is not the end of the data.
TEST(TextInput, AStopEndsTheReadsAtTheNextBlock) {
    std::string bytes;
    while (bytes.size() < 3 * text::kBlockSize) bytes += "12 *34\n";
    testing_support::InputFile file(bytes);
    std::atomic<bool> stop{false};
    auto input = std::make_unique<text::TextInput>();
    text::ReadingTask task = text::segment_of_file(0, text::kToTheEnd);
    task.stop = &stop;
    input->start(file.file(), task);
    std::int64_t lines = 0;
    text::take_lines(*input, [&](const char*, std::int64_t, bool) {
        ++lines;
        stop.store(true);
        return false;
    });
    EXPECT_GT(lines, 0);
    // The lines of the first block, and the piece of a line where it ends.
    EXPECT_LE(static_cast<std::size_t>(lines), text::kBlockSize / 7 + 1);
    EXPECT_FALSE(input->data_ended());
    EXPECT_FALSE(input->read_failed());
}

TEST(TextInput, ByteOrderMarks) {
    struct MarkCase {
        const char* name;
        std::string bytes;
        text::ByteOrderMark mark;
        std::vector<Piece> pieces;
    };
    const std::string utf16_le(
        "\xFF\xFE"
        "1\0 \0*\0"
        "1\0\n\0",
        12);
    const MarkCase cases[] = {
        {"UTF-8: skipped, the line numbers as they were",
         "\xEF\xBB\xBF"
         "1 *1\r\nx\n",
         text::ByteOrderMark::utf8,
         {{"1 *1\n", 1}, {"x\n", 2}}},
        {"UTF-8, nothing after it", "\xEF\xBB\xBF", text::ByteOrderMark::utf8, {}},
        {"UTF-8 before an empty line", "\xEF\xBB\xBF\n2 *2\n", text::ByteOrderMark::utf8, {{"\n", 1}, {"2 *2\n", 2}}},
        {"two bytes of it only",
         "\xEF\xBB"
         "1\n",
         text::ByteOrderMark::none,
         {{"\xEF\xBB"
           "1\n",
           1}}},
        {"not at the start", "1 *1\n\xEF\xBB\xBF", text::ByteOrderMark::none, {{"1 *1\n", 1}, {"\xEF\xBB\xBF", 2}}},
        {"after a Ctrl-Z", "\x1a\xEF\xBB\xBF", text::ByteOrderMark::none, {}},
        {"UTF-16, little end first: left in place",
         utf16_le,
         text::ByteOrderMark::utf16,
         {{"\xFF\xFE"
           "1",
           1},
          {"", 2}}},
        {"UTF-16, big end first", "\xFE\xFF", text::ByteOrderMark::utf16, {{"\xFE\xFF", 1}}},
        {"no mark", "1 *1\n", text::ByteOrderMark::none, {{"1 *1\n", 1}}},
    };
    for (const MarkCase& c : cases) {
        for (bool plain_only : {false, true}) {
            text::ByteOrderMark mark = text::ByteOrderMark::none;
            EXPECT_EQ(read_pieces(c.bytes, plain_only, nullptr, &mark), c.pieces) << c.name;
            EXPECT_EQ(mark, c.mark) << c.name;
        }
    }
}

TEST(TextInput, ReadErrorIsNotTheEndOfTheFile) {
#ifdef _WIN32
    GTEST_SKIP() << "no file here opens and then fails to read";
#else
    // A process's own memory opens as a file, and reading it at address 0,
    // which is never mapped, fails.
    platform::File file;
    ASSERT_TRUE(platform::open_input({"/proc/self/mem"}, &file));
    auto input = std::make_unique<text::TextInput>();
    input->start(file, text::whole_file());
    EXPECT_EQ(input->window().begin, input->window().end);
    EXPECT_EQ(input->next_piece(), nullptr);
    EXPECT_TRUE(input->read_failed());
    EXPECT_FALSE(input->data_ended());
    EXPECT_NE(input->read_error(), 0);
    platform::close_file(file);
#endif
}

// On every system, so that no output is emptied for an input that cannot be read.
TEST(TextInput, AFolderIsRefusedWhenOpened) {
    ScratchDir dir;
    platform::File file;
    EXPECT_FALSE(platform::open_input({dir.path().string().c_str()}, &file));
    EXPECT_NE(platform::last_error(), 0);
}

TEST(TextInput, EndOfFileIsNoReadError) {
    bool failed = true;
    read_pieces("1 *1\n", false, &failed);
    EXPECT_FALSE(failed);
}

TEST(ReadConsoleByte, DropsCrAndStopsAtCtrlZ) {
    const std::pair<std::string, int> cases[] = {
        {"", -1},
        {"3\n", '3'},
        {"\r\r5", '5'},
        {"\r\n", '\n'},
        {"\x1a"
         "3",
         -1},
        {"\x82\xa0", 0x82},
    };
    for (const auto& [bytes, expected] : cases) {
        testing_support::InputFile file(bytes);
        EXPECT_EQ(text::read_console_byte(file.file()), expected) << bytes;
    }
}

}  // namespace
