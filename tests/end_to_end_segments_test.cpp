// Files large enough to be read in segments, with what matters to the
// records right where the file is cut in half: the program must leave
// exactly what one pass would (the reference model says what that is).
#include <gtest/gtest.h>

#include <string>

#include "support/run_program.h"

namespace {

// Half of a 4 MiB file: the size from which files are cut, into four
// segments of 1 MiB, which the cores take in turn; one cut is at the half.
constexpr std::size_t kHalf = std::size_t{2} << 20;

// Lines of one byte count, each a run of its own: zero runs or not. Their
// two numbers take turns, and so their records are split from the third
// line on.
std::string filler(std::size_t bytes, bool zero_runs) {
    std::string s;
    const std::size_t lines = bytes / 10;
    for (std::size_t i = 0; i + 1 < lines; ++i)
        s += (zero_runs ? "0 *10000" : "1 *10000") + std::to_string(i % 2) + "\n";
    // The last one takes up what is left, with blanks after the number.
    std::string last = zero_runs ? "0 *100002" : "1 *100002";
    return s + last + std::string(bytes - s.size() - last.size() - 1, ' ') + "\n";
}

// `start`, filler, `before`, then `after` from exactly half the file on,
// then filler.
std::string around_the_cut(const std::string& before, const std::string& after, bool zero_runs = false,
                           const std::string& start = "") {
    std::string bytes = start + filler(kHalf - start.size() - before.size(), zero_runs) + before;
    return bytes + after + filler(kHalf - after.size(), zero_runs);
}

TEST(EndToEndSegments, WhatMattersAtTheCut) {
    struct Case {
        const char* name;
        std::string before, after;
        bool zero_runs = false;
        std::string start{};
    };
    const Case cases[] = {
        {"the records end at the first line after the cut", "5 *1\n", "the end\n7 *2\n", false},
        {"the records end at the last line before the cut", "5 *1\nthe end\n", "7 *2\n", false},
        {"an amount out of range on the first line after the cut", "5 *1\n", "2147483648 *3\n", false},
        {"a Ctrl-Z as the first byte after the cut", "5 *1\n",
         "\x1a"
         "5 *5\n",
         false},
        {"a Ctrl-Z in the last line before the cut", "5 *5\x1a*6\n", "7 *7\n", false},
        {"a run of person 0 across the cut takes the next number", "5 *0\n-5 *0\n", "3 *0\n-3 *9\n1 *10\n", false},
        {"a run of one person across the cut sums to zero", "5 *42\n", "-5 *42\n1 *43\n", false},
        {"a zero run closes right at the cut", "1 *76\n0 *77\n", "1 *78\n", false},
        {"zero runs throughout, held back by the segments after the first", "0 *5\n", "0 *5\n1 *6\n", true},
        {"zero runs, then a person number out of range at the cut", "0 *5\n", "1 *-2147483649\n", true},
        // What the user learns besides: a byte order mark is skipped only at
        // the start, and the records that end early are told of, wherever
        // the later record stands.
        {"a UTF-8 byte order mark at the start", "5 *1\n", "7 *2\n", false, "\xEF\xBB\xBF"},
        {"a UTF-8 byte order mark right after the cut", "5 *1\n",
         "\xEF\xBB\xBF"
         "7 *2\n",
         false},
        {"the records end early, with a record only after the cut", "the end\n", "x\n7 *2\n", false},
        {"the records end early after the cut, with a record next", "5 *1\n", "x\n1 *-2147483649\n", false},
    };
    for (const Case& c : cases) {
        // By person too: the filler's two numbers have records in every
        // segment.
        for (bool by_person : {false, true}) {
            testing_support::expect_run(around_the_cut(c.before, c.after, c.zero_runs, c.start), c.name, by_person);
        }
    }
}

// Lines of one byte count, each a run of a number of its own, from `first`.
std::string distinct_runs(std::size_t bytes, int first) {
    std::string s;
    for (int i = first; s.size() + 20 < bytes; ++i) s += "1 *" + std::to_string(i) + "\n";
    return s + std::string(bytes - s.size() - 1, ' ') + "\n";
}

// A person whose records come back only across a cut, which the segment
// that finds it cannot place in the file: the run names the same number,
// line and count as one pass does.
TEST(EndToEndSegments, SplitPersonsAcrossTheCut) {
    const std::string first_half = "5 *42\n" + distinct_runs(kHalf - 6, 1000000);
    const std::string second_half_start = distinct_runs(kHalf / 2, 2000000);
    const std::string second_half_end = distinct_runs(kHalf / 2, 3000000);
    struct Case {
        const char* name;
        std::string input;
    };
    const Case cases[] = {
        {"the first line comes back right after the cut", first_half + "5 *42\n" + second_half_start + second_half_end},
        {"two come back: the one that comes back first in the file is named",
         first_half + second_half_start + "5 *42\n" + second_half_end + "1 *1000001\n"},
        {"a number comes back only after the records have ended",
         first_half + "the end\n" + second_half_start + "5 *42\n"},
    };
    for (const Case& c : cases) {
        for (bool by_person : {false, true}) testing_support::expect_run(c.input, c.name, by_person);
    }
}

}  // namespace
