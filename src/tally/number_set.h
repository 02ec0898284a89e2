// A set of 32-bit numbers, which grows with how many numbers there are and
// how they spread, never with how often they come: the numbers in chunks of 4,096, each chunk
// kept in the form its numbers need. A chunk that holds few is a list of
// their offsets, two bytes each, in a room of lists that the chunks share;
// one that holds more than kDenseFrom becomes a bit per number (512 bytes)
// in a room by chunk, set aside once, of which the system gives memory
// only to the pages written. So numbers close together take a bit each,
// numbers far apart two bytes each, and memory grows with how many numbers
// there are and how they spread, never with the length of the file: a few
// KiB for a typical file, at most some 520 MiB a set (512 MiB of bits,
// 4 MiB of chunks, and what lists are left) for numbers spread over all
// of 32 bits: a list never takes more than the bits of its chunk would.
// The lists move as they grow, or go as their chunks take bits; the room
// of lists (120 MiB, some 40 M numbers spread wide) is packed again once
// more than an eighth of it is lists that moved (its end given back to the
// system where that is a good part of it), and where it is full, a chunk
// takes its bit form.
#pragma once

#include <cstddef>
#include <cstdint>

#include "text/word_bits.h"

namespace tally {

class NumberSet {
public:
    // Chunks of 2^12 numbers.
    static constexpr int kChunkBits = 12;
    static constexpr std::uint32_t kChunkSize = std::uint32_t{1} << kChunkBits;
    // A list of more numbers than this takes the bit form, which is
    // kChunkSize / 8 bytes; a list of this many takes half as much.
    static constexpr std::uint32_t kDenseFrom = 128;

    NumberSet() = default;
    ~NumberSet() { release(); }
    NumberSet(const NumberSet&) = delete;
    NumberSet& operator=(const NumberSet&) = delete;

    // Sets the rooms aside, that of the lists `list_bytes` long (tests give
    // less); false when the system cannot.
    static constexpr std::size_t kListBytes = std::size_t{120} << 20;
    bool open(std::size_t list_bytes = kListBytes);
    void release();
    // Whether the system refused memory for a chunk's bits: the set is then
    // no longer to be trusted.
    bool failed() const { return failed_; }

    // Adds `number`; true when it was there already.
    bool add(std::uint32_t number);

    // Asks for what add() will read for `number` to be fetched: the entry
    // of its chunk, then what that points to.
    void fetch_chunk(std::uint32_t number) const;
    void fetch(std::uint32_t number) const;

    // How often the room of lists was packed: each pass over it frees an
    // eighth of it at least, so that the passes cost no more than the lists.
    std::size_t lists_packed() const { return lists_.packs; }

    // Whether the chunk of `number` is in bit form (which it keeps).
    bool in_bits(std::uint32_t number) const;
    // Whether it holds `number` (none once released).
    bool holds(std::uint32_t number) const;
    // Whether `chunk` holds any number.
    bool holds_any_of(std::uint32_t chunk) const { return chunks_[chunk].where != 0; }
    // Whether it holds any number from `from` up to `to`, both included.
    bool holds_any_in(std::uint32_t from, std::uint32_t to) const;
    // Its numbers from `from` up to `to`, both included, into `out`, which
    // has room for `room`: how many, or -1 when there are more.
    std::int64_t numbers_in(std::uint32_t from, std::uint32_t to, std::uint32_t* out, std::int64_t room) const;

