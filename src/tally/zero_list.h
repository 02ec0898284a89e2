// Where the zero-list lines of closed runs go: "*", the person number, CR LF.
// The lines collect in a fixed buffer. When it fills, it goes to the file,
// or, when the zero list was given a hook, to the hook's owner, which takes
// the lines away without waiting (a second pass drops those in the file
// already); or, in a zero list that holds its lines, they stay until the
// record loop has returned to its caller, which takes them (a segment of the
// input holds them back until the segments before it are written, and may
// wait for that).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "text/text_output.h"

namespace tally {

inline constexpr std::size_t kZeroListBuffer = std::size_t{32} * 1024;

// The longest line: "*", a sign, ten digits, CR LF.
inline constexpr std::size_t kLongestZeroLine = 15;

struct ZeroList;

// Takes the lines of a full buffer away with drain_zero_list() (writes
// them, keeps them or drops them).
using TakeFullBuffer = void (*)(void* owner, ZeroList& zero_list);

struct ZeroList {
    text::OutputFile* file = nullptr;    // every write's failure is kept there
    TakeFullBuffer when_full = nullptr;  // nullptr: a full buffer goes to the file
    bool holds = false;                  // a full buffer stays for the record loop's caller
    void* owner = nullptr;
    std::size_t used = 0;
    char bytes[kZeroListBuffer + kLongestZeroLine];
};

void start_zero_list(ZeroList& zero_list, text::OutputFile& file, TakeFullBuffer when_full = nullptr,
                     void* owner = nullptr);

// A zero list whose full buffer stays, for the caller of the record loop to
// take with drain_zero_list().
void start_held_zero_list(ZeroList& zero_list, text::OutputFile& file);

// A hook that drops the lines of a full buffer: for a zero list whose lines
// are written already, or that only runs must close in.
void drop_lines(void* owner, ZeroList& zero_list);

// Hands the buffered lines to the hook, or to the file, unless the zero list
// holds them; called by add_zero_line() when the buffer is full.
void hand_on(ZeroList& zero_list);

// Whether the buffer of a zero list that holds its lines is full: no line
// may be added before its lines are taken.
inline bool room_full(const ZeroList& zero_list) { return zero_list.used > kZeroListBuffer; }

// How many lines may go to a zero list, each one at most, before its room is
// looked at again: for one that holds its lines, as many as surely fit.
inline std::int64_t lines_that_fit(const ZeroList& zero_list) {
    if (!zero_list.holds) return INT64_MAX / 2;
    if (room_full(zero_list)) return 0;
    return static_cast<std::int64_t>((kZeroListBuffer - zero_list.used) / kLongestZeroLine) + 1;
}

// Lines taken out of a zero list's buffer.
struct ZeroLines {
    const char* bytes = nullptr;
    std::size_t size = 0;
};

// Takes the buffered lines away, for a hook: the buffer is empty after it,
// and the lines stay where they are until the next line is added.
inline ZeroLines drain_zero_list(ZeroList& zero_list) {
    ZeroLines lines{zero_list.bytes, zero_list.used};
    zero_list.used = 0;
    return lines;
}

// Writes a person number that put_up_to_eight_digits() does not take (one
// of 9 or 10 digits, or a negative one) at `out`, and returns the byte after
// it. Stores up to 11 bytes.
char* put_other_person(char* out, std::int32_t person);

// The 8 decimal digits of `n` (less than 10^8), zeros before them, as the
// bytes 0 to 9 of a word, the first digit in its lowest byte. Splits the
// number in halves of 4 digits, each 4 in 2 and 2, each 2 in 1 and 1, in
// the lanes of the one word: x / 100 is (x * 5243) >> 19 for x below 10^4,
// and y / 10 is (y * 103) >> 10 for y below 100.
inline std::uint64_t eight_digits(std::uint32_t n) {
    std::uint64_t v = (n / 10000) | std::uint64_t{n % 10000} << 32;
    std::uint64_t q = ((v * 5243) >> 19) & 0x0000007F0000007F;
    v = q | (v - q * 100) << 16;
    q = ((v * 103) >> 10) & 0x000F000F000F000F;
    return q | (v - q * 10) << 8;
}

inline constexpr std::uint64_t kZeroDigits = 0x3030303030303030;

// Writes the digits of `n` (less than 10^8) at `out`, without zeros before
// them, and returns the byte after them. Stores 8 bytes whatever their count.
inline char* put_up_to_eight_digits(char* out, std::uint32_t n) {
    std::uint64_t digits = eight_digits(n);
    // The zeros before the first digit go; the last digit stays, even a
    // zero, which the bit set in its byte sees to.
    auto zeros = static_cast<unsigned>(std::countr_zero(digits | std::uint64_t{1} << 56)) / 8;
    std::uint64_t text = (digits + kZeroDigits) >> (8 * zeros);
    std::memcpy(out, &text, sizeof text);
    return out + (8 - zeros);
}

inline void add_zero_line(ZeroList& zero_list, std::int32_t person) {
    // The buffer has room behind it for the longest line, and so for the 8
    // bytes that the digits always take.
    char* out = zero_list.bytes + zero_list.used;
    out[0] = '*';
    char* end = person >= 0 && person < 100000000 ? put_up_to_eight_digits(out + 1, static_cast<std::uint32_t>(person))
                                                  : put_other_person(out + 1, person);
    end[0] = '\r';
    end[1] = '\n';
    zero_list.used = static_cast<std::size_t>(end + 2 - zero_list.bytes);
    if (zero_list.used > kZeroListBuffer) hand_on(zero_list);
}

// Writes the buffered lines to the file. False if this or any earlier write
// to the file failed.
bool flush_zero_list(ZeroList& zero_list);

// Writes `size` bytes of lines behind those written so far.
void write_zero_lines(ZeroList& zero_list, const char* bytes, std::size_t size);

}  // namespace tally
