#include "tally/known_splits.h"

#include <algorithm>
#include <new>

namespace tally {

bool KnownSplits::open(std::int64_t count) {
    if (count < 0 || count > kMost) return false;
    const auto n = static_cast<std::size_t>(count);
    numbers_.reset(new (std::nothrow) std::uint32_t[n]);
    seen_.reset(new (std::nothrow) bool[n]());
    filter_.reset(new (std::nothrow) std::uint64_t[(std::size_t{1} << kFilterBits) / 64]());
    count_ = count;
    return numbers_ != nullptr && seen_ != nullptr && filter_ != nullptr;
}

void KnownSplits::numbers_written() {
    for (std::int64_t i = 0; i < count_; ++i) {
        const std::uint32_t bit = filter_bit(numbers_[static_cast<std::size_t>(i)]);
        filter_[bit / 64] |= std::uint64_t{1} << (bit % 64);
    }
}

int KnownSplits::add(const std::int32_t* numbers, int count) {
    const std::uint32_t* begin = numbers_.get();
    const std::uint32_t* end = begin + count_;
    for (int i = 0; i < count; ++i) {
        const auto number = static_cast<std::uint32_t>(numbers[i]);
        const std::uint32_t bit = filter_bit(number);
        if ((filter_[bit / 64] & std::uint64_t{1} << (bit % 64)) == 0) continue;
        const std::uint32_t* at = std::lower_bound(begin, end, number);
        if (at == end || *at != number) continue;
        bool& seen = seen_[static_cast<std::size_t>(at - begin)];
        if (seen) {
            if (stop_at_split_ != nullptr) stop_at_split_->store(true, std::memory_order_relaxed);
            return i;
        }
        seen = true;
    }
    return -1;
}

}  // namespace tally
