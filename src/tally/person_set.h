// The person numbers of the runs closed so far, a bit per number, in pages
// made when a number in their range first comes: a file whose numbers lie
// close together takes a page or two, one whose numbers are spread over all
// of 32 bits at most 512 MiB. A second set of pages, made only where a
// number comes back, marks the numbers whose records are split into runs
// apart, and counts them.
//
// Threads that read segments of one file side by side share one set. Which
// of two runs of a number comes first in time then depends on the threads,
// but the count of numbers that come back does not: the first run of each
// number to be added finds its bit clear, every later one finds it set, and
// the first of those counts the number.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace tally {

class PersonSet {
public:
    // `shared`: threads add numbers at once.
    explicit PersonSet(bool shared = false);
    ~PersonSet();
    PersonSet(const PersonSet&) = delete;
    PersonSet& operator=(const PersonSet&) = delete;

    // Adds the number of a closed run; true when an earlier run had it. When
    // the room for a page cannot be had, the set stops taking numbers and
    // says so in complete().
    bool add(std::int32_t person);

    // Has `flag` set once a number comes back.
    void stop_at_first_split(std::atomic<bool>* flag) { stop_at_split_ = flag; }

    // The numbers added more than once.
    std::int64_t split_count() const { return split_count_.load(std::memory_order_relaxed); }
    // Whether every number added was kept.
    bool complete() const { return !lost_.load(std::memory_order_relaxed); }

private:
    struct Page;
    static constexpr int kPageBits = 16;  // numbers per page: 2^16, in 8 KiB
    static constexpr std::size_t kPages = std::size_t{1} << (32 - kPageBits);

    Page* page_of(Page** pages, std::uint32_t number);
    bool set_bit(Page* page, std::uint32_t number);

    bool shared_;
    Page** seen_;   // kPages entries, made zero and touched only where used
    Page** split_;  // likewise
    std::atomic<std::int64_t> split_count_{0};
    std::atomic<bool> lost_{false};
    std::atomic<bool>* stop_at_split_ = nullptr;
};

}  // namespace tally
