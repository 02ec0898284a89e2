// The reader has a fast path (ordinary lines taken in place from the block,
// scanned a word at a time when they have the common record form) and a
// plain path (every line copied byte by byte, scanned byte by byte). These
// tests feed the same bytes through both and check that every piece comes
// out with the same outcome, record and line number, and that a whole run of
// the record loop books the same tally either way.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "reference/reference_tally.h"
#include "tally/contribution_record.h"
#include "tally/record_loop.h"
#include "tally/tally_state.h"
#include "tally/zero_list.h"
#include "text/text_input.h"

namespace {

// A file made for one test and removed after it.
class TempFile {
public:
    explicit TempFile(const std::string& bytes) {
        // Named apart from the files of any other test run going on at the
        // same time.
        static const auto run = std::chrono::steady_clock::now().time_since_epoch().count();
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("tally_agreement_" + std::to_string(run) + "_" + std::to_string(counter++) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
        platform::File file;
        EXPECT_TRUE(platform::open_output({path_.string().c_str()}, &file));
        EXPECT_TRUE(platform::empty_file(file));
        EXPECT_TRUE(platform::write_all(file, bytes.data(), bytes.size()));
        EXPECT_TRUE(platform::close_file(file));
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() { std::filesystem::remove(path_); }

    std::string name() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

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
    TempFile file(bytes);
    platform::File handle;
    EXPECT_TRUE(platform::open_input({file.name().c_str()}, &handle));
    auto input = std::make_unique<text::TextInput>();  // large for the stack
    text::start_input(*input, handle);
    input->plain_only = plain_only;
    ReadAll all;
    while (const char* line = text::next_piece(*input)) {
        if (line >= input->block && line < input->block + sizeof input->block) ++all.in_place;
        tally::ContributionRecord record;
        tally::ScanResult result = tally::scan_padded_record(line, &record);
        Piece piece{result, 0, 0, input->line_number};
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
    }
    EXPECT_FALSE(input->read_failed);
    platform::close_file(handle);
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

// Inputs at the edges of the reading and scanning rules.
std::vector<std::string> tricky_inputs() {
    std::vector<std::string> inputs = {
        "",
        "\n",
        "\r\n\r\n\n",
        "5 *7",
        "5 *7\n",
        "5 *7\r\n",
        "5 *7\r",
        "5 *7\r\r\n",
        "5 *7\n\r",
        "10\r0 *5\r\n",
        "-\r5 *1\n",
        "+\r\r5 *1\n",
        "1\r\r2 *3\n",
        "12 *3\r4\n",
        "12 *3\r\r4\r\n",
        "12\r *3\n",
        "12 \r*\r3\n",
        " \t\v\f12\t*\t-3 and the rest\n",
        "+7 *+8\n",
        "-0 *-0\n",
        "-5 *-6\r\n",
        "5*7\n",
        "5 * 7\n",
        "5  *7\n",
        "5 x7\n",
        "5 **7\n",
        "*7\n",
        "5 *\n",
        "5 *\r\n",
        "5 *-\n",
        "- *5\n",
        " *5\n",
        "5 *7 8 *9\n",
        "5 *7x\n",
        "5 *7 \n",
        "12345678 *87654321\n",
        "-12345678 *87654321\r\n",
        "123456789 *1\n",
        "1 *123456789\r\n",
        "99999999 *99999999\n",
        "00000000 *00000000\n",
        "000000000000000000000000000042 *000000000000000000000000000007\n",
        "2147483647 *2147483647\n",
        "-2147483648 *1\n",
        "2147483648 *1\n",
        "1 *-2147483649\n",
        "1 *4294967296\n",
        "999999999999999999999999999999 *1\n",
        std::string("5 *7\0 9\n", 8),
        std::string("5\0 *7\n", 6),
        std::string("\0\n5 *7\n", 7),
        std::string("5 *7\n\x1a") + "8 *9\n",
        "5 *7\x1a\n",
        "\x1a",
        "5 *7\n8 *9\n\n10 *11\n",
        "5 *7\nnot a record\n8 *9\n",
        "5 *0\n-5 *0\n3 *3\n",
    };
    // Lines about the piece limit: short in bytes, long with their CRs, or
    // long enough to come in two or three pieces.
    for (std::size_t pad : {1015U, 1016U, 1017U, 1018U, 1019U, 1020U, 1021U, 1022U, 2040U, 2041U, 2042U, 2043U}) {
        inputs.push_back(repeated(' ', pad) + "5 *7\n8 *9\n");
        inputs.push_back(repeated(' ', pad) + "5 *7\r\n8 *9\r\n");
        inputs.push_back("1 *2\n" + repeated('\r', pad) + "5 *7\n");
        inputs.push_back("1 *2\n5 *" + repeated('7', pad) + "\n3 *4\n");
        inputs.push_back("1 *2\n" + repeated('x', pad) + "\n3 *4\n");
        inputs.push_back(repeated(' ', pad) + "5 *7");
    }
    // A record straddling the end of the first block at each offset.
    for (std::size_t shift = 0; shift < 24; ++shift) {
        std::string bytes;
        while (bytes.size() + 40 < text::kBlockSize - shift) bytes += "7 *3\r\n-12 *3\n";
        bytes += repeated(' ', text::kBlockSize - shift - bytes.size() - 1) + "\n";
        bytes += "-12345678 *87654321\r\n5 *6\n1\r2 *3\n";
        inputs.push_back(bytes);
    }
    return inputs;
}

TEST(TextInputAgreement, TrickyInputsReadAlikeOnBothPaths) {
    std::vector<std::string> inputs = tricky_inputs();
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
        if (below(10) == 0) text.insert(below(static_cast<std::uint32_t>(text.size()) + 1), "\r");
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

struct LoopRun {
    tally::SegmentTally tally;
    std::string zero_list;
};

// One run of the record loop over `bytes`, as the program makes it.
LoopRun run_loop(const std::string& bytes, bool plain_only) {
    TempFile input_file(bytes);
    platform::File input_handle;
    EXPECT_TRUE(platform::open_input({input_file.name().c_str()}, &input_handle));
    auto input = std::make_unique<text::TextInput>();
    auto zero_list = std::make_unique<tally::ZeroList>();
    text::start_input(*input, input_handle);
    input->plain_only = plain_only;
    // The zero lines stay in the buffer: no file is needed for them.
    tally::start_zero_list(*zero_list, platform::File{});
    LoopRun run;
    tally::read_records(*input, run.tally, *zero_list);
    platform::close_file(input_handle);
    EXPECT_FALSE(zero_list->failed) << "the zero list outgrew its buffer";
    run.zero_list.assign(zero_list->bytes, zero_list->used);
    return run;
}

void expect_loops_agree(const std::string& bytes, const std::string& what) {
    LoopRun fast = run_loop(bytes, false);
    LoopRun plain = run_loop(bytes, true);
    EXPECT_EQ(fast.tally.end, plain.tally.end) << what;
    EXPECT_EQ(fast.tally.lines, plain.tally.lines) << what;
    EXPECT_EQ(fast.zero_list, plain.zero_list) << what;
    EXPECT_EQ(tally::summary_of(fast.tally), tally::summary_of(plain.tally)) << what;
    EXPECT_EQ(fast.tally.open.person, plain.tally.open.person) << what;
    EXPECT_EQ(fast.tally.open.sum, plain.tally.open.sum) << what;
}

TEST(TextInputAgreement, RecordLoopBooksAlikeOnBothPaths) {
    for (const std::string& bytes : tricky_inputs()) expect_loops_agree(bytes, "tricky input");

    // Long runs of records, each ended a different way: by the end of the
    // data, by a line that is not a record, and by a number out of range.
    LineMaker maker(7);
    std::string records;
    for (int i = 0; i < 20000; ++i) {
        records += std::to_string(static_cast<std::int64_t>(maker.below(2000)) - 500) + " *" +
                   std::to_string(1 + i / (1 + static_cast<int>(maker.below(5)))) +
                   (maker.below(2) == 1 ? "\r\n" : "\n");
        if (maker.below(50) == 0) {
            // A line in two pieces, both records, on one line number.
            std::string first = "5 *" + std::to_string(i);
            records += first + repeated(' ', text::kPieceLimit - first.size()) + "6 *" + std::to_string(i) + "\n";
        }
        if (maker.below(50) == 0) records += "3\r0 *" + std::to_string(i) + "\n";
    }
    for (const std::string& ending :
         {std::string(), std::string("the end\n1 *1\n"), std::string("1 *99999999999\n2 *2\n")}) {
        LoopRun fast = run_loop(records + ending, false);
        EXPECT_GT(fast.tally.runs, 1000);
        EXPECT_FALSE(fast.zero_list.empty());
        expect_loops_agree(records + ending, "records then \"" + ending + "\"");
    }
}

}  // namespace
