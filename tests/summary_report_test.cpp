// The summary report's five lines: where each of the seven figures goes,
// and figures as wide as their types allow.
#include "run/summary_report.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/expected_text.h"
#include "support/memory_sink.h"

namespace {

std::string report_for(const tally::Summary& summary) {
    return testing_support::written([&](text::TextOutput& out) { run::write_summary_report(out, summary); });
}

// The report's Japanese text is checked byte by byte in the message tests;
// here, where each number goes.
TEST(SummaryReport, NumbersInTheirPlaces) {
    const std::string written = report_for({.people = 4,
                                            .zero_people = 1,
                                            .top_total = 500,
                                            .top_total_person = 4,
                                            .top_single = 300,
                                            .top_single_person = -4,
                                            .grand_total = -20});
    const std::string expected = testing_support::report(
        {.people = 4, .others = 3, .top_person = 4, .top = 500, .single_person = -4, .single = 300, .total = -20});
    EXPECT_EQ(written, expected);
}

TEST(SummaryReport, WideValuesAndExtremes) {
    std::string report = report_for({.people = 5000000000LL,
                                     .zero_people = 1,
                                     .top_total = INT64_MAX,
                                     .top_total_person = INT32_MIN,
                                     .top_single = INT32_MIN,
                                     .grand_total = INT64_MIN});
    EXPECT_EQ(report.rfind("5000000000 ", 0), 0U);
    EXPECT_NE(report.find("4999999999 "), std::string::npos);
    EXPECT_NE(report.find(">>-2147483648 "), std::string::npos);
    EXPECT_NE(report.find("\\9223372036854775807\r\n"), std::string::npos);
    EXPECT_NE(report.find("\\-2147483648\r\n"), std::string::npos);
    EXPECT_NE(report.find("\\-9223372036854775808\r\n"), std::string::npos);
}

}  // namespace
