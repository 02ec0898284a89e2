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
    if (scan_common_line(text, record) != 0) return ScanResult::record;
    return scan_record(text, record);
}

bool is_blank_line(const char* text) {
    const char* p = skip_blanks(text);
    return *p == '\n' || *p == '\0';
}

}  // namespace tally
