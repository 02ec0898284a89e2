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
    // `side_by_side`: the set of one of the threads that read segments of a
    // file side by side, whose first number to come back another pass
    // finds.
    explicit PersonSet(bool side_by_side = false);
    PersonSet(const PersonSet&) = delete;
    PersonSet& operator=(const PersonSet&) = delete;

    // At most this many numbers at a time.
    static constexpr int kBatch = 256;

    // Adds the numbers of `count` closed runs, in order; returns the index
    // of the first whose number an earlier run had, or -1.
    int add(const std::int32_t* numbers, int count);

    // Takes `other`, another thread's set that is done: from then on, its
    // numbers count as if they had been added here (the set's own add()
    // does not look there).
    void take_in(std::unique_ptr<PersonSet> other);

    // Has `flag` set once a number comes back.
    void stop_at_first_split(std::atomic<bool>* flag) { stop_at_split_ = flag; }

    // The numbers added more than once.
    std::int64_t split_count() const;
    // Gives the room back: no number is kept from then on.
    void release();

    bool side_by_side() const { return side_by_side_; }

    // The numbers that come back, here and in the sets taken in, among
    // those of chunks `from` up to `to`.
    std::int64_t count_range(std::uint32_t from, std::uint32_t to) const;

    // Whether the room could be had, here and in the sets taken in:
    // without it, no number is kept.
    bool complete() const;

private:
    void fetch_ahead_of(const std::int32_t* numbers, int i, int count) const;
    // The numbers that come back here and in the sets taken in, counted
    // by as many threads as there are sets.
    std::int64_t count_splits() const;

    bool side_by_side_;
    bool complete_ = false;
    NumberSet seen_;
    NumberSet split_;
    std::int64_t splits_ = 0;
    std::atomic<bool>* stop_at_split_ = nullptr;
    std::unique_ptr<PersonSet> taken_in_;  // and those it took in, in turn
};

}  // namespace tally
