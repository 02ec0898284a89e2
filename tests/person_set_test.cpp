// The sets of person numbers against a plain count of each number, on
// shapes that take every form of a chunk: lists that grow, lists that turn
// into bits, a room of lists packed many times over, and the sets of threads
// taken into one.
#include "tally/person_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/platform.h"

namespace {

using tally::NumberSet;
using tally::PersonSet;

struct Expected {
    std::int64_t split = 0;
    std::int64_t distinct = 0;
    std::vector<std::uint32_t> split_numbers;  // rising as 32 bits
    std::vector<int> first_per_batch;          // of each batch, as add() returns it
};

Expected count_plainly(const std::vector<std::int32_t>& numbers) {
    Expected e;
    std::unordered_map<std::int32_t, int> seen;
    int first = -1;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        int times = ++seen[numbers[i]];
        if (times == 1) ++e.distinct;
        if (times == 2) {
            ++e.split;
            e.split_numbers.push_back(static_cast<std::uint32_t>(numbers[i]));
        }
        if (times >= 2 && first < 0) first = static_cast<int>(i % PersonSet::kBatch);
        if ((i + 1) % PersonSet::kBatch == 0 || i + 1 == numbers.size()) {
            e.first_per_batch.push_back(first);
            first = -1;
        }
    }
    std::sort(e.split_numbers.begin(), e.split_numbers.end());
    return e;
}

struct Shape {
    std::string name;
    std::vector<std::int32_t> numbers;
};

std::vector<Shape> shapes() {
    std::mt19937 random(7);
    std::vector<Shape> all;
    // Close together: every chunk turns into bits, and every number comes
    // back.
    Shape close{"close together, each twice", {}};
    for (int round = 0; round < 2; ++round) {
        for (std::int32_t n = 0; n < 20000; ++n) close.numbers.push_back(n * 7 % 20000);
    }
    all.push_back(close);
    // Far apart over all of 32 bits, negative numbers among them: lists of
    // a number or two each.
    Shape spread{"spread over 32 bits", {}};
    for (int i = 0; i < 300000; ++i) spread.numbers.push_back(static_cast<std::int32_t>(random()));
    for (int i = 0; i < 300000; i += 3) spread.numbers.push_back(spread.numbers[static_cast<std::size_t>(i)]);
    all.push_back(spread);
    // Some 40 numbers to a chunk over 2^27: lists that grow and move, a few
    // MiB of them, so that the room of lists is packed again and again.
    Shape growing{"lists that grow", {}};
    for (int i = 0; i < 1200000; ++i) growing.numbers.push_back(static_cast<std::int32_t>(random() % (1U << 27)));
    all.push_back(growing);
    // A chunk filled to exactly the most its list holds, then one more, in
    // a random order, every number twice, the second time in another order.
    Shape edge{"a chunk at the edge of its forms", {}};
    std::vector<std::int32_t> chunk;
    for (std::uint32_t i = 0; i <= NumberSet::kDenseFrom; ++i)
        chunk.push_back(static_cast<std::int32_t>(5 * NumberSet::kChunkSize + i * 31 % NumberSet::kChunkSize));
    std::shuffle(chunk.begin(), chunk.end(), random);
    edge.numbers = chunk;
    std::shuffle(chunk.begin(), chunk.end(), random);
    edge.numbers.insert(edge.numbers.end(), chunk.begin(), chunk.end());
    all.push_back(edge);
    // The benchmark's kind: 3 to 8 digits, so that some chunks are bits and
    // some lists, with numbers coming back at every distance.
    Shape mixed{"3 to 8 digits", {}};
    for (int i = 0; i < 400000; ++i) {
        std::int32_t low = 100;
        for (std::uint32_t d = random() % 6; d > 0; --d) low *= 10;
        mixed.numbers.push_back(low + static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(9 * low)));
    }
    all.push_back(mixed);
    // The lowest and highest numbers and those at the edges of chunks.
    all.push_back({"edges", {INT32_MIN, INT32_MAX, 0, -1, 4095, 4096, 4095, INT32_MIN, -1, 4096, INT32_MAX, 0}});
    return all;
}

