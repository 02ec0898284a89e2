// Reading the input by the program's text rules, the same on every platform:
// - every CR byte is dropped, wherever it stands; a line feed ends a line;
// - a Ctrl-Z byte ends the data for good;
// - a line longer than kPieceLimit bytes (its line feed included, counted
//   after the CRs are dropped) comes in pieces of at most kPieceLimit bytes,
//   each treated as a line of its own; a last line without a line feed is
//   still a line.
//
// The file is read in large blocks into one fixed buffer. Lines are taken
// in one of two ways, which hand out the same lines:
// - where they stand: window() shows the whole lines of the block that are
//   not read yet, CRs and all (the record scanner reads past CRs, so it sees
//   the same text either way), and consume() takes lines from its start;
// - on the plain path: next_piece() copies the next line or piece byte by
//   byte by the rules above. A line that does not stand whole in the window,
//   or is longer than kPieceLimit, goes this way.
//
// A reader reads either the whole file from where it stands, or one segment
// of a regular file (whole lines from a cut to the next) with positioned
// reads, so that several readers can share one open file.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/platform.h"

namespace text {

inline constexpr std::size_t kPieceLimit = 1022;
inline constexpr std::size_t kBlockSize = std::size_t{128} * 1024;

// Zero bytes kept behind the text in the block and in the plain path's
// line, so that a reader may load several bytes at a time near the end of
// the text without leaving the buffer or meeting stale bytes.
inline constexpr std::size_t kTextPadding = 64;

// A segment's end when it reaches to the end of the file.
inline constexpr std::uint64_t kToTheEnd = UINT64_MAX;

// Told the count of bytes of each block read (a progress line counts them).
struct BlockCallback {
    void (*call)(void* context, std::uint64_t bytes) = nullptr;
    void* context = nullptr;
};

// What a reader is for.
struct ReadingTask {
    // The bytes from `begin` up to `end` (kToTheEnd: the end of the file),
    // `begin` being the start of a line, with positioned reads; else the
    // whole file from where it stands, with plain reads.
    bool segment = false;
    std::uint64_t begin = 0;
    std::uint64_t end = kToTheEnd;
    // Every line through the plain path: the window stays empty.
    bool plain_only = false;
    // Set by another thread when what this reader would read no longer
    // matters: it then reads no further block.
    const std::atomic<bool>* stop = nullptr;
    BlockCallback blocks_read;
};

inline ReadingTask whole_file() { return {}; }

inline ReadingTask segment_of_file(std::uint64_t begin, std::uint64_t end) {
    ReadingTask task;
    task.segment = true;
    task.begin = begin;
    task.end = end;
    return task;
}

// What the first bytes of the input say about its encoding.
enum class ByteOrderMark {
    none,
    utf8,   // EF BB BF: skipped, as no part of the first line
    utf16,  // FF FE or FE FF: left in place; such a file holds no records in this format
};

// Whole lines where they stand in the block, from the reading position on.
// At least kTextPadding readable bytes follow `end`, and no line feed stands
// between `end` and the first zero byte after it: a scan that runs past the
// window finds no line to take there. An empty window shows zero bytes
// only, never the text that next_piece() will take.
struct LineWindow {
    const char* begin = nullptr;
    const char* end = nullptr;

    // The length, line feed included, of the line at `at` (in the window),
    // when it stands whole in the window and is an ordinary line, no longer
    // than kPieceLimit; else 0, and that line goes to next_piece().
    std::size_t line_at(const char* at) const {
        std::size_t room = static_cast<std::size_t>(end - at);
        const void* line_feed = std::memchr(at, '\n', room < kPieceLimit ? room : kPieceLimit);
        return line_feed == nullptr ? 0 : static_cast<std::size_t>(static_cast<const char*>(line_feed) - at) + 1;
    }
};

class TextInput {
public:
    // Sets the reader to `task` on `file`; nothing is read yet.
    void start(platform::File file, const ReadingTask& task);

    // The one step at the start of reading the input, before the first
    // line: looks at the first bytes and skips a UTF-8 byte order mark.
    // Line numbers are not changed.
    ByteOrderMark skip_byte_order_mark();

    // The whole lines not taken yet that stand in the block; reads the next
    // block when none is left and the line that starts there is short
    // enough to be taken whole. Empty when the next line must be taken with
    // next_piece(): it is long, not read whole, or the reader is plain
    // only or in the middle of a line.
    LineWindow window() {
        if (taking_in_place() && begin_ < lines_end_) return {block_ + begin_, block_ + lines_end_};
        return window_after_refill();
    }

