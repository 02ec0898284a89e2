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

struct Case {
    const char* name;
    Records records;
    Summary summary;
    std::string zero_list;
};

const Case kCases[] = {
    {"typical run",
     {{100, 1}, {0, 2}, {50, 2}, {0, 3}, {300, 4}, {200, 4}},
     {.people = 4,
      .zero_people = 1,
      .top_total = 500,
      .top_total_person = 4,
      .top_single = 300,
      .top_single_person = 4,
      .grand_total = 650},
     "*3\r\n"},
    {"no records", {}, {}, ""},
    {"two zero runs, listed in order", {{0, 1}, {0, 2}}, {.people = 2, .zero_people = 2}, "*1\r\n*2\r\n"},
    {"a number that comes back is a new person; ties go to the earlier run",
     {{10, 1}, {10, 2}, {10, 1}},
     {.people = 3, .top_total = 10, .top_total_person = 1, .top_single = 10, .top_single_person = 1, .grand_total = 30},
     ""},
    {"a run that sums to zero is listed",
     {{-5, 1}, {5, 1}, {7, 2}},
     {.people = 2,
      .zero_people = 1,
      .top_total = 7,
      .top_total_person = 2,
      .top_single = 7,
      .top_single_person = 2,
      .grand_total = 7},
     "*1\r\n"},
    {"a run numbered 0 takes the next number",
     {{100, 0}, {50, 5}, {10, 6}},
     {.people = 2, .top_total = 150, .top_total_person = 5, .top_single = 100, .grand_total = 160},
     ""},
    {"a last run numbered 0 is closed as person 0",
     {{5, 1}, {0, 0}},
     {.people = 2,
      .zero_people = 1,
      .top_total = 5,
      .top_total_person = 1,
      .top_single = 5,
      .top_single_person = 1,
      .grand_total = 5},
     "*0\r\n"},
    {"negative sums are neither listed nor the top", {{-3, 1}, {-4, 2}}, {.people = 2, .grand_total = -7}, ""},
    {"negative person numbers print with their sign", {{0, -12}}, {.people = 1, .zero_people = 1}, "*-12\r\n"},
    {"the extreme person numbers",
     {{0, INT32_MIN}, {0, INT32_MAX}},
     {.people = 2, .zero_people = 2},
     "*-2147483648\r\n*2147483647\r\n"},
    {"sums go past 32 bits without wrapping",
     {{2147483647, 1}, {1, 1}},
     {.people = 1,
      .top_total = 2147483648LL,
      .top_total_person = 1,
      .top_single = 2147483647,
      .top_single_person = 1,
      .grand_total = 2147483648LL},
     ""},
    // Runs of person 0 in every place: where two segments meet, they decide
    // whether a run goes on.
    {"person 0 between runs, and runs that sum to zero across them",
     {{5, 1}, {-5, 0}, {5, 0}, {-5, 7}, {3, 7}, {0, 0}, {0, 0}, {-3, 7}, {3, 7}, {0, 8}, {0, 8}, {2, 8}},
     {.people = 4,
      .zero_people = 1,
      .top_total = 5,
      .top_total_person = 1,
      .top_single = 5,
      .top_single_person = 1,
      .grand_total = 5},
     "*7\r\n"},
    {"person 0 only", {{1, 0}, {-1, 0}, {0, 0}}, {.people = 1, .zero_people = 1, .top_single = 1}, "*0\r\n"},
    {"one person throughout",
     {{4, 9}, {-1, 9}, {0, 9}, {-3, 9}},
     {.people = 1, .zero_people = 1, .top_single = 4, .top_single_person = 9},
     "*9\r\n"},
    {"ties on both maxima go to the first",
     {{7, 1}, {3, 2}, {4, 2}, {7, 3}, {0, 4}, {2, 5}, {5, 5}},
     {.people = 5,
      .zero_people = 1,
      .top_total = 7,
      .top_total_person = 1,
      .top_single = 7,
      .top_single_person = 1,
      .grand_total = 28},
     "*4\r\n"},
};

TEST(Tally, RunsCountersAndZeroList) {
    for (const Case& c : kCases) {
        Tallied all = one_pass(c.records);
        EXPECT_EQ(tally::summary_of(all.tally), c.summary) << c.name;
        EXPECT_EQ(all.zero_list, c.zero_list) << c.name;
    }
}

// The records of `c` from index `from` up to `to`, tallied as a segment
// that starts at a cut.
Tallied after_cut(const Case& c, std::size_t from, std::size_t to) {
    Records part(c.records.begin() + static_cast<std::ptrdiff_t>(from),
                 c.records.begin() + static_cast<std::ptrdiff_t>(to));
    return tally_of(part, tally::tally_after_cut());
}

// The first `to` records of `c`, as the segment that starts the input.
Tallied first_part(const Case& c, std::size_t to) {
    return tally_of(Records(c.records.begin(), c.records.begin() + static_cast<std::ptrdiff_t>(to)),
                    tally::tally_from_start());
}

