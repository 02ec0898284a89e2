// The person numbers of the runs closed so far, a bit per number: 512 MiB
// of room for all of 32 bits, set aside once, of which the system gives
// memory only to the pages written. A file whose numbers lie close together
// takes a page or two; one whose numbers are spread over all of 32 bits at
// most the 512 MiB. The numbers whose records are split into runs apart
// are marked too, and counted as their marks are set: a bit per number
// again, in blocks of 512 numbers (a cache line) handed out in order as
// their first mark comes, behind a table of where each block is, so that
// marks few and far between take a line each rather than a page.
//
// Numbers come in batches, which the record loop gathers without a branch:
// the words of a batch are fetched ahead first, so that their cache misses
// overlap. Threads that read segments of one file side by side share one
// set and set its bits with atomic operations. Which of two runs of a
// number comes first in time then depends on the threads, but which numbers
// come back more than once, and so their count, does not.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace tally {

class PersonSet {
public:
    // `shared`: threads add numbers at once. `large`: many numbers are to
    // come (a large file), for which the room of the numbers seen is worth
    // the system's large pages.
    explicit PersonSet(bool shared = false, bool large = false);
    ~PersonSet();
    PersonSet(const PersonSet&) = delete;
    PersonSet& operator=(const PersonSet&) = delete;

    // At most this many numbers at a time.
    static constexpr int kBatch = 256;

    // Adds the numbers of `count` closed runs, in order; returns the index
    // of the first whose number an earlier run had, or -1.
    int add(const std::int32_t* numbers, int count);

    // Has `flag` set once a number comes back.
    void stop_at_first_split(std::atomic<bool>* flag) { stop_at_split_ = flag; }

    // The numbers added more than once (counted as their split bits are
    // set).
    std::int64_t split_count() const;
    // Gives the room back: no number is kept from then on.
    void release();

    // Whether threads add numbers at once.
    bool shared() const { return shared_; }

    // Whether the room could be had: without it, no number is kept.
    bool complete() const { return seen_ != nullptr && split_table_ != nullptr && split_ != nullptr; }

private:
    static constexpr std::size_t kWords = (std::size_t{1} << 32) / 64;
    // The split marks: blocks of 2^9 numbers, one cache line each.
    static constexpr int kSplitBlockBits = 9;
    static constexpr std::size_t kSplitBlocks = (std::size_t{1} << 32) >> kSplitBlockBits;
    static constexpr std::size_t kSplitBlockWords = (std::size_t{1} << kSplitBlockBits) / 64;
    static constexpr std::size_t kSplitTableBytes = kSplitBlocks * sizeof(std::uint32_t);
    // Block 0 takes the marks of numbers seen for the first time, and
    // nothing reads it; the others are handed out from 1 on.
    static constexpr std::size_t kSplitBytes = (kSplitBlocks + 1) * kSplitBlockWords * sizeof(std::uint64_t);
    // A table entry while a thread takes a block for it.
    static constexpr std::uint32_t kBlockComing = UINT32_MAX;

    static std::size_t split_word(std::uint32_t block, std::uint32_t number) {
        return std::size_t{block} * kSplitBlockWords + (number / 64) % kSplitBlockWords;
    }
    // The block of the table entry `entry`, taken now if it has none.
    std::uint32_t shared_split_block(std::uint32_t& entry);

    template <bool shared>
    int add_all(const std::int32_t* numbers, int count);

    bool shared_;
    std::uint64_t* seen_;
    std::uint32_t* split_table_;  // per block of numbers: its block of marks, 0 none yet
    std::uint64_t* split_;
    std::uint32_t split_blocks_used_ = 1;
    std::uint32_t no_block_ = 0;  // the table entry of numbers seen for the first time
    std::int64_t splits_ = 0;     // the split bits set
    std::atomic<bool>* stop_at_split_ = nullptr;
};

}  // namespace tally
