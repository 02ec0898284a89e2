#include "tally/person_set.h"

#include <cstring>

#include "platform/platform.h"
#include "text/word_bits.h"

namespace tally {

namespace {

constexpr std::size_t kPage = 4096;
// How far ahead of its turn what a number needs is fetched, and how much of
// a list.
constexpr int kFetchAhead = 16;
constexpr std::size_t kListFetch = 192;

// Whether the list holds `offset`. Its entries are in the order they came
// and read whole, eight at a time, up to its last eight: the entries past
// its count are kNoEntry, which is no offset.
constexpr std::uint16_t kNoEntry = 0xFFFF;

bool list_holds(const std::uint16_t* list, std::uint32_t count, std::uint16_t offset) {
#if defined(TALLY_HAS_SSE2)
    const __m128i key = _mm_set1_epi16(static_cast<short>(offset));
    __m128i found = _mm_setzero_si128();
    for (std::uint32_t i = 0; i < count; i += 8) {
        found = _mm_or_si128(found, _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(list + i)), key));
    }
    return _mm_movemask_epi8(found) != 0;
#else
    for (std::uint32_t i = 0; i < count; ++i) {
        if (list[i] == offset) return true;
    }
    return false;
#endif
}

// A list's next capacity: a quarter more than it holds, and a multiple of
// eight, for list_holds().
std::uint32_t grown(std::uint32_t count) {
    std::uint32_t capacity = (count + count / 4 + 8 + 7) & ~std::uint32_t{7};
    return capacity < NumberSet::kDenseFrom ? capacity : NumberSet::kDenseFrom;
}

}  // namespace

bool NumberSet::open(bool shared, std::size_t list_bytes) {
    release();
    shared_ = shared;
    list_bytes_ = list_bytes;
    chunks_ = static_cast<Chunk*>(platform::zeroed_room(kChunks * sizeof(Chunk), false));
    // The bits and the lists are made ready as they are needed; the chunks
    // are read wherever the numbers fall.
    bits_ = static_cast<std::uint64_t*>(platform::reserved_room(kBitBytes));
    lists_.bytes = static_cast<unsigned char*>(platform::reserved_room(list_bytes_));
    if (chunks_ == nullptr || bits_ == nullptr || lists_.bytes == nullptr) {
        release();
        return false;
    }
    return true;
}

void NumberSet::release() {
    platform::release_room(chunks_, kChunks * sizeof(Chunk));
    platform::release_room(bits_, kBitBytes);
    platform::release_room(lists_.bytes, list_bytes_);
    lists_.bytes = nullptr;
    lists_.end = lists_.moved = lists_.touched = lists_.committed = 0;
    failed_.store(false, std::memory_order_relaxed);
    chunks_ = nullptr;
    bits_ = nullptr;
    shared_ = false;
}

std::uint32_t NumberSet::load_where(std::uint32_t chunk) const {
    // The bits of a chunk that has just taken the bit form are written
    // before its `where` says so.
    return std::atomic_ref<std::uint32_t>(chunks_[chunk].where).load(std::memory_order_acquire);
}

void NumberSet::store_where(std::uint32_t chunk, std::uint32_t where) {
    std::atomic_ref<std::uint32_t>(chunks_[chunk].where).store(where, std::memory_order_release);
}

std::uint16_t* NumberSet::list_of(std::uint32_t where) const {
    return reinterpret_cast<std::uint16_t*>(lists_.bytes + (where - 1) + sizeof(ListHead));
}

// The room is packed once more than a quarter of it is lists that moved,
// and it holds more than kPackFrom bytes.
constexpr std::size_t kPackFrom = std::size_t{256} << 10;

std::uint32_t NumberSet::new_list(std::uint32_t chunk, std::uint32_t capacity) {
    ListRoom& room = lists_;
    const std::size_t bytes = sizeof(ListHead) + std::size_t{capacity} * sizeof(std::uint16_t);
    if (room.moved > room.end / 4 && room.end > kPackFrom) pack_lists();
    if (room.end + bytes > list_bytes_) {
        pack_lists();
        if (room.end + bytes > list_bytes_) return 0;
    }
    if (room.end + bytes > room.committed) {
        constexpr std::size_t kStep = std::size_t{64} << 10;
        std::size_t made_ready = (room.end + bytes + kStep - 1) / kStep * kStep;
        if (made_ready > list_bytes_) made_ready = list_bytes_;
        if (!platform::commit_room(room.bytes + room.committed, made_ready - room.committed)) return 0;
        room.committed = made_ready;
    }
    ListHead head{chunk, capacity};
    std::memcpy(room.bytes + room.end, &head, sizeof head);
    auto where = static_cast<std::uint32_t>(room.end + 1);
    room.end += bytes;
    return where;
}