TEST(PersonSet, OneThreadCountsEachNumberThatComesBackAndFindsTheFirstOfEachBatch) {
    for (const Shape& shape : shapes()) {
        SCOPED_TRACE(shape.name);
        Expected expected = count_plainly(shape.numbers);
        PersonSet people;
        ASSERT_TRUE(people.complete());
        std::vector<int> firsts;
        for (std::size_t at = 0; at < shape.numbers.size(); at += PersonSet::kBatch) {
            int count = static_cast<int>(std::min<std::size_t>(PersonSet::kBatch, shape.numbers.size() - at));
            firsts.push_back(people.add(shape.numbers.data() + at, count));
        }
        EXPECT_EQ(people.split_count(), expected.split);
        EXPECT_EQ(firsts, expected.first_per_batch);
    }
}

struct Adder {
    PersonSet* people;
    const std::vector<std::int32_t>* numbers;
    int threads;
    int index;
};

// Thread `index` of `threads` adds every threads-th batch.
void add_batches(void* argument) {
    const Adder& a = *static_cast<Adder*>(argument);
    for (std::size_t at = static_cast<std::size_t>(a.index) * PersonSet::kBatch; at < a.numbers->size();
         at += static_cast<std::size_t>(a.threads) * PersonSet::kBatch) {
        int count = static_cast<int>(std::min<std::size_t>(PersonSet::kBatch, a.numbers->size() - at));
        a.people->add(a.numbers->data() + at, count);
    }
}

// Threads that add to a set each, the sets then counted together: a number
// that comes back within one set, or that two sets hold, is counted once,
// and numbers added to one of them after count with the others.
TEST(PersonSet, SetsOfThreadsCountEachNumberThatComesBackOnce) {
    for (const Shape& shape : shapes()) {
        SCOPED_TRACE(shape.name);
        Expected expected = count_plainly(shape.numbers);
        for (int threads : {2, 4}) {
            tally::ThreadSets sets;
            std::vector<Adder> adders;
            for (int i = 0; i < threads; ++i) {
                sets.sets[i] = std::make_unique<PersonSet>();
                ASSERT_TRUE(sets.sets[i]->complete());
                adders.push_back({sets.sets[i].get(), &shape.numbers, threads, i});
            }
            sets.count = threads;
            std::vector<platform::Thread> running(static_cast<std::size_t>(threads));
            for (int i = 1; i < threads; ++i) {
                ASSERT_TRUE(platform::start_thread(&running[static_cast<std::size_t>(i)], add_batches,
                                                   &adders[static_cast<std::size_t>(i)]));
            }
            add_batches(&adders[0]);
            for (int i = 1; i < threads; ++i) {
                platform::join_thread(running[static_cast<std::size_t>(i)]);
            }
            ASSERT_TRUE(tally::complete(sets));
            // The count lists them too, where they are few.
            tally::FewSplits few;
            EXPECT_EQ(tally::split_count(sets, &few), expected.split) << threads << " threads";
            if (expected.split <= tally::FewSplits::kMost) {
                EXPECT_EQ(std::vector<std::uint32_t>(few.numbers, few.numbers + few.count), expected.split_numbers);
            } else {
                EXPECT_EQ(few.count, -1);
            }
            // The same numbers, listed rising, where there is room for them.
            std::vector<std::uint32_t> listed(static_cast<std::size_t>(expected.split) + 1);
            const auto room = static_cast<std::int64_t>(expected.split);
            ASSERT_EQ(tally::split_numbers(sets, listed.data(), room), expected.split);
            listed.pop_back();
            EXPECT_EQ(listed, expected.split_numbers);
            if (expected.split > 0) {
                EXPECT_EQ(tally::split_numbers(sets, listed.data(), room - 1), -1);
            }
            // Every number is there now: added once more, each comes back.
            const std::int32_t* all = shape.numbers.data();
            for (std::size_t at = 0; at < shape.numbers.size(); at += PersonSet::kBatch) {
                sets.sets[0]->add(
                    all + at, static_cast<int>(std::min<std::size_t>(PersonSet::kBatch, shape.numbers.size() - at)));
            }
            EXPECT_EQ(tally::split_count(sets), expected.distinct);
        }
    }
}

// A set that could not be had, or failed, leaves the sets of the run
// without a count: nobody can say which numbers came back.
TEST(PersonSet, ASetThatFailedLeavesTheRunsSetsWithoutACount) {
    tally::ThreadSets sets;
    sets.sets[0] = std::make_unique<PersonSet>();
    sets.sets[1] = std::make_unique<PersonSet>();
    sets.count = 2;
    const std::int32_t numbers[] = {1, 2, 3};
    sets.sets[0]->add(numbers, 3);
    sets.sets[1]->add(numbers, 3);
    EXPECT_EQ(tally::split_count(sets), 3);
    sets.sets[1]->release();
    EXPECT_FALSE(tally::complete(sets));
    EXPECT_EQ(tally::split_count(sets), 0);
}

