// The scan of the common form's second step, out of line: the lines that
// the first step does not take, among them those with numbers of 9 or 10
// digits.
#include "tally/common_line.h"

namespace tally {
namespace {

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

}  // namespace tally
