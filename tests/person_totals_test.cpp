// The totals of person numbers against a plain map, on shapes that make the
// table grow many times over, collide, and hold the numbers it treats apart
// (0, the lowest and the highest); tables of threads added into one; and a
// total that leaves 64 bits.
#include "tally/person_totals.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using tally::PersonTotals;

std::map<std::int32_t, std::int64_t> contents(const PersonTotals& table) {
    std::map<std::int32_t, std::int64_t> seen;
    table.for_each([&](std::int32_t number, std::int64_t total) {
        EXPECT_EQ(seen.count(number), 0U) << "number " << number << " twice";
        seen[number] = total;
    });
    return seen;
}

struct Shape {
    std::string name;
    std::vector<std::int32_t> numbers;
};

std::vector<Shape> shapes() {
    std::mt19937 rng(34);
    std::vector<Shape> all;
    Shape dense{"dense, rising and coming back", {}};
    for (int round = 0; round < 3; ++round) {
        for (std::int32_t n = -1000; n < 30000; ++n) dense.numbers.push_back(n);
    }
    all.push_back(dense);
    Shape spread{"spread over 32 bits", {}};
    for (int i = 0; i < 200000; ++i) spread.numbers.push_back(static_cast<std::int32_t>(rng()));
    for (int i = 0; i < 50000; ++i) spread.numbers.push_back(spread.numbers[rng() % spread.numbers.size()]);
    all.push_back(spread);
    Shape few{"few numbers, the ends of the range and 0", {}};
    for (int i = 0; i < 5000; ++i) {
        static const std::int32_t kFew[] = {0, INT32_MIN, INT32_MAX, -1, 1, 7};
        few.numbers.push_back(kFew[rng() % 6]);
    }
    all.push_back(few);
    // Numbers a multiple of a large power of two apart: the same low bits.
    Shape strided{"the same low bits", {}};
    for (std::uint32_t i = 0; i < 40000; ++i) strided.numbers.push_back(static_cast<std::int32_t>(i * 65536));
    all.push_back(strided);
    return all;
}

TEST(PersonTotals, AgreesWithAPlainMapInBatchesOfEverySize) {
    std::mt19937 rng(35);
    for (const Shape& shape : shapes()) {
        std::map<std::int32_t, std::int64_t> expected;
        PersonTotals table;
        std::vector<std::int64_t> sums;
        for (std::size_t i = 0; i < shape.numbers.size(); ++i) {
            sums.push_back(static_cast<std::int64_t>(rng() % 2001) - 1000);
            expected[shape.numbers[i]] += sums.back();
        }
        for (std::size_t at = 0; at < shape.numbers.size();) {
            int batch =
                static_cast<int>(std::min<std::size_t>(1 + rng() % PersonTotals::kBatch, shape.numbers.size() - at));
            table.add(&shape.numbers[at], &sums[at], batch);
            at += static_cast<std::size_t>(batch);
        }
        EXPECT_TRUE(table.complete()) << shape.name;
        EXPECT_EQ(table.count(), static_cast<std::int64_t>(expected.size())) << shape.name;
        EXPECT_EQ(contents(table), expected) << shape.name;
    }
}

TEST(PersonTotals, TablesOfThreadsAddUpAsOne) {
    std::mt19937 rng(36);
    std::map<std::int32_t, std::int64_t> expected;
    PersonTotals first;
    PersonTotals second;
    for (int i = 0; i < 100000; ++i) {
        auto number = static_cast<std::int32_t>(rng() % 60000) - 30000;
        std::int64_t sum = static_cast<std::int64_t>(rng() % 100) - 50;
        expected[number] += sum;
        (i % 3 == 0 ? first : second).add(number, sum);
    }
    first.add(second);
    EXPECT_EQ(contents(first), expected);
    // Into an empty table, too.
    PersonTotals empty;
    empty.add(first);
    EXPECT_EQ(contents(empty), expected);
}

// Tables that give what an earlier one holds to it: together they hold each
// number once, with its whole total, and none of them grew.
TEST(PersonTotals, TablesThatGiveToEarlierOnesHoldEachNumberOnce) {
    std::mt19937 rng(37);
    std::map<std::int32_t, std::int64_t> expected;
    PersonTotals tables[3];
    for (int i = 0; i < 60000; ++i) {
        // 0 among them, in every table.
        auto number = i % 1000 == 0 ? 0 : static_cast<std::int32_t>(rng() % 40000) - 20000;
        std::int64_t sum = static_cast<std::int64_t>(rng() % 100) - 50;
        expected[number] += sum;
        tables[i % 3].add(number, sum);
    }
    PersonTotals* each[] = {&tables[0], &tables[1], &tables[2]};
    std::int64_t held = 0;
    for (int i = 1; i < 3; ++i) ASSERT_TRUE(tables[i].give_to_earlier(each, i));
    std::map<std::int32_t, std::int64_t> together;
    for (const PersonTotals& table : tables) {
        held += table.count();
        for (auto [number, total] : contents(table)) {
            EXPECT_EQ(together.count(number), 0U) << "number " << number << " in two tables";
            together[number] = total;
        }
    }
    EXPECT_EQ(together, expected);
    EXPECT_EQ(held, static_cast<std::int64_t>(expected.size()));
}

TEST(PersonTotals, ATotalThatLeaves64BitsIsNoted) {
    for (std::int32_t number : {0, 5, INT32_MIN}) {
        PersonTotals table;
        table.add(9, INT64_MAX);
        table.add(number, INT64_MAX);
        EXPECT_TRUE(table.complete());
        table.add(number, 1);
        EXPECT_FALSE(table.complete());
        EXPECT_TRUE(table.out_of_range());
        EXPECT_FALSE(table.no_room());
        EXPECT_EQ(table.out_of_range_number(), number);
    }
    // Going back below the limit within 64 bits is no overflow.
    PersonTotals table;
    table.add(1, INT64_MAX);
    table.add(1, -5);
    table.add(1, 5);
    EXPECT_TRUE(table.complete());
    EXPECT_EQ(contents(table), (std::map<std::int32_t, std::int64_t>{{1, INT64_MAX}}));
}

}  // namespace