    // Takes `lines` whole lines at the start of the window, `bytes` bytes in
    // all, each at most kPieceLimit long.
    void consume(std::size_t bytes, std::int64_t lines) {
        begin_ += bytes;
        line_number_ += lines;
    }

    // The next line or piece of a line, copied by the rules above, or
    // nullptr when nothing is left to read. Its text ends at its line feed
    // or at a zero byte, whichever comes first. At least kTextPadding
    // readable bytes follow its end. The text stays valid until the next
    // call.
    const char* next_piece();

    // Lets a segment's reader go on past the segment's end, to the end of
    // the file.
    void read_on_to_the_end();

    // The line of the last line or piece taken, from 1 at the reader's start.
    std::int64_t line_number() const { return line_number_; }

    // Where in the file the next byte not taken yet stands (for a whole
    // file, counted from where it stood at the start).
    std::uint64_t position() const { return block_start_ + begin_; }
    // Of the last piece from next_piece(): whether a CR was dropped from it
    // that stood anywhere but right before its line's line feed (a CR
    // belongs to the piece of the byte after it); and whether it goes on a
    // line begun in a piece before it.
    bool piece_had_cr_inside() const { return piece_had_cr_inside_; }
    bool piece_goes_on_a_line() const { return piece_goes_on_a_line_; }
    // Whether the last piece was cut at kPieceLimit, its line going on in
    // the next piece.
    bool piece_is_cut() const { return inside_line_ && piece_cut_; }
    // Whether nothing left to take means the end of the data (the file's
    // end or a Ctrl-Z) rather than the end of the segment, a stop or an
    // error.
    bool data_ended() const { return !reached_segment_end_ && !stopped_ && !read_failed_; }
    bool read_failed() const { return read_failed_; }
    int read_error() const { return read_error_; }  // the system's code for the failed read

private:
    bool taking_in_place() const { return !plain_only_ && !inside_line_; }
    static LineWindow empty_window() {
        static constexpr char kNothing[kTextPadding] = {};
        return {kNothing, kNothing};
    }
    LineWindow window_after_refill();
    void refill();
    std::ptrdiff_t read_more(std::size_t at, std::size_t room);
    int next_byte();

    platform::File file_;
    bool positioned_ = false;  // positioned reads from next_offset_ up to segment_end_
    std::uint64_t next_offset_ = 0;
    std::uint64_t block_start_ = 0;  // where in the file block_[0] stands
    std::uint64_t segment_end_ = kToTheEnd;
    const std::atomic<bool>* stop_ = nullptr;
    BlockCallback blocks_read_;
    bool plain_only_ = false;

    // The bytes not taken yet are block_[begin_, data_end_); the whole lines
    // among them end at lines_end_ (at or before begin_ when none does).
    std::size_t begin_ = 0;
    std::size_t lines_end_ = 0;
    std::size_t data_end_ = 0;
    bool no_more_reads_ = false;        // the end of the file or segment, a Ctrl-Z, a read error or a stop
    bool reached_segment_end_ = false;  // the reads stopped at the segment's end, not at the file's
    bool stopped_ = false;              // the reads stopped at the stop flag
    bool read_failed_ = false;
    int read_error_ = 0;
    bool inside_line_ = false;  // the last piece stopped before its line feed
    bool piece_goes_on_a_line_ = false;
    bool piece_cut_ = false;
    bool piece_had_cr_inside_ = false;
    bool cr_dropped_ = false;  // next_byte() has just dropped a CR
    std::int64_t line_number_ = 0;
    // Not cleared when made: start() zeroes what is read before it is written.
    // cppcheck-suppress uninitMemberVarPrivate
    char line_[kPieceLimit + 1 + kTextPadding];
    // cppcheck-suppress uninitMemberVarPrivate
    char block_[kBlockSize + kTextPadding];
};

// Takes lines one at a time, as a reader of whole lines does: each line
// that stands whole in the window where it stands, every other line or
// piece from next_piece(). Calls on_line(text, line_number, in_place) for
// each, in order, until it returns true (that line taken) or nothing is
// left to read. True when on_line asked to stop.
template <typename OnLine>
bool take_lines(TextInput& input, OnLine on_line) {
    for (;;) {
        LineWindow window = input.window();
        while (std::size_t length = window.line_at(window.begin)) {
            input.consume(length, 1);
            if (on_line(window.begin, input.line_number(), true)) return true;
            window.begin += length;
        }
        const char* piece = input.next_piece();
        if (piece == nullptr) return false;
        if (on_line(piece, input.line_number(), false)) return true;
    }
}

// One byte from a console or other stream by the same rules (CRs dropped,
// Ctrl-Z ends the data), reading no further than that byte. -1 at the end of
// the data or on a read error.
int read_console_byte(platform::File file);

}  // namespace text
