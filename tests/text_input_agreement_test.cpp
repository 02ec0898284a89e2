// The reader has a fast path (ordinary lines taken in place from the block,
// scanned a word at a time when they have the common record form) and a
// plain path (every line copied byte by byte, scanned byte by byte). These
// tests feed the same bytes through both and check that every piece comes
// out with the same outcome, record and line number.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/test_files.h"
#include "support/tricky_inputs.h"
#include "tally/contribution_record.h"
#include "text/text_input.h"

namespace {

struct Piece {
    tally::ScanResult result;
    std::int32_t amount;
    std::int32_t person;
    std::int64_t line_number;

    bool operator==(const Piece&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Piece& piece) {
    return out << "{result " << static_cast<int>(piece.result) << ", amount " << piece.amount << ", person "
               << piece.person << ", line " << piece.line_number << "}";
}

struct ReadAll {
    std::vector<Piece> pieces;
    std::size_t in_place = 0;  // pieces handed out from the block itself
};

// Reads every piece of `bytes`, scanning each with the scanner the record
// loop uses; on the fast path each piece is also checked against the plain
// scanner.
ReadAll read_all(const std::string& bytes, bool plain_only) {
    testing_support::InputFile file(bytes);
    auto input = std::make_unique<text::TextInput>();  // large for the stack
    text::ReadingTask task = text::whole_file();
    task.plain_only = plain_only;
    input->start(file.file(), task);
    ReadAll all;
    text::take_lines(*input, [&](const char* line, std::int64_t line_number, bool in_place) {
        if (in_place) ++all.in_place;
        tally::ContributionRecord record;
        tally::ScanResult result = tally::scan_padded_record(line, &record);
        Piece piece{result, 0, 0, line_number};
        if (result == tally::ScanResult::record) {
            EXPECT_EQ(record.mark, '*');
            piece.amount = record.amount;
            piece.person = record.person;
        }
        tally::ContributionRecord plain_record;
        tally::ScanResult plain_result = tally::scan_record(line, &plain_record);
        EXPECT_EQ(plain_result, result) << "piece at line " << piece.line_number;
        if (plain_result == tally::ScanResult::record && result == tally::ScanResult::record) {
            EXPECT_EQ(plain_record.amount, record.amount) << "piece at line " << piece.line_number;
            EXPECT_EQ(plain_record.person, record.person) << "piece at line " << piece.line_number;
        }
        all.pieces.push_back(piece);
        return false;
    });
    EXPECT_FALSE(input->read_failed());
    return all;
}

void expect_paths_agree(const std::string& bytes, const std::string& what) {
    ReadAll fast = read_all(bytes, false);
    ReadAll plain = read_all(bytes, true);
    EXPECT_EQ(plain.in_place, 0U) << what;
    ASSERT_EQ(fast.pieces.size(), plain.pieces.size()) << what;
    for (std::size_t i = 0; i < fast.pieces.size(); ++i) {
        ASSERT_EQ(fast.pieces[i], plain.pieces[i]) << what << ", piece " << i;
    }
}

std::string repeated(char c, std::size_t n) { return std::string(n, c); }

TEST(TextInputAgreement, TrickyInputsReadAlikeOnBothPaths) {
    std::vector<std::string> inputs = testing_support::tricky_inputs();
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        expect_paths_agree(inputs[i], "tricky input " + std::to_string(i));
    }
}

// A random line: mostly records of the common form, many not, with every
// kind of byte the rules single out.
class LineMaker {
public:
    explicit LineMaker(std::uint32_t seed) : random_(seed) {}

    std::string line() {
        std::string text;
        switch (below(10)) {
            case 0:
                text = blanks() + number() + blanks() + mark() + blanks() + number() + tail();
                break;
            case 1:
                // (A Ctrl-Z would end the data: the tricky inputs have those.)
                text = pick({"", "*", "x", " * 5", "5 *", "-", std::string(1, '\0')});
                break;
            case 2:
                text = repeated(pick({" ", "\r", "9"})[0], 1000 + below(60)) + "5 *7";
                break;
            default:
                text = std::to_string(static_cast<std::int64_t>(below(200000000)) - 100000000) + " *" +
                       std::to_string(below(100000000));
                break;
        }
        return text + pick({"\n", "\r\n", "\n", "\r\n", "\r\r\n", "\n\r"});
    }

    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(random_() % n); }

private:
    std::string pick(std::initializer_list<std::string> choices) {
        return choices.begin()[below(static_cast<std::uint32_t>(choices.size()))];
    }

    std::string digits(std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i) text += static_cast<char>('0' + below(10));
        return text;
    }

    std::string number() {
        std::string text = pick({"", "", "", "-", "+", "-\r"}) + digits(1 + below(below(4) == 0 ? 30 : 9));
        if (below(10) == 0) text.insert(below(static_cast<std::uint32_t>(text.size()) + 1), 1, '\r');
        return text;
    }

    std::string blanks() { return pick({"", "", "", " ", "  ", "\t", "\r", "\v\f"}); }
    std::string mark() { return pick({"*", "*", "*", "*", "*", "*", "**", "x", ""}); }
    std::string tail() {
        return pick({"", "", "", " tail", "7",
                     std::string("\0"
                                 "9",
                                 2),
                     " *3"});
    }

    std::mt19937 random_;
};

TEST(TextInputAgreement, RandomLinesReadAlikeOnBothPaths) {
    LineMaker maker(20240601);
    for (int round = 0; round < 4; ++round) {
        std::string bytes;
        for (int i = 0; i < 3000; ++i) bytes += maker.line();
        expect_paths_agree(bytes, "random round " + std::to_string(round));
        // The comparison means something only if both paths were taken and
        // the scans gave every kind of outcome.
        ReadAll fast = read_all(bytes, false);
        EXPECT_GT(fast.in_place, fast.pieces.size() / 2);
        EXPECT_LT(fast.in_place, fast.pieces.size());
        std::size_t seen[3] = {};
        for (const Piece& piece : fast.pieces) ++seen[static_cast<int>(piece.result)];
        EXPECT_GT(seen[static_cast<int>(tally::ScanResult::record)], 1000U);
        EXPECT_GT(seen[static_cast<int>(tally::ScanResult::not_record)], 100U);
        EXPECT_GT(seen[static_cast<int>(tally::ScanResult::out_of_range)], 10U);
    }
}

}  // namespace
