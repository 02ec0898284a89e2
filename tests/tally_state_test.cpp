// The tally: runs of one person, the counters and maxima over them, the
// zero list's lines, segments that combine in order at any cut, and sums
// that would leave 64 bits.
#include "tally/tally_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tally/zero_list.h"

namespace {

using tally::ContributionRecord;
using tally::SegmentTally;
using tally::Summary;

using Records = std::vector<std::pair<std::int32_t, std::int32_t>>;  // (amount, person)

// A zero list that keeps its lines in its buffer: no file at all.
struct HeldLines {
    text::OutputFile nowhere;
    std::unique_ptr<tally::ZeroList> list = std::make_unique<tally::ZeroList>();
    HeldLines() { tally::start_zero_list(*list, nowhere); }
    std::string text() const { return {list->bytes, list->used}; }
};

struct Tallied {
    SegmentTally tally;
    std::string zero_list;
};

Tallied tally_of(const Records& records, SegmentTally start) {
    HeldLines lines;
    for (auto [amount, person] : records) {
        EXPECT_TRUE(tally::add_record(start, ContributionRecord{amount, '*', person}, *lines.list));
    }
    return {start, lines.text()};
}

// The whole input in one pass, its last run closed.
Tallied one_pass(const Records& records) {
    Tallied all = tally_of(records, tally::tally_from_start());
    HeldLines last;
    tally::finish_tally(all.tally, *last.list);
    all.zero_list += last.text();
    return all;
}

// A tally's summary, in names short enough for a row of the table.
struct Figures {
    std::int64_t people = 0;
    std::int64_t zero_people = 0;
    std::int64_t top = 0;  // the highest total, and whose it is
    std::int32_t top_person = 0;
    std::int32_t single = 0;  // the highest single amount, and whose it is
    std::int32_t single_person = 0;
    std::int64_t total = 0;

