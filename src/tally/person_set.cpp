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

namespace {

// The numbers of `chunk`, from every set, as bits: once in the numbers seen
// of some set, twice in those of another, or among the split marks of one.
// Returns the widest form they take; what a chunk kCountAhead on needs is
// fetched meanwhile.
NumberSet::Form mark_chunk(const ThreadSets& sets, std::uint32_t chunk, std::uint64_t* once, std::uint64_t* twice) {
    std::uint64_t none[NumberSet::kChunkWords];
    using Form = NumberSet::Form;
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
    return form;
}

// After mark_chunk() of a chunk in list form: how many of its numbers are
// twice, their offsets into `found` where given, and the marks cleared.
std::uint32_t take_listed(const ThreadSets& sets, std::uint32_t chunk, std::uint64_t* once, std::uint64_t* twice,
                          std::uint16_t* found) {
    // Only the words of the lists' numbers: the rest are clear.
    std::uint32_t count = 0;
    for (int i = 0; i < sets.count; ++i) {
        const PersonSet& set = *sets.sets[i];
        if (!set.seen().holds_any_of(chunk)) continue;
        count += set.seen().count_out(chunk, once, twice, found == nullptr ? nullptr : found + count);
        count += set.seen_again().count_out(chunk, once, twice, found == nullptr ? nullptr : found + count);
    }
    return count;
}

}  // namespace

std::int64_t count_range(const ThreadSets& sets, std::uint32_t from, std::uint32_t to, std::uint32_t* out,
                         std::int64_t room) {
    std::uint64_t once[NumberSet::kChunkWords] = {};
    std::uint64_t twice[NumberSet::kChunkWords] = {};
    // A list's numbers twice, from every set's two lists.
    std::uint16_t found[ThreadSets::kMost * 2 * NumberSet::kDenseFrom];
    std::int64_t count = 0;
    using Form = NumberSet::Form;
    for (std::uint32_t chunk = from; chunk < to; ++chunk) {
        const Form form = mark_chunk(sets, chunk, once, twice);
        const std::uint32_t base = chunk << NumberSet::kChunkBits;
        if (form == Form::bits) {
            for (std::uint32_t w = 0; w < NumberSet::kChunkWords; ++w) {
                if (count >= room) {
                    count += std::popcount(twice[w]);
                } else {
                    for (std::uint64_t bits = twice[w]; bits != 0; bits &= bits - 1, ++count) {
                        if (count < room)
                            out[count] = base | w * 64 | static_cast<std::uint32_t>(std::countr_zero(bits));
                    }
                }
                once[w] = twice[w] = 0;
            }
        } else if (form == Form::list) {
            const bool listing = count < room;
            const std::uint32_t listed = take_listed(sets, chunk, once, twice, listing ? found : nullptr);
            if (listing) {
                // Each once: a number's twice mark goes with the first entry
                // that has it.
                std::sort(found, found + listed);
                for (std::uint32_t i = 0; i < listed && count + i < room; ++i) out[count + i] = base | found[i];
            }
            count += listed;
        }
    }
    return count;
}

std::int64_t split_numbers(const ThreadSets& sets, std::uint32_t* out, std::int64_t room) {
    std::uint32_t first = UINT32_MAX;
    std::uint32_t end = 0;
    for (int i = 0; i < sets.count; ++i) {
        first = std::min(first, sets.sets[i]->seen().first_chunk());
        end = std::max(end, sets.sets[i]->seen().end_chunk());
    }
    if (first >= end) return 0;
    const std::int64_t count = count_range(sets, first, end, out, room);
    return count <= room ? count : -1;
}

namespace {

// A share of the chunks whose split numbers a thread counts.
struct CountShare {
    const ThreadSets* sets = nullptr;
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    std::int64_t count = 0;
    std::uint32_t few[FewSplits::kMost];  // the first of them
    platform::Thread thread;
    bool started = false;
};

void count_share(void* argument) {
    auto& share = *static_cast<CountShare*>(argument);
    share.count = count_range(*share.sets, share.from, share.to, share.few, FewSplits::kMost);
}

}  // namespace

std::int64_t split_count(const ThreadSets& sets, FewSplits* few) {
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
    // The shares are in the numbers' order.
    if (few != nullptr && splits <= FewSplits::kMost) {
        few->count = 0;
        for (int i = 0; i < count; ++i) {
            std::copy(shares[i].few, shares[i].few + shares[i].count, few->numbers + few->count);
            few->count += static_cast<int>(shares[i].count);
        }
    }
    return splits;
}

}  // namespace tally
