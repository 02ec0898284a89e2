// Where the zero-list lines of closed runs go: "*", the person number, CR LF.
// The lines collect in a fixed buffer. When it fills, it goes to the file,
// or, when the zero list was given a hook, to the hook's owner, which takes
// the lines away (a segment of the input holds them back until the segments
// before it are written).
#pragma once

#include <cstddef>
#include <cstdint>

#include "text/text_output.h"

namespace tally {

inline constexpr std::size_t kZeroListBuffer = std::size_t{32} * 1024;

// The longest line: "*", a sign, ten digits, CR LF.
inline constexpr std::size_t kLongestZeroLine = 15;

struct ZeroList;

// Takes the lines of a full buffer away (writes them, keeps them or drops
// them), leaving the buffer empty.
using TakeFullBuffer = void (*)(void* owner, ZeroList& zero_list);

struct ZeroList {
    text::OutputFile* file = nullptr;    // every write's failure is kept there
    TakeFullBuffer when_full = nullptr;  // nullptr: a full buffer goes to the file
    void* owner = nullptr;
    // Bytes of the lines to come that are in the file already: they are
    // not written again.
    std::uint64_t written_before = 0;
    std::size_t used = 0;
    char bytes[kZeroListBuffer + kLongestZeroLine];
};

void start_zero_list(ZeroList& zero_list, text::OutputFile& file, TakeFullBuffer when_full = nullptr,
                     void* owner = nullptr);

// Hands the full buffer to the hook, or to the file; called by add_zero_line().
void hand_on(ZeroList& zero_list);

// "00" to "99", two characters each.
inline constexpr char kDigitPairs[] =
    "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546474849"
    "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";

// The number of decimal digits of `n`.
inline std::size_t digit_count(std::uint32_t n) {
    std::size_t count = 1;
    for (std::uint32_t limit = 10; count < 10 && n >= limit; limit *= 10) ++count;
    return count;
}

inline void add_zero_line(ZeroList& zero_list, std::int32_t person) {
    char* out = zero_list.bytes + zero_list.used;
    *out++ = '*';
    // The magnitude as unsigned, so that the most negative number works too.
    auto magnitude = static_cast<std::uint32_t>(person);
    if (person < 0) {
        *out++ = '-';
        magnitude = 0 - magnitude;
    }
    // The digits from the last, two at a time.
    char* end = out + digit_count(magnitude);
    char* p = end;
    while (magnitude >= 100) {
        std::uint32_t pair = magnitude % 100;
        magnitude /= 100;
        const char* two = kDigitPairs + 2 * static_cast<std::size_t>(pair);
        *--p = two[1];
        *--p = two[0];
    }
    if (magnitude >= 10) {
        const char* two = kDigitPairs + 2 * static_cast<std::size_t>(magnitude);
        p[-2] = two[0];
        p[-1] = two[1];
    } else {
        p[-1] = static_cast<char>('0' + magnitude);
    }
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
