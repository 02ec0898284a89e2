#include "tally/person_set.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/platform.h"
#include "text/word_bits.h"

namespace tally {

namespace {

// How far ahead of its turn what a number needs is fetched.
constexpr int kFetchAhead = 16;
// How many chunks ahead of its turn the count of split numbers fetches a
// chunk's list.
constexpr std::uint32_t kCountAhead = 8;

}  // namespace

PersonSet::PersonSet() {
    complete_ = seen_.open() && split_.open();
    if (!complete_) release();
}

void PersonSet::release() {
    seen_.release();
    split_.release();
    complete_ = false;
}

int PersonSet::add(const std::int32_t* numbers, int count) {
    if (!complete()) return -1;
    // What the first numbers need is fetched first, and then each number's
    // ahead of its turn, so that the cache misses overlap.
    for (int i = 0; i < count && i < 2 * kFetchAhead; ++i) seen_.fetch_chunk(static_cast<std::uint32_t>(numbers[i]));
    for (int i = 0; i < count && i < kFetchAhead; ++i) seen_.fetch(static_cast<std::uint32_t>(numbers[i]));
    int first = -1;
    std::int64_t new_splits = 0;
    for (int i = 0; i < count; ++i) {
        fetch_ahead_of(numbers, i, count);
        auto number = static_cast<std::uint32_t>(numbers[i]);
        if (!seen_.add(number)) continue;
        if (!split_.add(number)) ++new_splits;
        if (first < 0) first = i;
    }
    splits_ += new_splits;
    if (first >= 0 && stop_at_split_ != nullptr) stop_at_split_->store(true, std::memory_order_relaxed);
    return first;
}

// What the numbers after the i-th need: the chunks' entries of those
// twice as far ahead, and what their chunks point to of those ahead.
void PersonSet::fetch_ahead_of(const std::int32_t* numbers, int i, int count) const {
    if (i + 2 * kFetchAhead < count) seen_.fetch_chunk(static_cast<std::uint32_t>(numbers[i + 2 * kFetchAhead]));
    if (i + kFetchAhead < count) seen_.fetch(static_cast<std::uint32_t>(numbers[i + kFetchAhead]));
}

bool complete(const ThreadSets& sets) {
    for (int i = 0; i < sets.count; ++i) {
        if (sets.sets[i] == nullptr || !sets.sets[i]->complete()) return false;
    }
    return sets.count > 0;
}

bool any_number_in(const ThreadSets& sets) {
    for (int i = 0; i < sets.count; ++i) {
        const NumberSet& seen = sets.sets[i]->seen();
        if (seen.first_chunk() < seen.end_chunk()) return true;
    }
    return false;
}

void release(ThreadSets& sets) {
    for (int i = 0; i < sets.count; ++i) {
        if (sets.sets[i] != nullptr) sets.sets[i]->release();
    }
}

std::int64_t count_range(const ThreadSets& sets, std::uint32_t from, std::uint32_t to) {
    // Chunk by chunk, a bit per number: once in the numbers seen of some
    // set, twice in those of another, or among the split marks of one.
    std::uint64_t once[NumberSet::kChunkWords] = {};
    std::uint64_t twice[NumberSet::kChunkWords] = {};
    std::uint64_t none[NumberSet::kChunkWords] = {};
    std::int64_t count = 0;
    using Form = NumberSet::Form;
    for (std::uint32_t chunk = from; chunk < to; ++chunk) {
        Form form = Form::none;
        for (int i = 0; i < sets.count; ++i) {
            const PersonSet& set = *sets.sets[i];
            if (chunk + kCountAhead < set.seen().end_chunk()) {
                set.seen().fetch((chunk + kCountAhead) << NumberSet::kChunkBits);
            }
            // A set's split marks are among its numbers seen: a chunk that
            // holds none of these holds none of those.
            if (!set.seen().holds_any_of(chunk)) continue;
            form = std::max(form, set.seen().count_in(chunk, once, twice));
            // A split mark counts as twice at once (what goes to `none` is
            // never read). A chunk of split marks in bit form is one of
            // numbers seen in bit form too.
            set.seen_again().count_in(chunk, twice, none);
        }
        if (form == Form::bits) {
            for (std::uint32_t w = 0; w < NumberSet::kChunkWords; ++w) {
                count += std::popcount(twice[w]);
                once[w] = twice[w] = 0;
            }
        } else if (form == Form::list) {
            // Only the words of the lists' numbers: the rest are clear.
            for (int i = 0; i < sets.count; ++i) {
                const PersonSet& set = *sets.sets[i];
                if (!set.seen().holds_any_of(chunk)) continue;
                count += set.seen().count_out(chunk, once, twice) + set.seen_again().count_out(chunk, once, twice);
            }
        }
    }
    return count;
}

std::int64_t split_numbers(const ThreadSets& sets, std::uint32_t* out, std::int64_t room) {
    std::uint64_t once[NumberSet::kChunkWords] = {};
    std::uint64_t twice[NumberSet::kChunkWords] = {};
    std::uint64_t none[NumberSet::kChunkWords] = {};
    std::uint32_t first = UINT32_MAX;
    std::uint32_t end = 0;
    for (int i = 0; i < sets.count; ++i) {
        first = std::min(first, sets.sets[i]->seen().first_chunk());
        end = std::max(end, sets.sets[i]->seen().end_chunk());
    }
    std::int64_t count = 0;
    for (std::uint32_t chunk = first; chunk < end; ++chunk) {
        bool any = false;
        // As count_range() marks them.
        for (int i = 0; i < sets.count; ++i) {
            const PersonSet& set = *sets.sets[i];
            if (!set.seen().holds_any_of(chunk)) continue;
            set.seen().count_in(chunk, once, twice);
            set.seen_again().count_in(chunk, twice, none);
            any = true;
        }
        if (!any) continue;
        for (std::uint32_t w = 0; w < NumberSet::kChunkWords; ++w) {
            for (std::uint64_t bits = twice[w]; bits != 0; bits &= bits - 1) {
                if (count == room) return -1;
                out[count++] =
                    chunk << NumberSet::kChunkBits | w * 64 | static_cast<std::uint32_t>(std::countr_zero(bits));
            }
            once[w] = twice[w] = none[w] = 0;
        }
    }
    return count;
}

namespace {

// A share of the chunks whose split numbers a thread counts.
struct CountShare {
    const ThreadSets* sets = nullptr;
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    std::int64_t count = 0;
    platform::Thread thread;
    bool started = false;
};

void count_share(void* argument) {
    auto& share = *static_cast<CountShare*>(argument);
    share.count = count_range(*share.sets, share.from, share.to);
}

}  // namespace

std::int64_t split_count(const ThreadSets& sets) {
    if (!complete(sets)) return 0;
    if (sets.count == 1) return sets.sets[0]->split_count();
    std::uint32_t first = UINT32_MAX;
    std::uint32_t end = 0;
    for (int i = 0; i < sets.count; ++i) {
        const NumberSet& seen = sets.sets[i]->seen();
        if (seen.first_chunk() < first) first = seen.first_chunk();
        if (seen.end_chunk() > end) end = seen.end_chunk();
    }
    if (first >= end) return 0;
    // The threads whose sets these are are done: as many count a share of
    // the chunks each, the calling thread one of them.
    constexpr int kMostShares = 64;
    CountShare shares[kMostShares];
    const int count = sets.count < kMostShares ? sets.count : kMostShares;
    const std::uint32_t step =
        (end - first + static_cast<std::uint32_t>(count) - 1) / static_cast<std::uint32_t>(count);
    for (int i = 0; i < count; ++i) {
        CountShare& share = shares[i];
        share.sets = &sets;
        const std::uint64_t from = first + static_cast<std::uint64_t>(step) * static_cast<std::uint64_t>(i);
        share.from = from < end ? static_cast<std::uint32_t>(from) : end;
        share.to = end - share.from > step ? share.from + step : end;
        if (i > 0) share.started = platform::start_thread(&share.thread, count_share, &share);
    }
    std::int64_t splits = 0;
    for (int i = 0; i < count; ++i) {
        CountShare& share = shares[i];
        if (share.started) {
            platform::join_thread(share.thread);
        } else {
            count_share(&share);
        }
        splits += share.count;
    }
    return splits;
}

}  // namespace tally
