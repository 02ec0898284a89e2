// The scan of one line into a record: the shapes a record takes, CRs
// anywhere, the lines that end the records, numbers at and past their
// limits, and a zero byte that ends what the scan sees.
#include "tally/contribution_record.h"

#include "tally/common_line.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

using tally::ContributionRecord;
using tally::scan_record;
using tally::ScanResult;

struct Case {
    std::string line;
    ScanResult result;
    std::int32_t amount = 0;
    std::int32_t person = 0;
};

const Case kCases[] = {
    // The usual shapes of a record.
    {"100 *3\n", ScanResult::record, 100, 3},
    {"100*3\n", ScanResult::record, 100, 3},
    {"100 * 3\n", ScanResult::record, 100, 3},
    {"-20 *3 paid late\n", ScanResult::record, -20, 3},
    {"010 *007\n", ScanResult::record, 10, 7},
    {"+5*+6", ScanResult::record, 5, 6},
    {"-0 *-0\n", ScanResult::record, 0, 0},
    {"\t\v\f 7\t*\t8\n", ScanResult::record, 7, 8},
    {"5 *3abc\n", ScanResult::record, 5, 3},
    {"5 *3 *4 *5\n", ScanResult::record, 5, 3},
    // CRs are not there as far as the scan is concerned.
    {"100 *3\r\n", ScanResult::record, 100, 3},
    {"10\r0 *3\n", ScanResult::record, 100, 3},
    {"-\r\r7\r*\r-\r8\r\n", ScanResult::record, -7, -8},
    {"\r\r100\r \r*3\n", ScanResult::record, 100, 3},
    // Where the records end.
    {"100 +3\n", ScanResult::not_record},
    {"100 5\n", ScanResult::not_record},
    {"\n", ScanResult::not_record},
    {"", ScanResult::not_record},
    {" \t \n", ScanResult::not_record},
    {"abc\n", ScanResult::not_record},
    {"100\n", ScanResult::not_record},
    {"100", ScanResult::not_record},
    {" *5\n", ScanResult::not_record},
    {"- 5 *1\n", ScanResult::not_record},
    {"0x10 *1\n", ScanResult::not_record},
    {"5 ** 3\n", ScanResult::not_record},
    {"5 *- 3\n", ScanResult::not_record},
    {"\x82\x50 *1\n", ScanResult::not_record},
    {"100 \x81\x96 3\n", ScanResult::not_record},
    // "/" and ":", the bytes just before "0" and after "9", are no digits
    // wherever a number may stand; after the person number anything goes.
    {"5 *:\n", ScanResult::not_record},
    {"5 */\n", ScanResult::not_record},
    {"5 *-:\n", ScanResult::not_record},
    {"5 *+/\r\n", ScanResult::not_record},
    {":5 *1\n", ScanResult::not_record},
    {"/5 *1\n", ScanResult::not_record},
    {"-:5 *1\n", ScanResult::not_record},
    {"5: *1\n", ScanResult::not_record},
    {"5/*1\n", ScanResult::not_record},
    {"5 *1:\n", ScanResult::record, 5, 1},
    {"5 *9/\r\n", ScanResult::record, 5, 9},
    {"12345678 *:\n", ScanResult::not_record},
    {"5 *1234567:\n", ScanResult::record, 5, 1234567},
    // An amount and the mark with no person number ends the records.
    {"100 *\n", ScanResult::not_record},
    {"100 *x\n", ScanResult::not_record},
    {"100 *", ScanResult::not_record},
    // The text ends at its line feed: what follows is not part of the line.
    {"100 *\n7\n", ScanResult::not_record},
    {"100\n*7\n", ScanResult::not_record},
    // 32-bit edges, and numbers read whole, however long.
    {"2147483647 *-2147483648\n", ScanResult::record, 2147483647, INT32_MIN},
    {"-2147483648 *2147483647\n", ScanResult::record, INT32_MIN, 2147483647},
    {"000000000000000000000000000012 *1\n", ScanResult::record, 12, 1},
    {"2147483648 *1\n", ScanResult::out_of_range},
    {"-2147483649 *1\n", ScanResult::out_of_range},
    {"1 *2147483648\n", ScanResult::out_of_range},
    {"4294967296 *1\n", ScanResult::out_of_range},
    {"18446744073709551616 *1\n", ScanResult::out_of_range},
    {"99999999999999999999999999999999 *1\n", ScanResult::out_of_range},
    // 9 and 10 digits, where the word-at-a-time scan takes a second word.
    {"123456789 *987654321\r\n", ScanResult::record, 123456789, 987654321},
    {"-999999999 *1000000000\n", ScanResult::record, -999999999, 1000000000},
    {"12 *0000000012\n", ScanResult::record, 12, 12},
    {"-0000012345 *0000067890\n", ScanResult::record, -12345, 67890},
    {"2147483647 *2147483647\n", ScanResult::record, INT32_MAX, INT32_MAX},
    {"12 *00000000012\n", ScanResult::record, 12, 12},
    {"12345678 *123456789x\n", ScanResult::record, 12345678, 123456789},
    {"1 *9999999999\n", ScanResult::out_of_range},
    {"-2147483649 *2147483647\r\n", ScanResult::out_of_range},
    {"12345678: *1\n", ScanResult::not_record},
    {"1 *12345678/\n", ScanResult::record, 1, 12345678},
    {"214748364\r8 *1\n", ScanResult::out_of_range},
    // Out of range only counts on a line of the record's form.
    {"99999999999999999999999 5\n", ScanResult::not_record},
    {"99999999999999999999999 *\n", ScanResult::not_record},
    {"99999999999999999999999\n", ScanResult::not_record},
};

