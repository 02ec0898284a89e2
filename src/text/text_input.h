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
//
// A reader reads either the whole file from where it stands, or one segment
// of a regular file (whole lines from a cut to the next) with positioned
// reads, so that several readers can share one open file.
#pragma once

#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/platform.h"
#include "text/word_bits.h"

namespace text {

struct ReadProgress;  // text/progress.h

inline constexpr std::size_t kPieceLimit = 1022;
inline constexpr std::size_t kBlockSize = std::size_t{128} * 1024;

// Bytes of block listed for line feeds at a time, at most: a multiple of 64.
// The first listing after a read covers 64 bytes, each next one twice as
// many: where the lines are taken in place, only a line or two around each
// read needs the listing.
inline constexpr std::size_t kListSpan = 4096;
inline constexpr std::size_t kFirstListSpan = 64;

// Zero bytes kept behind the text in `block` and `line`, so that a reader
// may load several bytes at a time near the end of the text without leaving
// the buffer or meeting stale bytes.
inline constexpr std::size_t kTextPadding = 64;

// A segment's end when it reaches to the end of the file.
inline constexpr std::uint64_t kToTheEnd = UINT64_MAX;

struct TextInput {
    platform::File file;
    // Positioned reads from `next_offset` up to `segment_end`; otherwise
    // plain reads from wherever the file stands.
    bool positioned = false;
    std::uint64_t next_offset = 0;
    std::uint64_t segment_end = kToTheEnd;
    // Set by another thread when what this reader would read no longer
    // matters: it then reads no further block.
    const std::atomic<bool>* stop = nullptr;

    std::size_t begin = 0;  // the unread bytes are block[begin, data_end)
    std::size_t data_end = 0;
    bool no_more_reads = false;        // the end of the file or segment, a Ctrl-Z, a read error or a stop
    bool reached_segment_end = false;  // the reads stopped at the segment's end, not at the file's
    bool read_failed = false;
    int read_error = 0;                // the system's code for the failed read
    ReadProgress* progress = nullptr;  // told of each block read, when set
    bool plain_only = false;           // send every line through the plain path
    bool inside_line = false;          // the last piece stopped before its line feed
    std::int64_t line_number = 0;      // line of the last piece, from 1 at the reader's start
    // The line feeds in block[begin, listed_until), as offsets into block, are
    // line_feeds[next_line_feed] to line_feeds[line_feeds_listed - 1], in order.
    std::size_t listed_until = 0;
    std::size_t next_line_feed = 0;
    std::size_t line_feeds_listed = 0;
    std::size_t list_span = kFirstListSpan;  // what the next listing covers
    std::uint32_t line_feeds[kListSpan + 64];
    char line[kPieceLimit + 1 + kTextPadding];
    char block[kBlockSize + kTextPadding];
};

// A reader of the whole file, from where it stands.
void start_input(TextInput& in, platform::File file);

// A reader of the bytes from `begin` up to `end` (kToTheEnd: to the end of
// the file), which must be the start of a line.
void start_segment(TextInput& in, platform::File file, std::uint64_t begin, std::uint64_t end);

// What the first bytes of the input say about its encoding.
enum class ByteOrderMark {
    none,
    utf8,   // EF BB BF: skipped, as no part of the first line
    utf16,  // FF FE or FE FF: left in place; such a file holds no records in this format
};

// The one step at the start of reading the input, before the first line:
// looks at the first bytes and skips a UTF-8 byte order mark. Line numbers
// are not changed.
ByteOrderMark skip_byte_order_mark(TextInput& in);

// The next listed line where it stands, if it is an ordinary one: its start,
// or nullptr when none is listed or the next is too long.
inline const char* take_listed_line(TextInput& in) {
    if (in.next_line_feed < in.line_feeds_listed) {
        std::size_t line_feed = in.line_feeds[in.next_line_feed];
        if (line_feed - in.begin < kPieceLimit) {
            const char* start = in.block + in.begin;
            ++in.next_line_feed;
            in.begin = line_feed + 1;
            ++in.line_number;
            return start;
        }
    }
    return nullptr;
}

// next_piece() for every line that is not an ordinary line already listed.
const char* next_other_piece(TextInput& in);

// The next line or piece of a line, or nullptr when nothing is left to read.
// Its text ends at its line feed or at a zero byte, whichever comes first;
// on the fast path it may also hold CR bytes, which the reader of the text
// passes over. At least kTextPadding readable bytes follow its end. The text
// stays valid until the next call.
inline const char* next_piece(TextInput& in) {
    if (const char* line = take_listed_line(in)) return line;
    return next_other_piece(in);
}

// Lines may also be taken where they stand, without the listing: the caller
// looks at the unread bytes, finds a whole ordinary line at their start (one
// that ends in a line feed within them, kPieceLimit bytes at most) and takes
// it, as next_piece() would have handed it out. The unread bytes end in a
// zero byte or in unread text, never in a line feed that is not in the data,
// and at least kTextPadding readable bytes follow them.
inline bool may_take_in_place(const TextInput& in) { return !in.plain_only && !in.inside_line; }

inline const char* unread_bytes(const TextInput& in) { return in.block + in.begin; }

// The length of the first line, its line feed included, from
// line_feeds_in_32() of its start, which must have found one.
inline std::size_t first_line_length(std::uint32_t line_feeds) { return lowest_bit(line_feeds) + 1; }

// Takes `lines` whole lines, `bytes` bytes in all, at the unread bytes.
inline void take_in_place(TextInput& in, std::size_t bytes, std::int64_t lines) {
    in.begin += bytes;
    in.line_number += lines;
}

// After lines were taken in place: drops from the listing the line feeds
// that they took, before next_piece() is called again.
void catch_up_listing(TextInput& in);

// Lets a segment's reader go on past the segment's end, to the end of the
// file.
void read_on_to_the_end(TextInput& in);

// Whether nullptr from next_piece() means the end of the data (the file's
// end or a Ctrl-Z) rather than the end of the segment, a stop or an error.
inline bool data_ended(const TextInput& in) { return !in.reached_segment_end && !in.read_failed; }

// One byte from a console or other stream by the same rules (CRs dropped,
// Ctrl-Z ends the data), reading no further than that byte. -1 at the end of
// the data or on a read error.
int read_console_byte(platform::File file);

}  // namespace text
