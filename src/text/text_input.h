// Reading the input by the program's text rules, the same on every platform:
// - every CR byte is dropped, wherever it stands; a line feed ends a line;
// - a Ctrl-Z byte ends the data for good;
// - a line longer than kPieceLimit bytes (its line feed included, counted
//   after the CRs are dropped) comes in pieces of at most kPieceLimit bytes,
//   each treated as a line of its own; a last line without a line feed is
//   still a line.
//
// The file is read in large blocks into one fixed buffer. An ordinary line
// (its line feed within kPieceLimit bytes of its start) is handed out where
// it stands in the block, CRs and all: the record scanner reads past CRs, so
// it sees the same text either way. Every other line takes the plain path,
// which copies it byte by byte into `line` by the rules above.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

namespace text {

inline constexpr std::size_t kPieceLimit = 1022;
inline constexpr std::size_t kBlockSize = std::size_t{128} * 1024;

struct TextInput {
    platform::File file;
    std::size_t begin = 0;  // the unread bytes are block[begin, end)
    std::size_t end = 0;
    bool no_more_reads = false;  // end of file, a Ctrl-Z or a read error was met
    bool read_failed = false;
    bool plain_only = false;       // send every line through the plain path
    bool inside_line = false;      // the last piece stopped before its line feed
    std::int64_t line_number = 0;  // physical line of the last piece, from 1
    char line[kPieceLimit + 2];
    char block[kBlockSize];
};

void start_input(TextInput& in, platform::File file);

// The next line or piece of a line, or nullptr when nothing is left to read.
// Its text ends at its line feed or at a zero byte, whichever comes first;
// on the fast path it may also hold CR bytes, which the reader of the text
// passes over. The text stays valid until the next call.
const char* next_piece(TextInput& in);

// One byte from a console or other stream by the same rules (CRs dropped,
// Ctrl-Z ends the data), reading no further than that byte. -1 at the end of
// the data or on a read error.
int read_console_byte(platform::File file);

}  // namespace text