void NumberSet::drop_list(std::uint32_t where) {
    ListRoom& room = lists_;
    ListHead head;
    std::memcpy(&head, room.bytes + (where - 1), sizeof head);
    head.chunk |= kFreeList;
    std::memcpy(room.bytes + (where - 1), &head, sizeof head);
    room.moved += sizeof(ListHead) + std::size_t{head.capacity} * sizeof(std::uint16_t);
}

void NumberSet::pack_lists() {
    ListRoom& room = lists_;
    // Every list that has not moved slides down over those that have, in
    // order, and its chunk learns where it now is.
    std::size_t to = 0;
    for (std::size_t from = 0; from < room.end;) {
        ListHead head;
        std::memcpy(&head, room.bytes + from, sizeof head);
        const std::size_t bytes = sizeof(ListHead) + std::size_t{head.capacity} * sizeof(std::uint16_t);
        if ((head.chunk & kFreeList) == 0) {
            if (to != from) std::memmove(room.bytes + to, room.bytes + from, bytes);
            store_where(head.chunk, static_cast<std::uint32_t>(to + 1));
            to += bytes;
        }
        from += bytes;
    }
    // The pages past the new end go back to the system.
    const std::size_t touched = room.touched > room.end ? room.touched : room.end;
    room.end = to;
    room.moved = 0;
    const std::size_t keep = (room.end + kPage - 1) / kPage * kPage;
    if (touched > keep) platform::discard_room(room.bytes + keep, touched - keep);
    room.touched = keep;
}

bool NumberSet::into_bits(std::uint32_t chunk) {
    const std::size_t first_word = std::size_t{chunk} * (kChunkSize / 64);
    if (!platform::commit_room(bits_ + first_word, kChunkSize / 8)) {
        failed_.store(true, std::memory_order_relaxed);
        return false;
    }
    std::uint32_t where = load_where(chunk);
    if (where != 0) {
        const std::uint16_t* list = list_of(where);
        for (std::uint32_t i = 0; i < chunks_[chunk].count; ++i) {
            bits_[first_word + list[i] / 64] |= std::uint64_t{1} << (list[i] % 64);
        }
        drop_list(where);
    }
    chunks_[chunk].count = 0;
    chunks_[chunk].capacity = 0;
    store_where(chunk, kInBits);
    return true;
}

bool NumberSet::set_bit(std::uint32_t number) {
    std::uint64_t bit = std::uint64_t{1} << (number % 64);
    std::uint64_t& word = bits_[number / 64];
    if (shared_) {
        std::atomic_ref<std::uint64_t> at(word);
        // A bit that is set needs no write, which would take the cache line
        // from the other threads.
        if ((at.load(std::memory_order_relaxed) & bit) != 0) return true;
        return (at.fetch_or(bit, std::memory_order_relaxed) & bit) != 0;
    }
    bool was_set = (word & bit) != 0;
    word |= bit;
    return was_set;
}

bool NumberSet::add_to_list(std::uint32_t number) {
    const std::uint32_t chunk = number >> kChunkBits;
    const auto offset = static_cast<std::uint16_t>(number % kChunkSize);
    Chunk& c = chunks_[chunk];
    std::uint32_t where = load_where(chunk);
    if (where == kInBits) return set_bit(number);
    if (where != 0 && list_holds(list_of(where), c.count, offset)) return true;
    if (c.count == kDenseFrom) return into_bits(chunk) && set_bit(number);
    if (c.count == c.capacity) {
        std::uint32_t capacity = grown(c.count);
        std::uint32_t moved_to = new_list(chunk, capacity);
        if (moved_to == 0) return into_bits(chunk) && set_bit(number);
        // The room may have been packed: the list is where the chunk says.
        where = load_where(chunk);
        std::uint16_t* list = list_of(moved_to);
        if (where != 0) {
            std::memcpy(list, list_of(where), std::size_t{c.count} * sizeof(std::uint16_t));
            drop_list(where);
        }
        for (std::uint32_t i = c.count; i < capacity; ++i) list[i] = kNoEntry;
        where = moved_to;
        c.capacity = static_cast<std::uint16_t>(capacity);
        store_where(chunk, where);
    }
    list_of(where)[c.count++] = offset;
    return false;
}

bool NumberSet::add(std::uint32_t number) {
    if (load_where(number >> kChunkBits) == kInBits) return set_bit(number);
    return add_to_list(number);
}

NumberSet::Found NumberSet::look_up(std::uint32_t number) const {
    if (load_where(number >> kChunkBits) != kInBits) return Found::in_a_list;
    std::uint64_t word = std::atomic_ref<std::uint64_t>(bits_[number / 64]).load(std::memory_order_relaxed);
    return ((word >> (number % 64)) & 1) != 0 ? Found::was_there : Found::new_here;
}

void NumberSet::lock_lists() {
    // Held for a batch's few lists at a time: a spin, not a sleep.
    std::atomic<bool>& held = lists_.held;
    while (held.exchange(true, std::memory_order_acquire)) {
        while (held.load(std::memory_order_relaxed)) {
#if defined(TALLY_HAS_SSE2)
            _mm_pause();
#endif
        }
    }
}

