// Reading the input by the program's text rules, the same on every platform:
// - every CR byte is dropped, wherever it stands; a line feed ends a line;
// - a Ctrl-Z byte ends the data for good;
// - a line longer than kPieceLimit bytes (its line feed included, counted
//   after the CRs are dropped) comes in pieces of at most kPieceLimit bytes,
//   each treated as a line of its own; a last line without a line feed is
//   still a line.
//
// The file is read in large blocks into one fixed buffer, and the line feeds
// of a block are listed a span at a time, 64 bytes to a step. On the fast
// path an ordinary line (its line feed within kPieceLimit bytes of its start)
// is handed out where it stands in the block, CRs and all: the record scanner
// reads past CRs, so it sees the same text either way. Every other line takes
// the plain path, which copies it byte by byte into `line` by the rules above.
// next_piece() takes whichever path the next line needs; a loop over many
// lines takes the fast path through a LineCursor and calls next_piece() when
// the cursor has nothing to hand out.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

namespace text {

struct ProgressLine;

inline constexpr std::size_t kPieceLimit = 1022;
inline constexpr std::size_t kBlockSize = std::size_t{128} * 1024;

// Bytes of block listed for line feeds at a time: a multiple of 64.
inline constexpr std::size_t kListSpan = 4096;

// Zero bytes kept behind the text in `block` and `line`, so that a reader
// may load several bytes at a time near the end of the text without leaving
// the buffer or meeting stale bytes.
inline constexpr std::size_t kTextPadding = 64;

struct TextInput {
    platform::File file;
    std::size_t begin = 0;  // the unread bytes are block[begin, end)
    std::size_t end = 0;
    bool no_more_reads = false;  // end of file, a Ctrl-Z or a read error was met
    bool read_failed = false;
    int read_error = 0;                // the system's code for the failed read
    std::uint64_t bytes_read = 0;      // from the file so far, Ctrl-Z and what follows it included
    ProgressLine* progress = nullptr;  // told bytes_read after each block read, when set
    bool plain_only = false;           // send every line through the plain path
    bool inside_line = false;          // the last piece stopped before its line feed
    std::int64_t line_number = 0;      // physical line of the last piece, from 1
    // The line feeds in block[begin, listed_to), as offsets into block, are
    // line_ends[next_end] to line_ends[end_count - 1], in order.
    std::size_t listed_to = 0;
    std::size_t next_end = 0;
    std::size_t end_count = 0;
    std::uint32_t line_ends[kListSpan + 64];
    char line[kPieceLimit + 1 + kTextPadding];
    char block[kBlockSize + kTextPadding];
};

void start_input(TextInput& in, platform::File file);

// What the first bytes of the input say about its encoding.
enum class ByteOrderMark {
    none,
    utf8,   // EF BB BF: skipped, as no part of the first line
    utf16,  // FF FE or FE FF: left in place; such a file holds no records in this format
};

// The one step at the start of reading, before the first line: looks at the
// first bytes and skips a UTF-8 byte order mark. Line numbers are not changed.
ByteOrderMark skip_byte_order_mark(TextInput& in);

// The fast path, for a loop that reads many lines in a row: a copy of the
// reader's place, which such a loop can keep in registers. It hands out the
// ordinary lines listed ahead in the block, in place, one after another.
struct LineCursor {
    const char* block;
    const std::uint32_t* next_end;  // the line feed of the next line
    const std::uint32_t* last_end;  // one past the last line feed listed
    std::size_t begin;              // where the next line starts in block
};

// A cursor at the reader's place; it hands out nothing on the plain path or
// in the middle of a line.
inline LineCursor start_lines(const TextInput& in) {
    const std::uint32_t* next = in.line_ends + in.next_end;
    const std::uint32_t* last = in.plain_only || in.inside_line ? next : in.line_ends + in.end_count;
    return {in.block, next, last, in.begin};
}

// The next ordinary line at the cursor, or nullptr when none is listed (the
// reader, through next_piece(), then takes the next step, whatever it is).
inline const char* next_line(LineCursor& lines) {
    if (lines.next_end == lines.last_end) return nullptr;
    std::size_t line_feed = *lines.next_end;
    if (line_feed - lines.begin >= kPieceLimit) return nullptr;
    const char* start = lines.block + lines.begin;
    ++lines.next_end;
    lines.begin = line_feed + 1;
    return start;
}

// Moves the reader to the cursor's place: the lines it handed out are read.
inline void finish_lines(TextInput& in, const LineCursor& lines) {
    std::size_t next_end = static_cast<std::size_t>(lines.next_end - in.line_ends);
    in.line_number += static_cast<std::int64_t>(next_end - in.next_end);
    in.next_end = next_end;
    in.begin = lines.begin;
}

// next_piece() for every line that is not an ordinary line already listed.
const char* next_piece_slow(TextInput& in);

// The next line or piece of a line, or nullptr when nothing is left to read.
// Its text ends at its line feed or at a zero byte, whichever comes first;
// on the fast path it may also hold CR bytes, which the reader of the text
// passes over. At least kTextPadding readable bytes follow its end. The text
// stays valid until the next call.
inline const char* next_piece(TextInput& in) {
    LineCursor lines = start_lines(in);
    if (const char* line = next_line(lines)) {
        finish_lines(in, lines);
        return line;
    }
    return next_piece_slow(in);
}

// One byte from a console or other stream by the same rules (CRs dropped,
// Ctrl-Z ends the data), reading no further than that byte. -1 at the end of
// the data or on a read error.
int read_console_byte(platform::File file);

}  // namespace text
