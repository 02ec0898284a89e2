#include "tally/known_splits.h"

#include <algorithm>
#include <new>

namespace tally {

bool KnownSplits::open(std::int64_t room) {
    if (room < 0 || room > kMost) return false;
    const auto n = static_cast<std::size_t>(room);
    numbers_.reset(new (std::nothrow) std::uint32_t[n]);
    filter_.reset(new (std::nothrow) std::uint64_t[(std::size_t{1} << kFilterBits) / 64]());
    count_ = 0;
    return numbers_ != nullptr && filter_ != nullptr;
}

bool KnownSplits::numbers_written(std::int64_t count) {
    seen_.reset(new (std::nothrow) bool[static_cast<std::size_t>(count)]());
    if (seen_ == nullptr) return false;
    count_ = count;
    for (std::int64_t i = 0; i < count_; ++i) {
        const std::uint32_t bit = filter_bit(numbers_[static_cast<std::size_t>(i)]);
        filter_[bit / 64] |= std::uint64_t{1} << (bit % 64);
    }
    return true;
}

std::int64_t KnownSplits::index_of(std::int32_t number) const {
    const auto n = static_cast<std::uint32_t>(number);
    const std::uint32_t bit = filter_bit(n);
    if ((filter_[bit / 64] & std::uint64_t{1} << (bit % 64)) == 0) return -1;
    const std::uint32_t* begin = numbers_.get();
    const std::uint32_t* end = begin + count_;
    const std::uint32_t* at = std::lower_bound(begin, end, n);
    return at == end || *at != n ? -1 : at - begin;
}

bool KnownSplits::any_in(std::uint32_t from, std::uint32_t to) const {
    const std::uint32_t* begin = numbers_.get();
    const std::uint32_t* end = begin + count_;
    const std::uint32_t* at = std::lower_bound(begin, end, from);
    return at != end && *at <= to;
}

bool open_sightings(Sightings& sightings, const KnownSplits& known) {
    if (known.count() > Sightings::kMostNumbers) return false;
    const auto n = static_cast<std::size_t>(known.count());
    sightings.known = &known;
    sightings.first.reset(new (std::nothrow) std::int64_t[n]());
    sightings.second.reset(new (std::nothrow) std::int64_t[n]());
    return sightings.first != nullptr && sightings.second != nullptr;
}

void add_sightings(Sightings& sightings, const std::int32_t* numbers, const std::int64_t* lines, int count) {
    for (int i = 0; i < count; ++i) {
        const std::int64_t j = sightings.known->index_of(numbers[i]);
        if (j < 0) continue;
        const auto at = static_cast<std::size_t>(j);
        if (sightings.first[at] == 0) {
            sightings.first[at] = lines[i];
        } else if (sightings.second[at] == 0) {
            sightings.second[at] = lines[i];
        }
    }
}

void add_front_sighting(Sightings& sightings, std::int32_t number, std::int64_t line) {
    const std::int64_t j = sightings.known->index_of(number);
    if (j < 0) return;
    if (sightings.front_count == Sightings::kMostFront) {
        sightings.front_full = true;
        return;
    }
    sightings.front_index[sightings.front_count] = j;
    sightings.front_line[sightings.front_count++] = line;
}

int KnownSplits::add(const std::int32_t* numbers, int count) {
    for (int i = 0; i < count; ++i) {
        const std::int64_t at = index_of(numbers[i]);
        if (at < 0) continue;
        bool& seen = seen_[static_cast<std::size_t>(at)];
        if (seen) {
            if (stop_at_split_ != nullptr) stop_at_split_->store(true, std::memory_order_relaxed);
            return i;
        }
        seen = true;
    }
    return -1;
}

}  // namespace tally