// `right` appended to `left` as the program does: the seam's lines go
// between the two segments' own.
void append(Tallied& left, const Tallied& right) {
    HeldLines seam;
    ASSERT_TRUE(tally::combine(left.tally, right.tally, *seam.list));
    left.zero_list += seam.text() + right.zero_list;
}

// The last run closed, as at the end of the records.
void finish(Tallied& all) {
    HeldLines last;
    tally::finish_tally(all.tally, *last.list);
    all.zero_list += last.text();
}

// Every cut into two and three segments, each tallied on its own and
// combined in order, gives what one pass gives; three combine alike in
// either grouping (the first with the second, then the third; or the second
// with the third first).
TEST(Tally, SegmentsCombineToOnePassAtEveryCutInEitherGrouping) {
    for (const Case& c : kCases) {
        const std::size_t n = c.records.size();
        for (std::size_t i = 0; i <= n; ++i) {
            for (std::size_t j = i; j <= n; ++j) {
                SCOPED_TRACE(testing::Message() << c.name << ", cut before records " << i << " and " << j);
                Tallied two = first_part(c, i);
                append(two, after_cut(c, i, n));
                finish(two);
                EXPECT_EQ(tally::summary_of(two.tally), c.summary);
                EXPECT_EQ(two.zero_list, c.zero_list);

                Tallied from_the_left = first_part(c, i);
                append(from_the_left, after_cut(c, i, j));
                append(from_the_left, after_cut(c, j, n));
                finish(from_the_left);
                EXPECT_EQ(tally::summary_of(from_the_left.tally), c.summary);
                EXPECT_EQ(from_the_left.zero_list, c.zero_list);

                Tallied from_the_right = after_cut(c, i, j);
                append(from_the_right, after_cut(c, j, n));
                Tallied three = first_part(c, i);
                append(three, from_the_right);
                finish(three);
                EXPECT_EQ(tally::summary_of(three.tally), c.summary);
                EXPECT_EQ(three.zero_list, c.zero_list);
            }
        }
    }
}

// A segment that writes its lines before it is read to its end joins its
// opening run alone to the segments before it, writes the seam's lines, and
// adds the rest of its tally at the end: the same as one pass, at every cut.
TEST(Tally, TheOpeningRunJoinsFirstAndTheRestComesAfter) {
    for (const Case& c : kCases) {
        const std::size_t n = c.records.size();
        for (std::size_t i = 0; i <= n; ++i) {
            SCOPED_TRACE(testing::Message() << c.name << ", cut before record " << i);
            Tallied all = first_part(c, i);
            Tallied right = after_cut(c, i, n);
            HeldLines seam;
            ASSERT_TRUE(tally::join_opening(all.tally, tally::opening_run_of(right.tally), *seam.list));
            ASSERT_TRUE(tally::append_after_opening(all.tally, right.tally));
            all.zero_list += seam.text() + right.zero_list;
            finish(all);
            EXPECT_EQ(tally::summary_of(all.tally), c.summary);
            EXPECT_EQ(all.zero_list, c.zero_list);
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

    // In a segment after a cut, the record that would close the opening run
    // is refused as a whole: the run stays pending, and closes alike with
    // the next record that fits.
    SegmentTally cut = tally::tally_after_cut();
    ASSERT_TRUE(tally::add_record(cut, ContributionRecord{3, '*', 1}, *lines.list));
    cut.grand_total = INT64_MAX;
    EXPECT_FALSE(tally::add_record(cut, ContributionRecord{1, '*', 2}, *lines.list));
    EXPECT_FALSE(tally::opening_settled(cut));
    EXPECT_EQ(cut.runs, 1);
    EXPECT_EQ(cut.records, 1);
    EXPECT_TRUE(tally::add_record(cut, ContributionRecord{-1, '*', 2}, *lines.list));
    EXPECT_TRUE(tally::opening_settled(cut));
    EXPECT_EQ(tally::opening_run(cut).person, 1);
    EXPECT_EQ(tally::opening_run(cut).sum, 3);
    EXPECT_EQ(cut.open.person, 2);
    EXPECT_EQ(cut.open.sum, -1);
    EXPECT_EQ(cut.runs, 2);
    EXPECT_EQ(cut.records, 2);

    // And where two segments meet.
    SegmentTally left = tally::tally_from_start();
    ASSERT_TRUE(tally::add_record(left, ContributionRecord{1, '*', 1}, *lines.list));
    left.open.sum = INT64_MAX;
    SegmentTally right = tally::tally_after_cut();
    ASSERT_TRUE(tally::add_record(right, ContributionRecord{1, '*', 1}, *lines.list));
    EXPECT_FALSE(tally::combine(left, right, *lines.list));
}

}  // namespace
