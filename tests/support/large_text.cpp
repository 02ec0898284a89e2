/*
 * Tells in a few printable lines where two large texts, or two sets of named files, part.
 * First_difference finds the first differing byte, goes back to the start of its line and shows
 * that line from both texts; files_difference does this for each name the sets share. Both return
 * an empty string when there is nothing to tell.
 */
#include "support/large_text.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace testing_support {
namespace {

// At most this many bytes of a line are shown.
constexpr std::size_t kShown = 200;

// The line that starts at `at`, without its line feed, cut to kShown bytes;
// "(none)" past the end.
std::string line_at(const std::string& text, std::size_t at) {
    if (at >= text.size()) return "(none)";
    // Without a further line feed, find gives npos, the largest value, and min picks the text's
    // size.
    std::size_t end = std::min(text.find('\n', at), text.size());
    std::string shown = "\"";
    for (std::size_t i = at; i < std::min(end, at + kShown); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        // Quotes and backslashes are escaped as well, so a backslash in the output always starts
        // an escape; a CR shows as \x0D.
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            shown += static_cast<char>(c);
        } else {
            char escaped[8];
            (void)std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            shown += escaped;
        }
    }
    return shown + (end - at > kShown ? "\" (cut)" : "\"");
}

// The start of the line before the one that starts at `at`, or `at` itself
// on the first line.
std::size_t line_before(const std::string& text, std::size_t at) {
    if (at == 0) return 0;
    // The byte at `at` - 1 is the line feed ending the previous line, so the search starts one
    // byte earlier. In "ab\ncd\nef" with `at` 6 it finds the feed at 2 and returns 3.
    std::size_t feed = at >= 2 ? text.rfind('\n', at - 2) : std::string::npos;
    return feed == std::string::npos ? 0 : feed + 1;
}

}  // namespace

std::string first_difference(const std::string& expected, const std::string& actual) {
    if (expected == actual) return "";
    // Stops at the end of the shorter text, so when one is a prefix of the other, `at` is the
    // shorter length.
    auto parted = std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
    auto at = static_cast<std::size_t>(parted.first - expected.begin());
    // Searching from `at` - 1 keeps a difference at a line feed in the line that feed ends.
    std::size_t line_start = at == 0 ? 0 : expected.rfind('\n', at - 1);
    line_start = line_start == std::string::npos || at == 0 ? 0 : line_start + 1;
    long long line = 1 + std::count(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(line_start), '\n');
    std::size_t before = line_before(expected, line_start);
    std::ostringstream out;
    out << "expected " << expected.size() << " bytes, got " << actual.size() << "; they part at byte " << at
        << ", in line " << line << "\n";
    if (before != line_start) {
        out << "  line " << line - 1 << ", both: " << line_at(expected, before) << "\n";
    }
    out << "  line " << line << ", expected: " << line_at(expected, line_start) << "\n";
    // The same offset serves both texts, since they agree on every byte before `at`.
    out << "  line " << line << ", got:      " << line_at(actual, line_start) << "\n";
    return out.str();
}

std::string files_difference(const std::map<std::string, std::string>& expected,
                             const std::map<std::string, std::string>& actual) {
    std::ostringstream out;
    for (const auto& [name, bytes] : expected) {
        auto found = actual.find(name);
        if (found == actual.end()) {
            out << "no file " << name << "\n";
        } else if (std::string difference = first_difference(bytes, found->second); !difference.empty()) {
            out << "file " << name << ": " << difference;
        }
    }
    // The first pass cannot see names that only `actual` has.
    for (const auto& [name, bytes] : actual) {
        if (expected.count(name) == 0) out << "a file " << name << " besides, of " << bytes.size() << " bytes\n";
    }
    return out.str();
}

}  // namespace testing_support
