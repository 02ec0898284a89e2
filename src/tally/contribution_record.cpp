#include "tally/contribution_record.h"

#include "tally/common_line.h"

namespace tally {
namespace {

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

bool fits_32_bits(std::int64_t value) { return value >= INT32_MIN && value <= INT32_MAX; }

// 1 to 10 digits at `p`, a word at a time: their value, and the byte after
// them; nullptr when no digit stands at `p` or more than 10 do.
const char* up_to_ten_digits(const char* p, std::uint64_t* value) {
    using namespace common_form;
    LeadingDigits first = leading_digits(p);
    if (first.digits == 0) return nullptr;
    *value = static_cast<std::uint64_t>(digits_value(first));
    if (first.digits < 8) return p + first.digits;
    LeadingDigits more = leading_digits(p + 8);
    if (more.digits > 2) return nullptr;
    if (more.digits > 0)
        *value = *value * (more.digits == 1 ? 10 : 100) + static_cast<std::uint64_t>(digits_value(more));
    return p + 8 + more.digits;
}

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

std::size_t scan_long_common_line(const char* text, ContributionRecord* record, std::size_t digits_seen) {
    // With both numbers shorter than a word, the first step saw the whole
    // line, and its answer stands (a line with spaces of its own, for
    // instance, comes here on its way to the plain scan).
    if (digits_seen < 8) return 0;
    bool negative = text[0] == '-';
    std::uint64_t amount = 0;
    std::uint64_t person = 0;
    const char* p = up_to_ten_digits(text + (negative ? 1 : 0), &amount);
    if (p == nullptr || common_form::load_pair(p) != common_form::pair_of(' ', '*')) return 0;
    p = up_to_ten_digits(p + 2, &person);
    if (p == nullptr) return 0;
    const char* line_feed = p + (*p == '\r' ? 1 : 0);
    // A number outside 32 bits takes the plain scan, which says so.
    constexpr std::uint64_t kLargest = INT32_MAX;
    if (*line_feed != '\n' || amount > kLargest + (negative ? 1 : 0) || person > kLargest) return 0;
    record->amount = static_cast<std::int32_t>(negative ? 0 - amount : amount);
    record->mark = '*';
    record->person = static_cast<std::int32_t>(person);
    return static_cast<std::size_t>(line_feed + 1 - text);
}

ScanResult scan_padded_record(const char* text, ContributionRecord* record) {
    if (scan_common_line(text, record) != 0) return ScanResult::record;
    return scan_record(text, record);
}

bool is_blank_line(const char* text) {
    const char* p = skip_blanks(text);
    return *p == '\n' || *p == '\0';
}

}  // namespace tally
