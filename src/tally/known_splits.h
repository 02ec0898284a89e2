// The numbers known to come back, once a first pass has counted them: for
// the pass that finds which of them comes back first in the file. A run
// whose number is not among them cannot be that one, and takes one look at
// a small filter; only theirs are looked up and marked as seen.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace tally {

class KnownSplits {
public:
    // At most this many numbers: beyond them, the pass keeps a whole set.
    static constexpr std::int64_t kMost = std::int64_t{1} << 20;

    // Room for `count` numbers (at most kMost); false when the system
    // refuses it.
    bool open(std::int64_t count);
    // The numbers, rising as 32 bits, written into place by the caller
    // before the first add().
    std::uint32_t* numbers() { return numbers_.get(); }
    void numbers_written();

    // Adds the numbers of `count` closed runs, in order; returns the index
    // of the first that an earlier run had, or -1. Sets the flag given to
    // stop_at_first_split() once one comes back.
    int add(const std::int32_t* numbers, int count);
    void stop_at_first_split(std::atomic<bool>* flag) { stop_at_split_ = flag; }

private:
    static constexpr int kFilterBits = 20;
    static std::uint32_t filter_bit(std::uint32_t number) {
        return (number * 0x9E3779B1U) >> (32 - kFilterBits);
    }

    std::unique_ptr<std::uint32_t[]> numbers_;
    std::unique_ptr<bool[]> seen_;
    std::unique_ptr<std::uint64_t[]> filter_;
    std::int64_t count_ = 0;
    std::atomic<bool>* stop_at_split_ = nullptr;
};

}  // namespace tally