TEST(ScanRecord, LinesAndTheirOutcomes) {
    for (const Case& c : kCases) {
        ContributionRecord record;
        ScanResult result = scan_record(c.line.c_str(), &record);
        EXPECT_EQ(result, c.result) << '"' << c.line << '"';
        if (result == ScanResult::record && c.result == ScanResult::record) {
            EXPECT_EQ(record.amount, c.amount) << c.line;
            EXPECT_EQ(record.person, c.person) << c.line;
            EXPECT_EQ(record.mark, '*');
        }
        // The record loop's scan, which reads the common form a word at a
        // time, gives the same.
        const std::string padded = c.line + std::string(tally::kScanPadding + tally::kCommonScanReach, '\0');
        ContributionRecord fast;
        ScanResult fast_result = tally::scan_padded_record(padded.c_str(), &fast);
        EXPECT_EQ(fast_result, c.result) << "word at a time: \"" << c.line << '"';
        if (fast_result == ScanResult::record && c.result == ScanResult::record) {
            EXPECT_EQ(fast.amount, c.amount) << "word at a time: " << c.line;
            EXPECT_EQ(fast.person, c.person) << "word at a time: " << c.line;
        }
        // And it takes every line of the common form itself, whatever the
        // length of its numbers, and no other line: the plain scan behind
        // it would hide a line turned down by mistake.
        static const std::regex common_form("-?[0-9]{1,10} \\*[0-9]{1,10}\r?\n");
        bool common = std::regex_match(c.line, common_form) && c.result == ScanResult::record;
        ContributionRecord word;
        EXPECT_EQ(tally::scan_common_line(padded.c_str(), &word), common ? c.line.size() : 0)
            << "common form: \"" << c.line << '"';
    }
}

// A zero byte ends what the scan sees, wherever it stands.
TEST(ScanRecord, ZeroByteEndsTheText) {
    struct NulCase {
        std::string line;
        ScanResult result;
        std::int32_t person;
    };
    const NulCase cases[] = {
        {std::string("1\0 *2\n", 6), ScanResult::not_record, 0},
        {std::string("1 \0*2\n", 6), ScanResult::not_record, 0},
        {std::string("1 *\0"
                     "2\n",
                     6),
         ScanResult::not_record, 0},
        {std::string("1 *2\0"
                     "3\n",
                     7),
         ScanResult::record, 2},
        {std::string("\0"
                     "1 *2\n",
                     6),
         ScanResult::not_record, 0},
    };
    for (const NulCase& c : cases) {
        ContributionRecord record;
        EXPECT_EQ(scan_record(c.line.data(), &record), c.result);
        if (c.result == ScanResult::record) {
            EXPECT_EQ(record.person, c.person);
        }
    }
}

}  // namespace
