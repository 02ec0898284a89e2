// The program's record path against the plain reference model, on inputs
// made at random from a fixed seed: records of every shape, with the bytes
// that the reading rules treat specially mixed in.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "reference/reference_tally.h"
#include "support/record_path.h"

namespace {

class InputMaker {
public:
    explicit InputMaker(unsigned seed) : rng_(seed) {}

    std::string file() {
        std::string bytes;
        int lines = pick(0, 60);
        for (int i = 0; i < lines; ++i) bytes += line();
        if (chance(10)) bytes += odd_bytes();
        return bytes;
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    bool chance(int percent) { return pick(1, 100) <= percent; }

    std::string blanks() {
        static const char kBlanks[] = {' ', '\t', '\v', '\f', '\r'};
        std::string s;
        for (int n = chance(60) ? 0 : pick(1, 3); n > 0; --n) s += kBlanks[pick(0, 4)];
        return s;
    }

    std::string number() {
        std::string s;
        if (chance(20)) s += chance(70) ? '-' : '+';
        if (chance(10)) s += std::string(static_cast<std::size_t>(pick(1, 12)), '0');
        switch (chance(94) ? 9 : pick(0, 3)) {
            case 0:
                s += "0";
                break;
            case 1:
                s += std::to_string(2147483647 + pick(-2, 2) * 1LL);
                break;
            case 2:
                s += std::to_string(4294967296LL + pick(-3, 3));
                break;
            case 3:
                s += std::string(static_cast<std::size_t>(pick(11, 40)), '9');
                break;
            default:
                s += std::to_string(chance(10) ? 0 : pick(1, 999999));
                break;
        }
        if (chance(3)) {
            auto at = static_cast<std::size_t>(pick(0, static_cast<int>(s.size())));
            s.replace(at, 0, 1, '\r');
        }
        return s;
    }

    std::string person() {
        if (chance(10)) return "0";
        last_person_ = chance(55) ? last_person_ : pick(-3, 12);
        return std::to_string(last_person_);
    }

    std::string odd_bytes() {
        static const char kOdd[] = {'\0', '\x1a', '\r', '\n', 'x', '*', '-', '\x82'};
        std::string s;
        for (int n = pick(1, 4); n > 0; --n) s += kOdd[pick(0, 7)];
        return s;
    }

    std::string line() {
        std::string s;
        if (chance(1)) return chance(50) ? "\n" : odd_bytes() + "\n";
        if (chance(1)) s += std::string(static_cast<std::size_t>(pick(1000, 1030)), chance(50) ? ' ' : 'x');
        s += blanks() + (chance(1) ? "" : number()) + blanks();
        s += chance(1) ? odd_bytes() : "*";
        s += blanks() + (chance(1) ? "" : chance(3) ? number() : person());
        if (chance(10)) s += blanks() + "note";
        if (chance(2)) s += odd_bytes();
        if (chance(3)) s += std::string(static_cast<std::size_t>(pick(1000, 1100)), chance(50) ? ' ' : 'y');
        return s + (chance(50) ? "\r\n" : "\n");
    }

    std::mt19937 rng_;
    int last_person_ = 1;
};

// Random cut points for an input of `size` bytes: 1, 2 or 6 of them.
std::vector<std::vector<std::uint64_t>> cut_choices(std::mt19937& rng, std::size_t size) {
    std::vector<std::vector<std::uint64_t>> choices = {{}};
    for (int count : {1, 2, 6}) {
        std::vector<std::uint64_t> cuts(static_cast<std::size_t>(count));
        for (std::uint64_t& cut : cuts) cut = rng() % (size + 2);
        std::sort(cuts.begin(), cuts.end());
        choices.push_back(cuts);
    }
    return choices;
}

TEST(ReferenceAgreement, RandomInputsOnBothPathsInOneOrMoreSegments) {
    InputMaker maker(20261213);
    std::mt19937 cutter(77);
    std::mt19937 doubter(78);
    int out_of_range = 0;
    int deep = 0;
    int doubt_within = 0;
    for (int i = 0; i < 800; ++i) {
        std::string bytes = maker.file();
        // Every other file by person.
        const bool by_person = i % 2 == 1;
        reference::Outcome expected = reference::tally_bytes(bytes, by_person);
        out_of_range += expected.out_of_range ? 1 : 0;
        deep += expected.last_line > 10 ? 1 : 0;
        for (const std::vector<std::uint64_t>& cuts : cut_choices(cutter, bytes.size())) {
            // Where the file is cut, also with the count of records from
            // which sums may leave 64 bits lowered into the file's, so that
            // it is read again in one pass from the segment where that
            // record falls.
            std::int64_t doubt_from = cuts.empty() ? 0 : static_cast<std::int64_t>(doubter() % 70) + 1;
            doubt_within += doubt_from != 0 && doubt_from <= expected.records ? 1 : 0;
            for (auto [plain_only, sums_fit_below_records] : {std::pair{false, std::int64_t{0}},
                                                              {true, std::int64_t{0}},
                                                              {false, doubt_from},
                                                              {true, doubt_from}}) {
                if (cuts.empty() && sums_fit_below_records != 0) continue;
                // Every other file with two threads that take the segments
                // in turn, instead of one per segment.
                testing_support::ReadingWay way{.plain_only = plain_only,
                                                .cuts = cuts,
                                                .threads = i % 4 < 2 ? 0 : 2,
                                                .sums_fit_below_records = sums_fit_below_records,
                                                .by_person = by_person};
                std::string diff =
                    testing_support::differences(expected, testing_support::run_record_path(bytes, way).outcome);
                ASSERT_EQ(diff, "") << "input #" << i << " (" << testing_support::describe(way) << "):\n"
                                    << testing::PrintToString(bytes);
            }
        }
    }
    // The inputs must reach both kinds of end, and go deep enough to matter.
    EXPECT_GT(out_of_range, 40);
    EXPECT_GT(deep, 100);
    // And the record where sums come into doubt must often be among them.
    EXPECT_GT(doubt_within, 200);
}

// By person, a file without person 0 tallies as the plain tally of its
// records sorted stably by number, but for the highest single amount, whose
// tie goes to the earlier record of the file as it stands; and the program
// agrees, in one pass and in segments.
TEST(ReferenceAgreement, ByPersonIsThePlainTallyOfTheRecordsSortedByNumber) {
    std::mt19937 rng(20270103);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    for (int i = 0; i < 300; ++i) {
        std::vector<std::pair<int, std::string>> records;  // number, line
        int person = pick(1, 9);
        for (int n = pick(0, 40); n > 0; --n) {
            if (pick(1, 100) <= 60) person = pick(-4, 12);
            if (person == 0) person = 13;
            // Small amounts, so that totals are often 0; some large ones.
            int amount = pick(1, 100) <= 5 ? pick(-2000000000, 2000000000) : pick(-3, 3);
            records.emplace_back(person, std::to_string(amount) + " *" + std::to_string(person) + "\n");
        }
        std::string bytes;
        for (const auto& record : records) bytes += record.second;
        std::stable_sort(records.begin(), records.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::string sorted;
        for (const auto& record : records) sorted += record.second;

        reference::Outcome by_person = reference::tally_bytes(bytes, true);
        reference::Outcome expected = reference::tally_bytes(sorted);
        const reference::Outcome as_it_stands = reference::tally_bytes(bytes);
        expected.summary.top_single = as_it_stands.summary.top_single;
        expected.summary.top_single_person = as_it_stands.summary.top_single_person;
        expected.split_person = 0;
        expected.split_line = 0;
        expected.split_people = 0;
        ASSERT_EQ(testing_support::differences(expected, by_person), "") << testing::PrintToString(bytes);

        std::vector<std::uint64_t> cuts = {static_cast<std::uint64_t>(pick(0, static_cast<int>(bytes.size()))),
                                           static_cast<std::uint64_t>(pick(0, static_cast<int>(bytes.size())))};
        std::sort(cuts.begin(), cuts.end());
        for (const testing_support::ReadingWay& way :
             {testing_support::ReadingWay{.by_person = true},
              testing_support::ReadingWay{.cuts = cuts, .threads = 2, .by_person = true}}) {
            ASSERT_EQ(testing_support::differences(expected, testing_support::run_record_path(bytes, way).outcome), "")
                << testing_support::describe(way) << ":\n"
                << testing::PrintToString(bytes);
        }
    }
}

}  // namespace
