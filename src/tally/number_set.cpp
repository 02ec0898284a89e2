#include "tally/number_set.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/platform.h"
#include "text/word_bits.h"

namespace tally {

namespace {

constexpr std::size_t kPage = 4096;
// A list's entries are in the order they came, and are searched eight at a
// time (text::holds_u16()): the entries past its count are kNoEntry, which is
// no offset.
constexpr std::uint16_t kNoEntry = 0xFFFF;

// The lists' first bytes, in small pages (a multiple of the large).
constexpr std::size_t kSmallPagesFirst = std::size_t{8} << 20;

}  // namespace

bool NumberSet::open(std::size_t list_bytes) {
    release();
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
    // Lists past the first few MiB are read wherever the numbers fall, a
    // TLB miss each in small pages; the first stay in small pages, so that a
    // set of few numbers stays small.
    if (list_bytes_ > kSmallPagesFirst) {
        platform::ask_large_pages(lists_.bytes + kSmallPagesFirst, list_bytes_ - kSmallPagesFirst);
    }
    first_chunk_ = UINT32_MAX;
    end_chunk_ = 0;
    return true;
}

void NumberSet::release() {
    platform::release_room(chunks_, kChunks * sizeof(Chunk));
    platform::release_room(bits_, kBitBytes);
    platform::release_room(lists_.bytes, list_bytes_);
    lists_ = ListRoom{};
    failed_ = false;
    chunks_ = nullptr;
    bits_ = nullptr;
    first_chunk_ = end_chunk_ = 0;
}

std::size_t NumberSet::list_bytes_of(ListHead head) { return list_bytes(head_capacity(head)); }

// The room is packed once more than an eighth of it is lists that moved,
// and it holds more than kPackFrom bytes.
constexpr std::size_t kPackFrom = std::size_t{256} << 10;

std::uint32_t NumberSet::new_list(std::uint32_t chunk, std::uint32_t capacity) {
    ListRoom& room = lists_;
    const std::size_t bytes = list_bytes(capacity);
    pack_lists_if_worth_it();
    // A full room is packed only where that frees an eighth of it: a room
    // packed for every new list once it is nearly full would cost a pass over
    // all of it for each. Else the chunk takes its bit form.
    if (room.end + bytes > list_bytes_) {
        if (room.moved < list_bytes_ / 8) return 0;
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
    const ListHead head = head_of(chunk, capacity);
    std::memcpy(room.bytes + room.end, &head, sizeof head);
    auto where = static_cast<std::uint32_t>(room.end / kListAlign + 1);
    room.end += bytes;
    return where;
}

void NumberSet::drop_list(std::uint32_t where) {
    ListRoom& room = lists_;
    unsigned char* at = room.bytes + (where - 1) * kListAlign;
    ListHead head;
    std::memcpy(&head, at, sizeof head);
    head |= kFreeList;
    std::memcpy(at, &head, sizeof head);
    room.moved += list_bytes_of(head);
}

void NumberSet::pack_lists_if_worth_it() {
    if (lists_.moved > lists_.end / 8 && lists_.end > kPackFrom) pack_lists();
}

void NumberSet::pack_lists() {
    ListRoom& room = lists_;
    ++room.packs;
    // Every list that has not moved slides down over those that have, in
    // order, and its chunk learns where it now is.
    std::size_t to = 0;
    for (std::size_t from = 0; from < room.end;) {
        ListHead head;
        std::memcpy(&head, room.bytes + from, sizeof head);
        const std::size_t bytes = list_bytes_of(head);
        if (!has_moved(head)) {
            if (to != from) std::memmove(room.bytes + to, room.bytes + from, bytes);
            chunks_[chunk_of(head)].where = static_cast<std::uint32_t>(to / kListAlign + 1);
            to += bytes;
        }
        from += bytes;
    }
    // The pages past the new end go back to the system where they are a
    // quarter of those touched (lists that took their bit form, say): fewer
    // would only be touched again as the lists grow, each a page fault.
    const std::size_t touched = room.touched > room.end ? room.touched : room.end;
    room.end = to;
    room.moved = 0;
    const std::size_t keep = (room.end + kPage - 1) / kPage * kPage;
    if (touched - keep > touched / 4) {
        platform::discard_room(room.bytes + keep, touched - keep);
        room.touched = keep;
    } else {
        room.touched = touched;
    }
}

bool NumberSet::into_bits(std::uint32_t chunk) {
    const std::size_t first_word = std::size_t{chunk} * (kChunkSize / 64);
    if (!platform::commit_room(bits_ + first_word, kChunkSize / 8)) {
        failed_ = true;
        return false;
    }
    Chunk& c = chunks_[chunk];
    if (c.where != 0) {
        const std::uint16_t* list = list_of(c.where);
        for (std::uint32_t i = 0; i < c.listed(); ++i) {
            bits_[first_word + list[i] / 64] |= std::uint64_t{1} << (list[i] % 64);
        }
        drop_list(c.where);
    }
    c.where = kInBits;
    // Lists left behind by chunks now in bits are given back as those
    // moved on are, so that the two forms of a chunk are never both held.
    pack_lists_if_worth_it();
    return true;
}

bool NumberSet::add_to_full_list(std::uint32_t number) {
    const std::uint32_t chunk = number >> kChunkBits;
    const auto offset = static_cast<std::uint16_t>(number % kChunkSize);
    Chunk& c = chunks_[chunk];
    if (c.where == 0) note_chunk(chunk);
    const std::uint32_t count = c.where == 0 ? 0 : c.listed();
    if (count == kDenseFrom) return into_bits(chunk) && set_bit(number);
    const std::uint32_t capacity = capacity_of(count + 1);
    std::uint32_t moved_to = new_list(chunk, capacity);
    if (moved_to == 0) return into_bits(chunk) && set_bit(number);
    // The room may have been packed: the list is where the chunk says.
    std::uint16_t* list = list_of(moved_to);
    if (c.where != 0) {
        std::memcpy(list, list_of(c.where), std::size_t{count} * sizeof(std::uint16_t));
        drop_list(c.where);
    }
    for (std::uint32_t i = count; i < capacity; ++i) list[i] = kNoEntry;
    c.where = moved_to;
    list[count] = offset;
    c.set_listed(count + 1);
    return false;
}

void NumberSet::note_chunk(std::uint32_t chunk) {
    if (chunk < first_chunk_) first_chunk_ = chunk;
    if (chunk >= end_chunk_) end_chunk_ = chunk + 1;
}

NumberSet::Form NumberSet::count_in(std::uint32_t chunk, std::uint64_t* once, std::uint64_t* twice) const {
    const Chunk& c = chunks_[chunk];
    if (c.where == kInBits) {
        const std::uint64_t* words = bits_ + static_cast<std::size_t>(chunk) * kChunkWords;
        for (std::uint32_t w = 0; w < kChunkWords; ++w) {
            twice[w] |= once[w] & words[w];
            once[w] |= words[w];
        }
        return Form::bits;
    }
    if (c.where == 0) return Form::none;
    const std::uint16_t* list = list_of(c.where);
    for (std::uint32_t i = 0; i < c.listed(); ++i) {
        const std::uint64_t bit = std::uint64_t{1} << (list[i] % 64);
        std::uint64_t& word = once[list[i] / 64];
        twice[list[i] / 64] |= word & bit;
        word |= bit;
    }
    return Form::list;
}

std::uint32_t NumberSet::count_out(std::uint32_t chunk, std::uint64_t* once, std::uint64_t* twice,
                                   std::uint16_t* found) const {
    const Chunk& c = chunks_[chunk];
    if (c.where == 0 || c.where == kInBits) return 0;
    const std::uint16_t* list = list_of(c.where);
    std::uint32_t count = 0;
    for (std::uint32_t i = 0; i < c.listed(); ++i) {
        const std::uint64_t bit = std::uint64_t{1} << (list[i] % 64);
        const std::uint32_t w = list[i] / 64;
        const bool twice_here = (twice[w] & bit) != 0;
        if (found != nullptr && twice_here) found[count] = list[i];
        count += twice_here ? 1 : 0;
        twice[w] &= ~bit;
        once[w] = 0;
    }
    return count;
}

std::int64_t NumberSet::numbers_in(std::uint32_t from, std::uint32_t to, std::uint32_t* out, std::int64_t room) const {
    if (chunks_ == nullptr || first_chunk_ >= end_chunk_) return 0;
    std::uint32_t first = from >> kChunkBits;
    std::uint32_t last = to >> kChunkBits;
    if (first < first_chunk_) first = first_chunk_;
    if (last >= end_chunk_) last = end_chunk_ - 1;
    std::int64_t count = 0;
    auto put = [&](std::uint32_t number) {
        if (count == room) return false;
        out[count++] = number;
        return true;
    };
    for (std::uint32_t chunk = first; chunk <= last && first <= last; ++chunk) {
        const Chunk& c = chunks_[chunk];
        if (c.where == 0) continue;
        const std::uint32_t base = chunk << kChunkBits;
        const std::uint32_t low = from > base ? from - base : 0;
        const std::uint32_t high = to - base < kChunkSize - 1 ? to - base : kChunkSize - 1;
        if (c.where == kInBits) {
            for (std::uint32_t n = low; n <= high; ++n) {
                if ((bits_[(base + n) / 64] >> ((base + n) % 64) & 1) != 0 && !put(base + n)) return -1;
            }
            continue;
        }
        const std::uint16_t* list = list_of(c.where);
        for (std::uint32_t i = 0; i < c.listed(); ++i) {
            if (list[i] >= low && list[i] <= high && !put(base + list[i])) return -1;
        }
    }
    return count;
}

bool NumberSet::holds_any_in(std::uint32_t from, std::uint32_t to) const {
    // With no room, the first number found is more than there is room for.
    std::uint32_t none = 0;
    return numbers_in(from, to, &none, 0) != 0;
}

}  // namespace tally