TEST(NumberSet, AChunkTurnsIntoBitsOnceItsListIsFull) {
    NumberSet set;
    ASSERT_TRUE(set.open());
    const std::uint32_t base = 9 * NumberSet::kChunkSize;
    for (std::uint32_t i = 0; i < NumberSet::kDenseFrom; ++i) EXPECT_FALSE(set.add(base + 2 * i));
    EXPECT_FALSE(set.in_bits(base));
    for (std::uint32_t i = 0; i < NumberSet::kDenseFrom; ++i) EXPECT_TRUE(set.add(base + 2 * i));
    EXPECT_FALSE(set.in_bits(base));
    EXPECT_FALSE(set.add(base + 1));
    EXPECT_TRUE(set.in_bits(base));
    EXPECT_FALSE(set.in_bits(base + NumberSet::kChunkSize));
    // Every number of the list is among the bits.
    for (std::uint32_t i = 0; i < NumberSet::kDenseFrom; ++i) EXPECT_TRUE(set.add(base + 2 * i));
    EXPECT_TRUE(set.add(base + 1));
    EXPECT_FALSE(set.add(base + 3));
}

TEST(NumberSet, ChunksTakeTheirBitFormWhereTheRoomOfListsIsFull) {
    // A room of 64 KiB holds some two thousand short lists: numbers in ten
    // thousand chunks, added twice, fill it many times over.
    NumberSet set;
    ASSERT_TRUE(set.open(std::size_t{64} << 10));
    std::mt19937 random(11);
    constexpr std::uint32_t kSpread = 10000 * NumberSet::kChunkSize;
    std::vector<std::uint32_t> numbers(60000);
    for (std::uint32_t& n : numbers) n = static_cast<std::uint32_t>(random() % kSpread);
    std::unordered_map<std::uint32_t, int> seen;
    int mismatches = 0;
    for (int round = 0; round < 2; ++round) {
        for (std::uint32_t n : numbers) {
            bool was_there = seen[n]++ > 0;
            if (set.add(n) != was_there) ++mismatches;
        }
    }
    EXPECT_EQ(mismatches, 0);
    int in_bits = 0;
    for (std::uint32_t chunk = 0; chunk < 10000; ++chunk) in_bits += set.in_bits(chunk * NumberSet::kChunkSize) ? 1 : 0;
    // Six numbers to a chunk keep their lists where there is room.
    EXPECT_GT(in_bits, 0);
    EXPECT_LT(in_bits, 10000);
}

// A room that stays nearly full (numbers so spread out that few chunks fill
// their lists, as random 32-bit numbers are) is not packed again for each
// new list: a pass over the room frees an eighth of it, or the chunk takes
// its bit form at once.
TEST(NumberSet, ANearlyFullRoomIsNotPackedForEveryNewList) {
    NumberSet set;
    ASSERT_TRUE(set.open(std::size_t{64} << 10));
    // Three numbers in each of 20,000 chunks, in random order: lists for
    // some three thousand of them fill the room.
    std::mt19937 random(12);
    std::vector<std::uint32_t> numbers;
    for (std::uint32_t chunk = 0; chunk < 20000; ++chunk) {
        const std::uint32_t base = chunk * NumberSet::kChunkSize;
        for (int i = 0; i < 3; ++i)
            numbers.push_back(base + static_cast<std::uint32_t>(random() % NumberSet::kChunkSize));
    }
    std::shuffle(numbers.begin(), numbers.end(), random);
    std::unordered_map<std::uint32_t, int> seen;
    int mismatches = 0;
    for (std::uint32_t n : numbers) {
        bool was_there = seen[n]++ > 0;
        if (set.add(n) != was_there) ++mismatches;
    }
    ASSERT_FALSE(set.failed());
    EXPECT_EQ(mismatches, 0);
    // Packed for each new or grown list once the room is full, it would be
    // tens of thousands of times.
    EXPECT_LT(set.lists_packed(), 100U) << "packed " << set.lists_packed() << " times";
}

}  // namespace