    Summary summary() const {
        return {.people = people,
                .zero_people = zero_people,
                .top_total = top,
                .top_total_person = top_person,
                .top_single = single,
                .top_single_person = single_person,
                .grand_total = total};
    }
};

struct Case {
    const char* name;
    Records records;
    Figures figures;
    std::string zero_list;
};

const Case kCases[] = {
    {"typical run",
     {{100, 1}, {0, 2}, {50, 2}, {0, 3}, {300, 4}, {200, 4}},
     {.people = 4, .zero_people = 1, .top = 500, .top_person = 4, .single = 300, .single_person = 4, .total = 650},
     "*3\r\n"},
    {"no records", {}, {}, ""},
    {"two zero runs, listed in order", {{0, 1}, {0, 2}}, {.people = 2, .zero_people = 2}, "*1\r\n*2\r\n"},
    {"a number that comes back is a new person; ties go to the earlier run",
     {{10, 1}, {10, 2}, {10, 1}},
     {.people = 3, .top = 10, .top_person = 1, .single = 10, .single_person = 1, .total = 30},
     ""},
    {"a run that sums to zero is listed",
     {{-5, 1}, {5, 1}, {7, 2}},
     {.people = 2, .zero_people = 1, .top = 7, .top_person = 2, .single = 7, .single_person = 2, .total = 7},
     "*1\r\n"},
    {"a run numbered 0 takes the next number",
     {{100, 0}, {50, 5}, {10, 6}},
     {.people = 2, .top = 150, .top_person = 5, .single = 100, .total = 160},
     ""},
    {"a last run numbered 0 is closed as person 0",
     {{5, 1}, {0, 0}},
     {.people = 2, .zero_people = 1, .top = 5, .top_person = 1, .single = 5, .single_person = 1, .total = 5},
     "*0\r\n"},
    {"negative sums are neither listed nor the top", {{-3, 1}, {-4, 2}}, {.people = 2, .total = -7}, ""},
    {"negative person numbers print with their sign", {{0, -12}}, {.people = 1, .zero_people = 1}, "*-12\r\n"},
    {"the extreme person numbers",
     {{0, INT32_MIN}, {0, INT32_MAX}},
     {.people = 2, .zero_people = 2},
     "*-2147483648\r\n*2147483647\r\n"},
    {"sums go past 32 bits without wrapping",
     {{2147483647, 1}, {1, 1}},
     {.people = 1,
      .top = 2147483648LL,
      .top_person = 1,
      .single = 2147483647,
      .single_person = 1,
      .total = 2147483648LL},
     ""},
    // Runs of person 0 in every place: where two segments meet, they decide
    // whether a run goes on.
    {"person 0 between runs, and runs that sum to zero across them",
     {{5, 1}, {-5, 0}, {5, 0}, {-5, 7}, {3, 7}, {0, 0}, {0, 0}, {-3, 7}, {3, 7}, {0, 8}, {0, 8}, {2, 8}},
     {.people = 4, .zero_people = 1, .top = 5, .top_person = 1, .single = 5, .single_person = 1, .total = 5},
     "*7\r\n"},
    {"person 0 only", {{1, 0}, {-1, 0}, {0, 0}}, {.people = 1, .zero_people = 1, .single = 1}, "*0\r\n"},
    {"one person throughout",
     {{4, 9}, {-1, 9}, {0, 9}, {-3, 9}},
     {.people = 1, .zero_people = 1, .single = 4, .single_person = 9},
     "*9\r\n"},
    {"ties on both maxima go to the first",
     {{7, 1}, {3, 2}, {4, 2}, {7, 3}, {0, 4}, {2, 5}, {5, 5}},
     {.people = 5, .zero_people = 1, .top = 7, .top_person = 1, .single = 7, .single_person = 1, .total = 28},
     "*4\r\n"},
};

TEST(Tally, RunsCountersAndZeroList) {
    for (const Case& c : kCases) {
        Tallied all = one_pass(c.records);
        EXPECT_EQ(tally::summary_of(all.tally), c.figures.summary()) << c.name;
        EXPECT_EQ(all.zero_list, c.zero_list) << c.name;
    }
}

// The records cut into segments at `cuts` (indexes into the records), each
// tallied on its own and combined in order: the seam's lines go between
// those of the segments, as the program writes them.
Tallied in_segments(const Records& records, const std::vector<std::size_t>& cuts) {
    std::vector<std::size_t> bounds = {0};
    bounds.insert(bounds.end(), cuts.begin(), cuts.end());
    bounds.push_back(records.size());
    Tallied all{tally::tally_from_start(), ""};
    for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
        Records part(records.begin() + static_cast<std::ptrdiff_t>(bounds[i]),
                     records.begin() + static_cast<std::ptrdiff_t>(bounds[i + 1]));
        Tallied segment = tally_of(part, i == 0 ? tally::tally_from_start() : tally::tally_after_cut());
        if (i == 0) {
            all = segment;
            continue;
        }
        HeldLines seam;
        EXPECT_TRUE(tally::combine(all.tally, segment.tally, *seam.list));
        all.zero_list += seam.text() + segment.zero_list;
    }
    HeldLines last;
    tally::finish_tally(all.tally, *last.list);
    all.zero_list += last.text();
    return all;
}

// Every cut into two and three segments gives what one pass gives.
TEST(Tally, SegmentsCombineToOnePassAtEveryCut) {
    for (const Case& c : kCases) {
        const std::size_t n = c.records.size();
        for (std::size_t i = 0; i <= n; ++i) {
            for (std::size_t j = i; j <= n; ++j) {
                SCOPED_TRACE(testing::Message() << c.name << ", cut before records " << i << " and " << j);
                Tallied two = in_segments(c.records, {i});
                EXPECT_EQ(tally::summary_of(two.tally), c.figures.summary());
                EXPECT_EQ(two.zero_list, c.zero_list);
                Tallied three = in_segments(c.records, {i, j});
                EXPECT_EQ(tally::summary_of(three.tally), c.figures.summary());
                EXPECT_EQ(three.zero_list, c.zero_list);
            }
        }
    }
}