    // The chunks that may hold numbers: from first_chunk() up to, not
    // including, end_chunk().
    std::uint32_t first_chunk() const { return first_chunk_; }
    std::uint32_t end_chunk() const { return end_chunk_; }
    // The numbers of `chunk` into `once` and `twice`, bits that a count
    // clears (kChunkWords words): those not in `once` yet go there, the
    // others to `twice`. Returns the chunk's form.
    static constexpr std::uint32_t kChunkWords = kChunkSize / 64;
    enum class Form : std::uint8_t { none, list, bits };
    Form count_in(std::uint32_t chunk, std::uint64_t* once, std::uint64_t* twice) const;
    // For a chunk in list form, after count_in(): how many of its numbers
    // are in `twice`, which loses them, and `once` cleared where they are;
    // their offsets in the chunk into `found`, where given (room for a
    // list of kDenseFrom).
    std::uint32_t count_out(std::uint32_t chunk, std::uint64_t* once, std::uint64_t* twice,
                            std::uint16_t* found = nullptr) const;

private:
    static constexpr std::size_t kChunks = std::size_t{1} << (32 - kChunkBits);
    static constexpr std::size_t kBitBytes = (std::size_t{1} << 32) / 8;
    // The room of lists; a list that finds none left, even once it is
    // packed, takes the bit form instead.
    struct ListRoom {
        unsigned char* bytes = nullptr;
        // Where the next list goes, the bytes of lists that have moved on,
        // and the end as far as memory was given to it when it was last
        // packed.
        std::size_t end = 0;
        std::size_t moved = 0;
        std::size_t touched = 0;
        std::size_t committed = 0;  // ready for use from the start
        std::size_t packs = 0;      // how often it was packed
    };

    // A chunk, in four bytes: where its numbers are, and, for a list, how
    // many (which tells its capacity).
    struct Chunk {
        // 0: none yet; kInBits: the bit form; else 1 + the list's offset in
        // the room of lists, in kListAlign bytes.
        std::uint32_t where : 25;
        // A list holds one number at least, so its count, from 1 up to
        // kDenseFrom, is kept less one.
        std::uint32_t listed_less_one : 7;
        std::uint32_t listed() const { return listed_less_one + 1; }
        void set_listed(std::uint32_t count) { listed_less_one = (count - 1) & 0x7F; }
    };
    static constexpr std::uint32_t kInBits = (std::uint32_t{1} << 25) - 1;
    static constexpr std::size_t kListAlign = 4;
    // Each list is headed by four bytes: its chunk's index, its capacity
    // in eights from bit kCapacityShift, and kFreeList once it has moved.
    using ListHead = std::uint32_t;
    static constexpr int kCapacityShift = 32 - kChunkBits;
    static constexpr std::uint32_t kFreeList = std::uint32_t{1} << 31;
    static constexpr ListHead head_of(std::uint32_t chunk, std::uint32_t capacity) {
        return chunk | (capacity / 8) << kCapacityShift;
    }
    static constexpr std::uint32_t chunk_of(ListHead head) { return head & (kChunks - 1); }
    static constexpr std::uint32_t head_capacity(ListHead head) { return (head & ~kFreeList) >> kCapacityShift << 3; }
    static constexpr bool has_moved(ListHead head) { return (head & kFreeList) != 0; }
    static_assert(sizeof(Chunk) == 4 && kListBytes / kListAlign < kInBits && kDenseFrom <= 128);
    // The bytes of a list of `capacity` entries, its head included, and
    // those of the list that `head` heads.
    // The capacity of a list of `count` entries: a multiple of eight, for
    // text::holds_u16(), some quarter more than the one before.
    static constexpr std::uint8_t kCapacities[kDenseFrom / 8 + 1] = {0,  8,  16, 24, 32,  40,  56,  56, 72,
                                                                     72, 96, 96, 96, 128, 128, 128, 128};
    static std::uint32_t capacity_of(std::uint32_t count) { return kCapacities[(count + 7) / 8]; }
    static std::size_t list_bytes(std::uint32_t capacity);
    static std::size_t list_bytes_of(ListHead head);

