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

    // Room for `room` numbers (at most kMost); false when the system
    // refuses it.
    bool open(std::int64_t room);
    // The numbers, rising as 32 bits, written into place by the caller
    // before the first add(): `count` of them. False when the system
    // refuses the room to mark them seen.
    std::uint32_t* numbers() { return numbers_.get(); }
    bool numbers_written(std::int64_t count);

    // Adds the numbers of `count` closed runs, in order; returns the index
    // of the first that an earlier run had, or -1. Sets the flag given to
    // stop_at_first_split() once one comes back.
    int add(const std::int32_t* numbers, int count);
    void stop_at_first_split(std::atomic<bool>* flag) { stop_at_split_ = flag; }

    // How many numbers; the index of `number` among them, or -1.
    std::int64_t count() const { return count_; }
    std::int64_t index_of(std::int32_t number) const;
    // Whether any is from `from` up to `to` (as 32 bits, both included).
    bool any_in(std::uint32_t from, std::uint32_t to) const;
    std::uint32_t number_at(std::int64_t index) const { return numbers_[static_cast<std::size_t>(index)]; }

private:
    static constexpr int kFilterBits = 20;
    static std::uint32_t filter_bit(std::uint32_t number) { return (number * 0x9E3779B1U) >> (32 - kFilterBits); }

    std::unique_ptr<std::uint32_t[]> numbers_;
    std::unique_ptr<bool[]> seen_;
    std::unique_ptr<std::uint64_t[]> filter_;
    std::int64_t count_ = 0;
    std::atomic<bool>* stop_at_split_ = nullptr;
};

// Where the runs of the known numbers stand in one segment of the input read
// on its own: the lines of the first two runs of each number among those it
// settles in order, and the runs settled where it meets the segments before
// (which come before them in the file), each by its number's index.
struct Sightings {
    static constexpr std::int64_t kMostNumbers = std::int64_t{1} << 16;
    static constexpr int kMostFront = 4;

    const KnownSplits* known = nullptr;
    std::unique_ptr<std::int64_t[]> first;  // 0: none
    std::unique_ptr<std::int64_t[]> second;
    std::int64_t front_index[kMostFront] = {};
    std::int64_t front_line[kMostFront] = {};
    int front_count = 0;
    bool front_full = false;  // more settled where it meets than there is room for
};

// Room for the sightings of `known` (at most Sightings::kMostNumbers);
// false when the system refuses it.
bool open_sightings(Sightings& sightings, const KnownSplits& known);

// The runs of `count` numbers settled in order, and their lines; or one
// settled where the segment meets those before it.
void add_sightings(Sightings& sightings, const std::int32_t* numbers, const std::int64_t* lines, int count);
void add_front_sighting(Sightings& sightings, std::int32_t number, std::int64_t line);

}  // namespace tally