// Combining is associative: the two segments after the first, combined
// first, make a segment that combines into the same tally and lines.
TEST(Tally, SegmentsCombineInAnyGrouping) {
    for (const Case& c : kCases) {
        const std::size_t n = c.records.size();
        for (std::size_t i = 0; i <= n; ++i) {
            for (std::size_t j = i; j <= n; ++j) {
                SCOPED_TRACE(testing::Message() << c.name << ", cut before records " << i << " and " << j);
                auto part = [&](std::size_t from, std::size_t to) {
                    return Records(c.records.begin() + static_cast<std::ptrdiff_t>(from),
                                   c.records.begin() + static_cast<std::ptrdiff_t>(to));
                };
                Tallied first = tally_of(part(0, i), tally::tally_from_start());
                Tallied second = tally_of(part(i, j), tally::tally_after_cut());
                Tallied third = tally_of(part(j, n), tally::tally_after_cut());
                HeldLines inner_seam;
                ASSERT_TRUE(tally::combine(second.tally, third.tally, *inner_seam.list));
                HeldLines seam;
                ASSERT_TRUE(tally::combine(first.tally, second.tally, *seam.list));
                HeldLines last;
                tally::finish_tally(first.tally, *last.list);
                EXPECT_EQ(tally::summary_of(first.tally), c.figures.summary());
                EXPECT_EQ(first.zero_list + seam.text() + second.zero_list + inner_seam.text() + third.zero_list +
                              last.text(),
                          c.zero_list);
            }
        }
    }
}

// The records end in the left segment: nothing of the right one counts.
TEST(Tally, NothingAfterTheEndOfTheRecordsCounts) {
    Tallied left = tally_of({{5, 1}, {0, 2}}, tally::tally_from_start());
    left.tally.lines = 3;
    left.tally.end = tally::RecordsEnd::not_a_record;
    Tallied right = tally_of({{0, 2}, {9, 3}}, tally::tally_after_cut());
    right.tally.lines = 2;
    SegmentTally combined = left.tally;
    HeldLines seam;
    ASSERT_TRUE(tally::combine(combined, right.tally, *seam.list));
    EXPECT_EQ(seam.text(), "");
    EXPECT_EQ(combined.lines, 3);
    EXPECT_EQ(tally::summary_of(combined), tally::summary_of(left.tally));

    // Records that go on: the lines add up, and the right's end is the end.
    left.tally.end = tally::RecordsEnd::not_yet;
    right.tally.end = tally::RecordsEnd::out_of_range;
    ASSERT_TRUE(tally::combine(left.tally, right.tally, *seam.list));
    EXPECT_EQ(left.tally.lines, 5);
    EXPECT_EQ(left.tally.end, tally::RecordsEnd::out_of_range);
    // Person 2's run goes on into the right and closes there, at zero.
    EXPECT_EQ(seam.text(), "*2\r\n");
}

// A sum that would leave 64 bits refuses the record and leaves the tally as it was.
TEST(Tally, SumOverflowIsRefused) {
    HeldLines lines;
    SegmentTally t = tally::tally_from_start();
    ASSERT_TRUE(tally::add_record(t, ContributionRecord{1, '*', 1}, *lines.list));
    t.open.sum = INT64_MAX - 1;
    t.grand_total = INT64_MAX - 1;
    ASSERT_TRUE(tally::add_record(t, ContributionRecord{1, '*', 1}, *lines.list));
    SegmentTally before = t;
    EXPECT_FALSE(tally::add_record(t, ContributionRecord{1, '*', 1}, *lines.list));
    EXPECT_EQ(t.open.sum, before.open.sum);
    EXPECT_EQ(tally::summary_of(t), tally::summary_of(before));

    // The grand total alone can overflow too, across people.
    t.open.sum = 0;
    EXPECT_FALSE(tally::add_record(t, ContributionRecord{5, '*', 2}, *lines.list));
    EXPECT_EQ(t.runs, before.runs);
    EXPECT_TRUE(tally::add_record(t, ContributionRecord{-5, '*', 2}, *lines.list));
    EXPECT_EQ(lines.text(), "*1\r\n");

    // And where two segments meet.
    SegmentTally left = tally::tally_from_start();
    ASSERT_TRUE(tally::add_record(left, ContributionRecord{1, '*', 1}, *lines.list));
    left.open.sum = INT64_MAX;
    SegmentTally right = tally::tally_after_cut();
    ASSERT_TRUE(tally::add_record(right, ContributionRecord{1, '*', 1}, *lines.list));
    EXPECT_FALSE(tally::combine(left, right, *lines.list));
}

}  // namespace