    std::uint16_t* list_of(std::uint32_t where) const;
    bool set_bit(std::uint32_t number);
    bool add_to_list(std::uint32_t number);
    // add_to_list() where the chunk has no list yet or its list is full.
    [[gnu::noinline]] bool add_to_full_list(std::uint32_t number);
    // A list of `capacity` for `chunk`: its `where`, or 0 when the room is
    // full even once packed.
    std::uint32_t new_list(std::uint32_t chunk, std::uint32_t capacity);
    void drop_list(std::uint32_t where);
    void pack_lists();
    // pack_lists() once enough of the room is lists that moved.
    void pack_lists_if_worth_it();
    void note_chunk(std::uint32_t chunk);
    // The chunk's numbers from its list into bits, which it keeps from then
    // on; false, and the set failed, when the system refuses the memory.
    bool into_bits(std::uint32_t chunk);

    std::size_t list_bytes_ = kListBytes;
    Chunk* chunks_ = nullptr;
    std::uint64_t* bits_ = nullptr;
    ListRoom lists_;
    std::uint32_t first_chunk_ = 0;
    std::uint32_t end_chunk_ = 0;
    bool failed_ = false;
};

// A number whose chunk is in bit form takes a few instructions, inline where
// the numbers are added; a list takes the call.
inline bool NumberSet::set_bit(std::uint32_t number) {
    const std::uint64_t bit = std::uint64_t{1} << (number % 64);
    std::uint64_t& word = bits_[number / 64];
    const bool was_set = (word & bit) != 0;
    word |= bit;
    return was_set;
}

// The steps that every number takes, inline where the numbers are added; a
// full list, a new one and the room of lists take calls.
inline std::uint16_t* NumberSet::list_of(std::uint32_t where) const {
    return reinterpret_cast<std::uint16_t*>(lists_.bytes + (where - 1) * kListAlign + sizeof(ListHead));
}

inline std::size_t NumberSet::list_bytes(std::uint32_t capacity) {
    return sizeof(ListHead) + std::size_t{capacity} * sizeof(std::uint16_t);
}

inline void NumberSet::fetch_chunk(std::uint32_t number) const { text::fetch_ahead(&chunks_[number >> kChunkBits]); }

inline void NumberSet::fetch(std::uint32_t number) const {
    std::uint32_t where = chunks_[number >> kChunkBits].where;
    if (where == kInBits) {
        text::fetch_ahead(&bits_[number / 64]);
    } else if (where != 0) {
        // The lines that text::holds_u16() reads, and no more.
        const unsigned char* list = lists_.bytes + (where - 1) * kListAlign;
        const std::size_t bytes = list_bytes(capacity_of(chunks_[number >> kChunkBits].listed()));
        for (std::size_t at = 0; at < bytes; at += 64) text::fetch_ahead(list + at);
        text::fetch_ahead(list + bytes - 1);
    }
}

inline bool NumberSet::in_bits(std::uint32_t number) const { return chunks_[number >> kChunkBits].where == kInBits; }

inline bool NumberSet::holds(std::uint32_t number) const {
    if (chunks_ == nullptr) return false;
    const Chunk& c = chunks_[number >> kChunkBits];
    if (c.where == kInBits) return (bits_[number / 64] >> (number % 64) & 1) != 0;
    return c.where != 0 &&
           text::holds_u16(list_of(c.where), c.listed(), static_cast<std::uint16_t>(number % kChunkSize));
}

inline bool NumberSet::add_to_list(std::uint32_t number) {
    const std::uint32_t chunk = number >> kChunkBits;
    const auto offset = static_cast<std::uint16_t>(number % kChunkSize);
    Chunk& c = chunks_[chunk];
    // Most numbers find their chunk's list and, when it is new to it, room
    // left in it: that takes no call and no register saved.
    if (c.where != 0) {
        std::uint16_t* list = list_of(c.where);
        const std::uint32_t count = c.listed();
        if (text::holds_u16(list, count, offset)) return true;
        if (count != capacity_of(count)) {
            list[count] = offset;
            c.set_listed(count + 1);
            return false;
        }
    }
    return add_to_full_list(number);
}

inline bool NumberSet::add(std::uint32_t number) {
    if (chunks_[number >> kChunkBits].where == kInBits) return set_bit(number);
    return add_to_list(number);
}

}  // namespace tally
