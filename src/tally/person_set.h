// The person numbers of the runs closed so far, and those among them whose
// records are split into runs apart, counted as they come back.
//
// Each is a pair of NumberSets (tally/number_set.h): the numbers seen, and
// those seen again.
//
// Numbers come in batches, which the record loop gathers without a branch:
// the words or lists of a batch are fetched ahead first, so that their
// cache misses overlap. A set is one thread's: threads that read segments
// of one file side by side keep a set each (sets shared between cores
// spent most of their time passing cache lines from one core to the
// other). A number that two sets hold comes back, as does one that comes
// back within either: they are counted once the threads are done, chunk by
// chunk over all the sets, with no set changed.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "tally/number_set.h"

namespace tally {

class PersonSet {
public:
    PersonSet();
    PersonSet(const PersonSet&) = delete;
    PersonSet& operator=(const PersonSet&) = delete;

    // At most this many numbers at a time.
    static constexpr int kBatch = 256;

    // Adds the numbers of `count` closed runs, in order; returns the index
    // of the first whose number an earlier run had, or -1.
    int add(const std::int32_t* numbers, int count);

    // Has `flag` set once a number comes back.
    void stop_at_first_split(std::atomic<bool>* flag) { stop_at_split_ = flag; }

    // The numbers added more than once (0 when the set is not complete).
    std::int64_t split_count() const { return complete() ? splits_ : 0; }
    // Gives the room back: no number is kept from then on.
    void release();

    // Whether the room could be had, and the system gave every page asked
    // for: without it, no number is kept.
    bool complete() const { return complete_ && !seen_.failed() && !split_.failed(); }

    // How many runs of `number` it took: 0, 1, or 2 for two or more.
    int runs_of(std::uint32_t number) const { return !seen_.holds(number) ? 0 : split_.holds(number) ? 2 : 1; }

    // For a count over several sets: the numbers seen, and those seen again.
    const NumberSet& seen() const { return seen_; }
    const NumberSet& seen_again() const { return split_; }

private:
    void fetch_ahead_of(const std::int32_t* numbers, int i, int count) const;

    bool complete_ = false;
    NumberSet seen_;
    NumberSet split_;
    std::int64_t splits_ = 0;
    std::atomic<bool>* stop_at_split_ = nullptr;
};

// The sets of the threads that read one input side by side, the calling
// thread's first: the run owns them, in one array, and once the threads are
// done counts the numbers that come back, within one set or across them.
struct ThreadSets {
    static constexpr int kMost = 64;
    std::unique_ptr<PersonSet> sets[kMost];
    int count = 0;
};

// Whether every set is complete; without that, nobody can say which numbers
// came back.
bool complete(const ThreadSets& sets);

// The numbers that come back, where they are few: rising as 32 bits, as
// the count finds them, so that a file with a handful of them needs no
// second pass over the sets to list them.
struct FewSplits {
    static constexpr int kMost = 64;
    std::uint32_t numbers[kMost];
    int count = -1;  // -1: more than kMost, or not counted so
};

// The numbers that come back, in one set or across them, among those of
// chunks `from` up to `to`; the first `room` of them, rising as 32 bits,
// into `out`, where given.
std::int64_t count_range(const ThreadSets& sets, std::uint32_t from, std::uint32_t to, std::uint32_t* out = nullptr,
                         std::int64_t room = 0);

// The numbers that come back, counted by as many threads as there are sets
// (0 when they are not all complete); and, where `few` is given and they
// are few, listed there.
std::int64_t split_count(const ThreadSets& sets, FewSplits* few = nullptr);

// The numbers that come back, in one set or across them, rising as 32 bits,
// into `out`, which has room for `room`: how many, or -1 when there are more.
std::int64_t split_numbers(const ThreadSets& sets, std::uint32_t* out, std::int64_t room);

// Gives every set's room back.
void release(ThreadSets& sets);

// Whether any of the sets holds a number.
bool any_number_in(const ThreadSets& sets);

}  // namespace tally
