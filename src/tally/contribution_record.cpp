#include "tally/contribution_record.h"

#include <bit>
#include <cstring>

namespace tally {
namespace {

static_assert(std::endian::native == std::endian::little, "the common-form scan reads words little-endian");

// A line feed is white space too, but it only ever stands at the end of a
// line, so it ends the scan instead.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

const char* skip_blanks(const char* p) {
    while (is_blank(*p)) ++p;
    return p;
}

const char* skip_cr(const char* p) {
    while (*p == '\r') ++p;
    return p;
}

unsigned digit_value(char c) { return static_cast<unsigned>(static_cast<unsigned char>(c)) - '0'; }

// Larger than any 32-bit magnitude, small enough that value * 10 + 9 never
// overflows: every digit still counts and the range test stays exact.
constexpr std::int64_t kMagnitudeCap = std::int64_t{1} << 40;

// Reads an optional sign and its digits. Returns the byte after the number,
// or nullptr when no number stands at p.
const char* scan_number(const char* p, std::int64_t* value) {
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') p = skip_cr(p + 1);
    if (digit_value(*p) > 9) return nullptr;
    std::int64_t magnitude = 0;
    for (;; ++p) {
        unsigned d = digit_value(*p);
        if (d <= 9) {
            magnitude = magnitude * 10 + d;
            if (magnitude > kMagnitudeCap) magnitude = kMagnitudeCap;
        } else if (*p != '\r') {
            break;
        }
    }
    *value = negative ? -magnitude : magnitude;
    return p;
}

// The common form of a record line, a word at a time: "-" or nothing, 1 to 8
// digits, one space, "*", 1 to 8 digits, then LF or CR LF. A word holds 8
// bytes, the first in its lowest byte.
constexpr std::uint64_t kEachByte = 0x0101010101010101;
constexpr std::uint64_t kHighBits = 0x80 * kEachByte;

std::uint64_t load_word(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

std::uint16_t load_pair(const char* p) {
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
    std::size_t bits;  // 8 times the count

    std::size_t count() const { return bits / 8; }
};

LeadingDigits leading_digits(const char* p) {
    std::uint64_t less_0 = load_word(p) - '0' * kEachByte;
    // A digit byte is now 0 to 9 and keeps its high bit clear even after
    // adding 0x76; the first other byte gets it set by one or the other. No
    // borrow or carry reaches that byte from the digits below it (what
    // happens above it does not matter).
    std::uint64_t stops = (less_0 | (less_0 + (0x80 - 10) * kEachByte)) & kHighBits;
    // Bit 8 * i is set where byte i stops the digits, and bit 63 stands for
    // a stop after all eight, so that counting takes no branch.
    std::uint64_t ends = (stops >> 7) | (std::uint64_t{1} << 63);
    return {less_0, (static_cast<unsigned>(std::countr_zero(ends)) + 1) & ~7U};
}

// Multipliers that move the first `count` bytes of a word to its top:
// 256 to the power 8 - count (a multiply costs less than a variable shift).
constexpr std::uint64_t kToTop[9] = {0,
                                     std::uint64_t{1} << 56,
                                     std::uint64_t{1} << 48,
                                     std::uint64_t{1} << 40,
                                     std::uint64_t{1} << 32,
                                     std::uint64_t{1} << 24,
                                     std::uint64_t{1} << 16,
                                     std::uint64_t{1} << 8,
                                     1};

// The value of the leading digits (1 to 8 of them), each byte 0 to 9.
std::int32_t digits_value(LeadingDigits digits) {
    // The digits move to the top, so that the first one becomes the most
    // significant of eight, with zeros before it. Then each byte takes ten
    // times itself plus its neighbour (two digits), each 16-bit lane a
    // hundred times itself plus its neighbour (four), and the two halves
    // combine the same way (eight).
    std::uint64_t v = digits.less_0 * kToTop[digits.count()];
    v = (v * (10 * 256 + 1)) >> 8;
    v = ((v & 0x00FF00FF00FF00FF) * (100 * 65536 + 1)) >> 16;
    v = ((v & 0x0000FFFF0000FFFF) * ((std::uint64_t{10000} << 32) + 1)) >> 32;
    return static_cast<std::int32_t>(v);
}

// Reads a line of the common form into `record`; false, with nothing read,
// for any other line. Reads up to kScanPadding bytes past the end of the text.
bool scan_common_form(const char* text, ContributionRecord* record) {
    bool negative = text[0] == '-';
    const char* amount_digits = text + (negative ? 1 : 0);
    LeadingDigits amount = leading_digits(amount_digits);
    const char* after_amount = amount_digits + amount.count();
    const char* person_digits = after_amount + 2;
    LeadingDigits person = leading_digits(person_digits);
    const char* after_person = person_digits + person.count();
    // Whether a line ends in CR LF or in LF alone is as good as random from
    // line to line, so the CR is stepped over without a branch.
    const char* line_feed = after_person + (after_person[0] == '\r' ? 1 : 0);
    if (amount.bits == 0 || person.bits == 0 || load_pair(after_amount) != pair_of(' ', '*') || *line_feed != '\n') {
        return false;
    }
    // -x is ~x + 1, so the sign needs no branch.
    std::int32_t minus = negative ? 1 : 0;
    record->amount = (digits_value(amount) ^ -minus) + minus;
    record->mark = '*';
    record->person = digits_value(person);
    return true;
}

bool fits_32_bits(std::int64_t value) { return value >= INT32_MIN && value <= INT32_MAX; }

}  // namespace

ScanResult scan_record(const char* text, ContributionRecord* record) {
    std::int64_t amount = 0;
    std::int64_t person = 0;
    const char* p = scan_number(skip_blanks(text), &amount);
    if (p == nullptr) return ScanResult::not_record;
    p = skip_blanks(p);
    char mark = *p;
    if (mark != '*') return ScanResult::not_record;
    if (scan_number(skip_blanks(p + 1), &person) == nullptr) return ScanResult::not_record;
    if (!fits_32_bits(amount) || !fits_32_bits(person)) return ScanResult::out_of_range;
    record->amount = static_cast<std::int32_t>(amount);
    record->mark = mark;
    record->person = static_cast<std::int32_t>(person);
    return ScanResult::record;
}

ScanResult scan_padded_record(const char* text, ContributionRecord* record) {
    if (scan_common_form(text, record)) return ScanResult::record;
    return scan_record(text, record);
}

bool is_blank_line(const char* text) {
    const char* p = skip_blanks(text);
    return *p == '\n' || *p == '\0';
}

}  // namespace tally
