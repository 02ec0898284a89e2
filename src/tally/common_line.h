// The common form of a record line, scanned a word at a time where it
// stands: inline, so that the record loop holds the scan's constants in
// registers across lines. Every line it takes, scan_record() takes alike,
// with the same fields; every other line is left to that scan.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "tally/record.h"
#include "text/word_bits.h"

namespace tally {

// The longest line of the common form: "-", 10 digits, " *", 10 digits, CR LF.
inline constexpr std::size_t kLongestCommonLine = 25;

// The bytes from its start that the scan of the common form may read: a
// word at a time, it reads up to 8 bytes from where a number starts or goes
// on.
inline constexpr std::size_t kCommonScanReach = 29;

namespace common_form {

// The common form of a record line, a word at a time: "-" or nothing, 1 to 8
// digits, one space, "*", 1 to 8 digits, then LF or CR LF (numbers of 9 or
// 10 digits take a second word, out of line). A word holds 8 bytes, the
// first in its lowest byte.
using text::kEachByte;
using text::load_word;

inline constexpr std::uint64_t kHighBits = 0x80 * kEachByte;

inline std::uint16_t load_pair(const char* p) {
    std::uint16_t pair;
    std::memcpy(&pair, p, sizeof pair);
    return pair;
}

constexpr std::uint16_t pair_of(char first, char second) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(first) | static_cast<unsigned char>(second) << 8);
}

// The digits that stand first in the 8 bytes at p: the bytes less '0', and
// how many of them (0 to 8) are digits before the first other byte.
struct LeadingDigits {
    std::uint64_t less_0;
    std::size_t digits;
};

inline LeadingDigits leading_digits(const char* p) {
    std::uint64_t less_0 = load_word(p) - '0' * kEachByte;
    // A digit byte is now 0 to 9 and keeps its high bit clear even after
    // adding 0x76; the first other byte gets it set by one or the other. No
    // borrow or carry reaches that byte from the digits below it (what
    // happens above it does not matter).
    std::uint64_t stops = (less_0 | (less_0 + (0x80 - 10) * kEachByte)) & kHighBits;
    // Bit 8 * i is set where byte i stops the digits, and bit 63 stands for
    // a stop after all eight, so that counting takes no branch.
    std::uint64_t ends = (stops >> 7) | (std::uint64_t{1} << 63);
    return {less_0, (static_cast<unsigned>(std::countr_zero(ends)) + 1U) / 8U};
}

// Multipliers that move the first `count` bytes of a word to its top:
// 256 to the power 8 - count (a multiply costs less than a variable shift).
inline constexpr std::uint64_t kToTop[9] = {0,
                                            std::uint64_t{1} << 56,
                                            std::uint64_t{1} << 48,
                                            std::uint64_t{1} << 40,
                                            std::uint64_t{1} << 32,
                                            std::uint64_t{1} << 24,
                                            std::uint64_t{1} << 16,
                                            std::uint64_t{1} << 8,
                                            1};

// The value of the leading digits (1 to 8 of them), each byte 0 to 9: the
// digits move to the top, so that the first one becomes the most
// significant of eight, with zeros before it.
inline std::int32_t digits_value(LeadingDigits digits) {
    return text::eight_digits_value(digits.less_0 * kToTop[digits.digits]);
}

}  // namespace common_form

// scan_common_line() for lines that its first step does not take: those
// with a number of 9 or 10 digits, and every other form (which gives 0).
// Out of line, so that the first step stays short. `digits_seen` is the
// first step's two digit counts, or-ed: below 8 when it saw both numbers
// whole, and so gave the answer that stands.
[[gnu::noinline]] std::size_t scan_long_common_line(const char* text, ContributionRecord* record,
                                                    std::size_t digits_seen);

// Reads a line of the common form ("-" or nothing, 1 to 10 digits, one
// space, "*", 1 to 10 digits, LF or CR LF, both numbers within 32 bits) into
// `record`, a word at a time, and returns its length, line feed included; 0,
// with nothing read, for any other text. It reads kCommonScanReach bytes
// from `text` at most, which must be there to read; a zero byte among them
// ends the text. Numbers of 9 or 10 digits take a second step,
// scan_long_common_line().
inline std::size_t scan_common_line(const char* text, ContributionRecord* record) {
    using namespace common_form;
    bool negative = text[0] == '-';
    const char* amount_digits = text + (negative ? 1 : 0);
    LeadingDigits amount = leading_digits(amount_digits);
    const char* after_amount = amount_digits + amount.digits;
    const char* person_digits = after_amount + 2;
    LeadingDigits person = leading_digits(person_digits);
    const char* after_person = person_digits + person.digits;
    // Whether a line ends in CR LF or in LF alone is as good as random from
    // line to line, so the CR is stepped over without a branch.
    const char* line_feed = after_person + (after_person[0] == '\r' ? 1 : 0);
    if (amount.digits == 0 || person.digits == 0 || load_pair(after_amount) != pair_of(' ', '*') ||
        *line_feed != '\n') {
        // Through a record of its own, so that the caller's record never has
        // its address taken and may stay in registers.
        ContributionRecord long_record;
        std::size_t length = scan_long_common_line(text, &long_record, amount.digits | person.digits);
        if (length != 0) *record = long_record;
        return length;
    }
    std::int32_t amount_value = 0;
    std::int32_t person_value = 0;
    text::two_eight_digits_values(amount.less_0 * kToTop[amount.digits], person.less_0 * kToTop[person.digits],
                                  &amount_value, &person_value);
    record->amount = negative ? -amount_value : amount_value;
    record->mark = '*';
    record->person = person_value;
    std::size_t length = static_cast<std::size_t>(line_feed + 1 - text);
    // Never 0 here, which a caller that loops while the length is not 0 need
    // not test again.
    text::promise(length >= 4);
    return length;
}

}  // namespace tally
