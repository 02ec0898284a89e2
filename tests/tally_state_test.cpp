#include "tally/tally_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/test_files.h"
#include "tally/summary_report.h"

namespace {

using tally::ContributionRecord;
using tally::TallyState;
using testing_support::ScratchDir;

// A TextOutput over a scratch file, read back once done.
class CapturedOutput {
public:
    CapturedOutput() {
        name_ = (dir_ / "out").string();
        EXPECT_TRUE(platform::open_output(name_.c_str(), &file_));
        text::start_output(*out_, file_);
    }
    text::TextOutput& out() { return *out_; }
    std::string bytes() {
        EXPECT_TRUE(text::flush_output(*out_));
        EXPECT_TRUE(platform::close_file(file_));
        return testing_support::read_bytes(name_);
    }

private:
    ScratchDir dir_;
    std::string name_;
    platform::File file_;
    std::unique_ptr<text::TextOutput> out_ = std::make_unique<text::TextOutput>();
};

struct Case {
    const char* name;
    std::vector<std::pair<std::int32_t, std::int32_t>> records;  // (amount, person)
    std::int64_t people, zero_people, top_total;
    std::int32_t top_total_person, top_single, top_single_person;
    std::int64_t grand_total;
    std::string zero_list;
};

const Case kCases[] = {
    {"typical run", {{100, 1}, {0, 2}, {50, 2}, {0, 3}, {300, 4}, {200, 4}}, 4, 1, 500, 4, 300, 4, 650, "*3\r\n"},
    {"no records", {}, 0, 0, 0, 0, 0, 0, 0, ""},
    {"two zero runs, listed in order", {{0, 1}, {0, 2}}, 2, 2, 0, 0, 0, 0, 0, "*1\r\n*2\r\n"},
    {"a number that comes back is a new person; ties go to the earlier run",
     {{10, 1}, {10, 2}, {10, 1}},
     3,
     0,
     10,
     1,
     10,
     1,
     30,
     ""},
    {"a run that sums to zero is listed", {{-5, 1}, {5, 1}, {7, 2}}, 2, 1, 7, 2, 7, 2, 7, "*1\r\n"},
    {"a run numbered 0 takes the next number", {{100, 0}, {50, 5}, {10, 6}}, 2, 0, 150, 5, 100, 0, 160, ""},
    {"a last run numbered 0 is closed as person 0", {{5, 1}, {0, 0}}, 2, 1, 5, 1, 5, 1, 5, "*0\r\n"},
    {"negative sums are neither listed nor the top", {{-3, 1}, {-4, 2}}, 2, 0, 0, 0, 0, 0, -7, ""},
    {"negative person numbers print with their sign", {{0, -12}}, 1, 1, 0, 0, 0, 0, 0, "*-12\r\n"},
    {"sums go past 32 bits without wrapping",
     {{2147483647, 1}, {1, 1}},
     1,
     0,
     2147483648LL,
     1,
     2147483647,
     1,
     2147483648LL,
     ""},
};

TEST(Tally, RunsCountersAndZeroList) {
    for (const Case& c : kCases) {
        CapturedOutput zero_list;
        TallyState state;
        for (auto [amount, person] : c.records) {
            ASSERT_TRUE(tally::add_record(state, ContributionRecord{amount, '*', person}, zero_list.out()));
        }
        tally::finish_tally(state, zero_list.out());
        EXPECT_EQ(state.people, c.people) << c.name;
        EXPECT_EQ(state.zero_people, c.zero_people) << c.name;
        EXPECT_EQ(state.top_total, c.top_total) << c.name;
        EXPECT_EQ(state.top_total_person, c.top_total_person) << c.name;
        EXPECT_EQ(state.top_single, c.top_single) << c.name;
        EXPECT_EQ(state.top_single_person, c.top_single_person) << c.name;
        EXPECT_EQ(state.grand_total, c.grand_total) << c.name;
        EXPECT_EQ(zero_list.bytes(), c.zero_list) << c.name;
    }
}

// A sum that would leave 64 bits refuses the record and leaves the state as it was.
TEST(Tally, SumOverflowIsRefused) {
    CapturedOutput zero_list;
    TallyState state;
    ASSERT_TRUE(tally::add_record(state, ContributionRecord{1, '*', 1}, zero_list.out()));
    state.current_sum = INT64_MAX - 1;
    state.grand_total = INT64_MAX - 1;
    ASSERT_TRUE(tally::add_record(state, ContributionRecord{1, '*', 1}, zero_list.out()));
    TallyState before = state;
    EXPECT_FALSE(tally::add_record(state, ContributionRecord{1, '*', 1}, zero_list.out()));
    EXPECT_EQ(state.current_sum, before.current_sum);
    EXPECT_EQ(state.grand_total, before.grand_total);
    EXPECT_EQ(state.people, before.people);

    // The grand total alone can overflow too, across people.
    state.current_sum = 0;
    EXPECT_FALSE(tally::add_record(state, ContributionRecord{5, '*', 2}, zero_list.out()));
    EXPECT_EQ(state.people, before.people);
    EXPECT_TRUE(tally::add_record(state, ContributionRecord{-5, '*', 2}, zero_list.out()));
    EXPECT_EQ(zero_list.bytes(), "*1\r\n");
}

std::string report_for(const TallyState& state) {
    CapturedOutput report;
    tally::write_summary_report(report.out(), state);
    return report.bytes();
}

// The report's Japanese text is checked byte by byte in the message tests;
// here, where each number goes.
TEST(SummaryReport, NumbersInTheirPlaces) {
    TallyState state;
    state.people = 4;
    state.zero_people = 1;
    state.top_total = 500;
    state.top_total_person = 4;
    state.top_single = 300;
    state.top_single_person = -4;
    state.grand_total = -20;
    std::string report = report_for(state);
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
    TallyState state;
    state.people = 5000000000LL;
    state.zero_people = 1;
    state.top_total = INT64_MAX;
    state.top_total_person = INT32_MIN;
    state.top_single = INT32_MIN;
    state.grand_total = INT64_MIN;
    std::string report = report_for(state);
    EXPECT_EQ(report.rfind("5000000000 ", 0), 0U);
    EXPECT_NE(report.find("4999999999 "), std::string::npos);
    EXPECT_NE(report.find(">>-2147483648 "), std::string::npos);
    EXPECT_NE(report.find("\\9223372036854775807\r\n"), std::string::npos);
    EXPECT_NE(report.find("\\-2147483648\r\n"), std::string::npos);
    EXPECT_NE(report.find("\\-9223372036854775808\r\n"), std::string::npos);
}

}  // namespace
