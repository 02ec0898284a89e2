// Where the zero-list lines of closed runs go: "*", the person number, CR LF.
// The lines collect in a fixed buffer. When it fills, the whole-file reader
// and the first segment hand it to the zero-list file; a later segment
// waits for its turn first (see segments.h), since its lines must follow
// every line of the segments before it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

namespace tally {

struct Segment;

// A run closed in a segment after the first before its lines could be
// settled (see SegmentTally::opening): the first of its closed runs.
struct ClosedOpening {
    bool closed = false;
    bool starts_with_person_0 = false;
    std::int32_t person = 0;
    std::int64_t sum = 0;
};

inline constexpr std::size_t kZeroListBuffer = std::size_t{32} * 1024;

// The longest line: "*", a sign, ten digits, CR LF.
inline constexpr std::size_t kLongestZeroLine = 15;

struct ZeroList {
    platform::File file;
    bool failed = false;  // a write to the file failed
    // The segment whose lines these are, until its turn has come; nullptr
    // when they may go straight to the file.
    Segment* waiting_segment = nullptr;
    bool discard = false;  // what is written no longer matters
    // The segment's opening run, whose zero-list line, if any, goes before
    // the buffered ones once the segments before are known.
    ClosedOpening opening;
    std::size_t used = 0;
    char bytes[kZeroListBuffer + kLongestZeroLine];
};

void start_zero_list(ZeroList& zero_list, platform::File file, Segment* waiting_segment = nullptr);

// Hands the full buffer on; called by add_zero_line().
void hand_on(ZeroList& zero_list);

inline void add_zero_line(ZeroList& zero_list, std::int32_t person) {
    char* out = zero_list.bytes + zero_list.used;
    *out++ = '*';
    // The magnitude as unsigned, so that the most negative number works too.
    std::uint32_t magnitude = static_cast<std::uint32_t>(person);
    if (person < 0) {
        *out++ = '-';
        magnitude = 0 - magnitude;
    }
    char digits[10];
    char* first = digits + sizeof digits;
    do {
        *--first = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (first < digits + sizeof digits) *out++ = *first++;
    *out++ = '\r';
    *out++ = '\n';
    zero_list.used = static_cast<std::size_t>(out - zero_list.bytes);
    if (zero_list.used > kZeroListBuffer) hand_on(zero_list);
}

// Writes the buffered lines to the file. False if this or any earlier write
// to the file failed.
bool flush_zero_list(ZeroList& zero_list);

// Writes `size` bytes of lines behind those written so far.
void write_zero_lines(ZeroList& zero_list, const char* bytes, std::size_t size);

}  // namespace tally
