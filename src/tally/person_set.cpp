#include "tally/person_set.h"

#include <atomic>
#include <bit>

#include "platform/platform.h"
#include "text/word_bits.h"

namespace tally {

PersonSet::PersonSet(bool shared, bool large)
    : shared_(shared),
      seen_(static_cast<std::uint64_t*>(platform::zeroed_room(kWords * sizeof(std::uint64_t), large))),
      // The split bits are few and far between: a large page for each would
      // be mostly empty.
      split_(static_cast<std::uint64_t*>(platform::zeroed_room(kWords * sizeof(std::uint64_t), false))) {}

PersonSet::~PersonSet() { release(); }

void PersonSet::release() {
    platform::release_room(seen_, kWords * sizeof(std::uint64_t));
    platform::release_room(split_, kWords * sizeof(std::uint64_t));
    seen_ = split_ = nullptr;
}

int PersonSet::add(const std::int32_t* numbers, int count) {
    if (!complete()) return -1;
    int first = shared_ ? add_all<true>(numbers, count) : add_all<false>(numbers, count);
    if (first >= 0 && stop_at_split_ != nullptr) stop_at_split_->store(true, std::memory_order_relaxed);
    return first;
}

template <bool shared>
int PersonSet::add_all(const std::int32_t* numbers, int count) {
    // The words first, fetched ahead of their turn, so that their cache
    // misses overlap.
    for (int i = 0; i < count; ++i) text::fetch_ahead(&seen_[static_cast<std::uint32_t>(numbers[i]) / 64]);
    // Then the bits, in order: a number seen before gets its split bit.
    int first = -1;
    for (int i = 0; i < count; ++i) {
        auto number = static_cast<std::uint32_t>(numbers[i]);
        std::uint64_t bit = std::uint64_t{1} << (number % 64);
        std::uint64_t& seen = seen_[number / 64];
        std::uint64_t seen_before = 0;
        if constexpr (shared) {
            std::atomic_ref<std::uint64_t> word(seen);
            // A bit that is set needs no write, which would take the cache
            // line from the other threads.
            seen_before = word.load(std::memory_order_relaxed) & bit;
            if (seen_before == 0) seen_before = word.fetch_or(bit, std::memory_order_relaxed) & bit;
        } else {
            seen_before = seen & bit;
            seen |= bit;
        }
        std::uint32_t stretch = number >> kStretchBits;
        std::uint64_t stretch_bit = std::uint64_t{1} << (stretch % 64);
        if constexpr (shared) {
            if (seen_before == 0) continue;
            std::atomic_ref<std::uint64_t> split(split_[number / 64]);
            if ((split.load(std::memory_order_relaxed) & bit) == 0) split.fetch_or(bit, std::memory_order_relaxed);
            std::atomic_ref<std::uint64_t> marks(written_[stretch / 64]);
            if ((marks.load(std::memory_order_relaxed) & stretch_bit) == 0) {
                marks.fetch_or(stretch_bit, std::memory_order_relaxed);
            }
        } else {
            // Whether a number comes back is as good as random from run to
            // run, so it is not branched on: a number seen for the first
            // time sets its bits in words that nothing reads (eight in turn,
            // so that each write need not wait for the one before), and the
            // split bits are written only where numbers come back, so that
            // their room takes memory only there.
            std::uint64_t* nowhere = &nowhere_[static_cast<std::size_t>(i % 8) * 2];
            std::uint64_t* split = seen_before != 0 ? &split_[number / 64] : nowhere;
            std::uint64_t* written = seen_before != 0 ? &written_[stretch / 64] : nowhere + 1;
            *split |= bit;
            *written |= stretch_bit;
        }
        if (first < 0 && seen_before != 0) first = i;
    }
    return first;
}

std::int64_t PersonSet::split_count() const {
    if (!complete()) return 0;
    // Only the stretches written are read: reading the rest would give the
    // whole room memory on some systems, and take its time on all.
    constexpr std::size_t kWordsInStretch = (std::size_t{1} << kStretchBits) / 64;
    std::int64_t count = 0;
    for (std::size_t mark_word = 0; mark_word < kStretches / 64; ++mark_word) {
        for (std::uint64_t marks = written_[mark_word]; marks != 0; marks &= marks - 1) {
            std::size_t stretch = mark_word * 64 + static_cast<std::size_t>(std::countr_zero(marks));
            const std::uint64_t* words = split_ + stretch * kWordsInStretch;
            // Most words are zero: the count of bits (a call, where the CPU
            // is not assumed to have the instruction) only for the others.
            for (std::size_t i = 0; i < kWordsInStretch; ++i) {
                if (words[i] != 0) count += std::popcount(words[i]);
            }
        }
    }
    return count;
}

}  // namespace tally
