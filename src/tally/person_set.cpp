#include "tally/person_set.h"

#include <atomic>

#include "platform/platform.h"
#include "text/word_bits.h"

namespace tally {

PersonSet::PersonSet(bool shared, bool large)
    : shared_(shared),
      seen_(static_cast<std::uint64_t*>(platform::zeroed_room(kWords * sizeof(std::uint64_t), large))),
      // The split bits are few and far between: a large page for each would
      // be mostly empty.
      split_table_(static_cast<std::uint32_t*>(platform::zeroed_room(kSplitTableBytes, false))),
      split_(static_cast<std::uint64_t*>(platform::zeroed_room(kSplitBytes, false))) {}

PersonSet::~PersonSet() { release(); }

void PersonSet::release() {
    platform::release_room(seen_, kWords * sizeof(std::uint64_t));
    platform::release_room(split_table_, kSplitTableBytes);
    platform::release_room(split_, kSplitBytes);
    seen_ = split_ = nullptr;
    split_table_ = nullptr;
}

int PersonSet::add(const std::int32_t* numbers, int count) {
    if (!complete()) return -1;
    int first = shared_ ? add_all<true>(numbers, count) : add_all<false>(numbers, count);
    if (first >= 0 && stop_at_split_ != nullptr) stop_at_split_->store(true, std::memory_order_relaxed);
    return first;
}

std::uint32_t PersonSet::shared_split_block(std::uint32_t& entry) {
    std::atomic_ref<std::uint32_t> at(entry);
    std::uint32_t block = at.load(std::memory_order_acquire);
    while (block == 0 || block == kBlockComing) {
        // The first thread to find no block takes the next one; any other
        // waits the few instructions until it is there.
        if (block == 0 && at.compare_exchange_weak(block, kBlockComing, std::memory_order_relaxed)) {
            block = std::atomic_ref<std::uint32_t>(split_blocks_used_).fetch_add(1, std::memory_order_relaxed);
            at.store(block, std::memory_order_release);
            break;
        }
        if (block == kBlockComing) block = at.load(std::memory_order_acquire);
    }
    return block;
}

template <bool shared>
int PersonSet::add_all(const std::int32_t* numbers, int count) {
    // The rooms in locals: the atomic operations would have them read
    // again from the object at every number.
    std::uint64_t* const seen_words = seen_;
    std::uint32_t* const table = split_table_;
    std::uint64_t* const split_words = split_;
    // The words first, fetched ahead of their turn, so that their cache
    // misses overlap.
    // (Four to a step: the loop's own count and test cost more than the
    // fetches otherwise.)
    auto fetch = [&](int i) { text::fetch_ahead(&seen_words[static_cast<std::uint32_t>(numbers[i]) / 64]); };
    int ahead = 0;
    for (; ahead + 4 <= count; ahead += 4) {
        fetch(ahead);
        fetch(ahead + 1);
        fetch(ahead + 2);
        fetch(ahead + 3);
    }
    for (; ahead < count; ++ahead) fetch(ahead);
    // Then the bits, in order: a number seen before gets its split bit, and
    // is counted when that bit is new.
    int first = -1;
    std::int64_t new_splits = 0;
    for (int i = 0; i < count; ++i) {
        auto number = static_cast<std::uint32_t>(numbers[i]);
        std::uint64_t bit = std::uint64_t{1} << (number % 64);
        std::uint64_t& seen = seen_words[number / 64];
        std::uint64_t seen_before = 0;
        if constexpr (shared) {
            std::atomic_ref<std::uint64_t> word(seen);
            // A bit that is set needs no write, which would take the cache
            // line from the other threads.
            seen_before = word.load(std::memory_order_relaxed) & bit;
            if (seen_before == 0) seen_before = word.fetch_or(bit, std::memory_order_relaxed) & bit;
            if (seen_before == 0) continue;
            // Of threads that set one split bit at once, one finds it new.
            std::uint32_t block = shared_split_block(table[number >> kSplitBlockBits]);
            std::atomic_ref<std::uint64_t> split(split_words[split_word(block, number)]);
            if ((split.load(std::memory_order_relaxed) & bit) == 0 &&
                (split.fetch_or(bit, std::memory_order_relaxed) & bit) == 0) {
                ++new_splits;
            }
        } else {
            seen_before = seen & bit;
            seen |= bit;
            // Whether a number comes back is as good as random from run to
            // run, so it is not branched on: a number seen for the first
            // time sets its bit in block 0, which nothing reads, and the
            // split bits are written only where numbers come back, so that
            // their blocks take memory only there.
            std::uint32_t* entry = seen_before != 0 ? &table[number >> kSplitBlockBits] : &no_block_;
            std::uint32_t block = *entry;
            if (block == 0 && seen_before != 0) block = *entry = split_blocks_used_++;
            std::uint64_t& split = split_words[split_word(block, number)];
            new_splits += static_cast<std::int64_t>((~split & seen_before) >> (number % 64));
            split |= bit;
        }
        if (first < 0 && seen_before != 0) first = i;
    }
    if (new_splits != 0) {
        if constexpr (shared) {
            std::atomic_ref<std::int64_t>(splits_).fetch_add(new_splits, std::memory_order_relaxed);
        } else {
            splits_ += new_splits;
        }
    }
    return first;
}

std::int64_t PersonSet::split_count() const { return complete() ? splits_ : 0; }

}  // namespace tally
