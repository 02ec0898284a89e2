#include "tally/tally_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "reference/reference_tally.h"
#include "run/summary_report.h"
#include "support/test_files.h"
#include "tally/zero_list.h"
#include "text/messages.h"
#include "text/text_output.h"

namespace {

using tally::ContributionRecord;
using tally::SegmentTally;
using tally::Summary;
using testing_support::ScratchDir;

using Records = std::vector<std::pair<std::int32_t, std::int32_t>>;  // (amount, person)

// A zero list that keeps its lines in its buffer: no file at all.
struct HeldLines {
    std::unique_ptr<tally::ZeroList> list = std::make_unique<tally::ZeroList>();
    HeldLines() { tally::start_zero_list(*list, platform::File{}); }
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
    {"typical run", {{100, 1}, {0, 2}, {50, 2}, {0, 3}, {300, 4}, {200, 4}}, {4, 1, 500, 4, 300, 4, 650}, "*3\r\n"},
    {"no records", {}, {0, 0, 0, 0, 0, 0, 0}, ""},
    {"two zero runs, listed in order", {{0, 1}, {0, 2}}, {2, 2, 0, 0, 0, 0, 0}, "*1\r\n*2\r\n"},
    {"a number that comes back is a new person; ties go to the earlier run",
     {{10, 1}, {10, 2}, {10, 1}},
     {3, 0, 10, 1, 10, 1, 30},
     ""},
    {"a run that sums to zero is listed", {{-5, 1}, {5, 1}, {7, 2}}, {2, 1, 7, 2, 7, 2, 7}, "*1\r\n"},
    {"a run numbered 0 takes the next number", {{100, 0}, {50, 5}, {10, 6}}, {2, 0, 150, 5, 100, 0, 160}, ""},
    {"a last run numbered 0 is closed as person 0", {{5, 1}, {0, 0}}, {2, 1, 5, 1, 5, 1, 5}, "*0\r\n"},
    {"negative sums are neither listed nor the top", {{-3, 1}, {-4, 2}}, {2, 0, 0, 0, 0, 0, -7}, ""},
    {"negative person numbers print with their sign", {{0, -12}}, {1, 1, 0, 0, 0, 0, 0}, "*-12\r\n"},
    {"the extreme person numbers",
     {{0, INT32_MIN}, {0, INT32_MAX}},
     {2, 2, 0, 0, 0, 0, 0},
     "*-2147483648\r\n*2147483647\r\n"},
    {"sums go past 32 bits without wrapping",
     {{2147483647, 1}, {1, 1}},
     {1, 0, 2147483648LL, 1, 2147483647, 1, 2147483648LL},
     ""},
    // Runs of person 0 in every place: where two segments meet, they decide
    // whether a run goes on.
    {"person 0 between runs, and runs that sum to zero across them",
     {{5, 1}, {-5, 0}, {5, 0}, {-5, 7}, {3, 7}, {0, 0}, {0, 0}, {-3, 7}, {3, 7}, {0, 8}, {0, 8}, {2, 8}},
     {4, 1, 5, 1, 5, 1, 5},
     "*7\r\n"},
    {"person 0 only", {{1, 0}, {-1, 0}, {0, 0}}, {1, 1, 0, 0, 1, 0, 0}, "*0\r\n"},
    {"one person throughout", {{4, 9}, {-1, 9}, {0, 9}, {-3, 9}}, {1, 1, 0, 0, 4, 9, 0}, "*9\r\n"},
    {"ties on both maxima go to the first",
     {{7, 1}, {3, 2}, {4, 2}, {7, 3}, {0, 4}, {2, 5}, {5, 5}},
     {5, 1, 7, 1, 7, 1, 28},
     "*4\r\n"},
};

TEST(Tally, RunsCountersAndZeroList) {
    for (const Case& c : kCases) {
        Tallied all = one_pass(c.records);
        EXPECT_EQ(tally::summary_of(all.tally), c.summary) << c.name;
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
                EXPECT_EQ(tally::summary_of(two.tally), c.summary);
                EXPECT_EQ(two.zero_list, c.zero_list);
                Tallied three = in_segments(c.records, {i, j});
                EXPECT_EQ(tally::summary_of(three.tally), c.summary);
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
                EXPECT_EQ(tally::summary_of(first.tally), c.summary);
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

// A zero list fills its buffer and goes on in the file; the lines are those
// of the message table's format.
TEST(ZeroList, LinesAsTheFormatWritesThemAcrossFullBuffers) {
    ScratchDir dir;
    std::string name = (dir / "zero").string();
    platform::File file;
    ASSERT_TRUE(platform::open_output({name.c_str()}, &file));
    auto zero_list = std::make_unique<tally::ZeroList>();
    tally::start_zero_list(*zero_list, file);
    auto expected = std::make_unique<text::TextOutput>();
    std::string expected_name = (dir / "expected").string();
    platform::File expected_file;
    ASSERT_TRUE(platform::open_output({expected_name.c_str()}, &expected_file));
    text::start_output(*expected, expected_file);
    const std::int32_t people[] = {0, 7, -7, 10, -10, 999999999, 1000000000, INT32_MAX, INT32_MIN, -1};
    for (int round = 0; round < 5000; ++round) {
        for (std::int32_t person : people) {
            tally::add_zero_line(*zero_list, person);
            text::write_format(*expected, text::kZeroListLine, {person});
        }
    }
    EXPECT_TRUE(tally::flush_zero_list(*zero_list));
    EXPECT_TRUE(text::flush_output(*expected));
    platform::close_file(file);
    platform::close_file(expected_file);
    std::string written = testing_support::read_bytes(name);
    EXPECT_GT(written.size(), 4 * tally::kZeroListBuffer);
    EXPECT_EQ(written, testing_support::read_bytes(expected_name));
}

std::string report_for(const Summary& summary) {
    ScratchDir dir;
    std::string name = (dir / "report").string();
    platform::File file;
    EXPECT_TRUE(platform::open_output({name.c_str()}, &file));
    auto report = std::make_unique<text::TextOutput>();
    text::start_output(*report, file);
    run::write_summary_report(*report, summary);
    EXPECT_TRUE(text::flush_output(*report));
    EXPECT_TRUE(platform::close_file(file));
    return testing_support::read_bytes(name);
}

// The report's Japanese text is checked byte by byte in the message tests;
// here, where each number goes.
TEST(SummaryReport, NumbersInTheirPlaces) {
    std::string report = report_for({4, 1, 500, 4, 300, -4, -20});
    const std::string expected =
        "4 \x90l\x82\xaa\x93\xfc\x82\xea\x82\xbd\x82\xe6\x82\xa4\x82\xc5\x82\xb7\x81"
        "B\r\n"
        "\x82\xbb\x82\xcc\x82\xa4\x82\xbf"
        "0\x89~\x82\xcc\x90l\x82\xf0\x8f\x9c\x82\xad\x82\xc6"
        "3 \x90l\x82\xaa\x93\xfc\x82\xea\x82\xbd\x82\xe6\x82\xa4\x82\xc5\x82\xb7\x81"
        "B\r\n"
        "\x8d\xc5\x8d\x82\x8b\xe0\x8az >>4 \x82\xcc\x90l\x81"
        "F\\500\r\n"
        "1\x89\xf1\x82\xcc\x8d\xc5\x8d\x82\x8b\xe0\x8az >>-4 \x82\xcc\x90l\x81"
        "F\\300\r\n"
        "\x8d\x87\x8cv\x8b\xe0\x8az \x81"
        "F\\-20\r\n";
    EXPECT_EQ(report, expected);
}

TEST(SummaryReport, WideValuesAndExtremes) {
    std::string report = report_for({5000000000LL, 1, INT64_MAX, INT32_MIN, INT32_MIN, 0, INT64_MIN});
    EXPECT_EQ(report.rfind("5000000000 ", 0), 0U);
    EXPECT_NE(report.find("4999999999 "), std::string::npos);
    EXPECT_NE(report.find(">>-2147483648 "), std::string::npos);
    EXPECT_NE(report.find("\\9223372036854775807\r\n"), std::string::npos);
    EXPECT_NE(report.find("\\-2147483648\r\n"), std::string::npos);
    EXPECT_NE(report.find("\\-9223372036854775808\r\n"), std::string::npos);
}

}  // namespace