void NumberSet::unlock_lists() { lists_.held.store(false, std::memory_order_release); }

void NumberSet::fetch_chunk(std::uint32_t number) const { text::fetch_ahead(&chunks_[number >> kChunkBits]); }

void NumberSet::fetch(std::uint32_t number) const {
    std::uint32_t where = load_where(number >> kChunkBits);
    if (where == kInBits) {
        text::fetch_ahead(&bits_[number / 64]);
    } else if (where != 0) {
        // A list's capacity is the lock's to read: its first lines, which
        // are most lists whole.
        const unsigned char* list = lists_.bytes + (where - 1);
        for (std::size_t at = 0; at < kListFetch; at += 64) text::fetch_ahead(list + at);
    }
}

bool NumberSet::in_bits(std::uint32_t number) const { return load_where(number >> kChunkBits) == kInBits; }

PersonSet::PersonSet(bool shared) : shared_(shared) {
    complete_ = seen_.open(shared) && split_.open(shared);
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
    int first = shared_ ? add_shared(numbers, count) : add_alone(numbers, count);
    if (first >= 0 && stop_at_split_ != nullptr) stop_at_split_->store(true, std::memory_order_relaxed);
    return first;
}

// What the numbers after the i-th need: the chunks' entries of those
// twice as far ahead, and what their chunks point to of those ahead.
void PersonSet::fetch_ahead_of(const std::int32_t* numbers, int i, int count) const {
    if (i + 2 * kFetchAhead < count) seen_.fetch_chunk(static_cast<std::uint32_t>(numbers[i + 2 * kFetchAhead]));
    if (i + kFetchAhead < count) seen_.fetch(static_cast<std::uint32_t>(numbers[i + kFetchAhead]));
}

int PersonSet::add_alone(const std::int32_t* numbers, int count) {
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
    return first;
}

namespace {

// The numbers of a batch that a set is still to take: those new in its bit
// form, for an atomic operation each, and those whose chunks are lists, for
// its lock.
struct Pending {
    std::uint32_t to_set[PersonSet::kBatch];
    std::uint32_t to_list[PersonSet::kBatch];
    int to_set_count = 0;
    int to_list_count = 0;

    // Looks `number` up without a write: true when it is in `set`, else it
    // is pending.
    bool was_there(const NumberSet& set, std::uint32_t number) {
        switch (set.look_up(number)) {
            case NumberSet::Found::was_there:
                return true;
            case NumberSet::Found::new_here:
                to_set[to_set_count++] = number;
                break;
            case NumberSet::Found::in_a_list:
                to_list[to_list_count++] = number;
                break;
        }
        return false;
    }

    // Adds what is pending to `set`: the bits one atomic operation after
    // another, then the lists under their lock; `was_there(number)` for
    // each that another thread, or the batch itself, added first. Returns
    // how many were new.
    template <typename WasThere>
    int add_to(NumberSet& set, WasThere was_there) {
        int new_here = to_set_count + to_list_count;
        for (int i = 0; i < to_set_count; ++i) {
            if (set.set_bit(to_set[i])) {
                was_there(to_set[i]);
                --new_here;
            }
        }
        if (to_list_count > 0) {
            set.lock_lists();
            for (int i = 0; i < to_list_count; ++i) {
                if (set.add_to_list(to_list[i])) {
                    was_there(to_list[i]);
                    --new_here;
                }
            }
            set.unlock_lists();
        }
        return new_here;
    }
};

}  // namespace

int PersonSet::add_shared(const std::int32_t* numbers, int count) {
    // First the numbers are only looked up: which are new to the numbers
    // seen, and which come back and are new among the split marks. Then the
    // sets take them (an atomic operation waits for every read before it,
    // which would leave none of the batch's cache misses to overlap).
    Pending seen;
    Pending split;
    int first = -1;
    for (int i = 0; i < count; ++i) {
        fetch_ahead_of(numbers, i, count);
        auto number = static_cast<std::uint32_t>(numbers[i]);
        if (seen.was_there(seen_, number)) {
            first = first < 0 ? i : first;
            split.was_there(split_, number);
        }
    }
    // From here on, which index a number had no longer matters: the first
    // that came back is some index of one that did.
    seen.add_to(seen_, [&](std::uint32_t number) {
        first = first < 0 ? count - 1 : first;
        split.was_there(split_, number);
    });
    std::int64_t new_splits = split.add_to(split_, [](std::uint32_t) {});
    if (new_splits != 0) std::atomic_ref<std::int64_t>(splits_).fetch_add(new_splits, std::memory_order_relaxed);
    return first;
}

std::int64_t PersonSet::split_count() const {
    // Read once the threads are done.
    return complete() ? splits_ : 0;
}

}  // namespace tally
