// The person numbers of the runs closed so far, and those among them whose
// records are split into runs apart, counted as they come back.
//
// Each is a NumberSet: the 32-bit numbers in chunks of 4,096, each chunk
// kept in the form its numbers need. A chunk that holds few is a list of
// their offsets, two bytes each, in a shared room of lists; one that holds
// more than kDenseFrom becomes a bit per number (512 bytes) in a room by
// chunk, set aside once, of which the system gives memory only to the pages
// written. So numbers close together take a bit each, numbers far
// apart two bytes each, and memory grows with how many numbers there are
// and how they spread, never with the length of the file: a few KiB for a
// typical file, at most some 600 MiB a set (512 MiB of bits, 64 MiB of
// lists, 8 MiB of chunks) for numbers spread over all of 32 bits. The
// lists move as they grow; the room of lists is packed again, and its end
// given back to the system, once more than a quarter of it is lists that
// moved, and where it is full, a chunk takes its bit form.
//
// Numbers come in batches, which the record loop gathers without a branch:
// the words or lists of a batch are fetched ahead first, so that their
// cache misses overlap. Threads that read segments of one file side by side
// share the sets: the bits of a chunk in bit form with atomic operations,
// set after the batch's look-ups (an atomic operation waits for every read
// before it), and the lists under a lock, taken once a batch for the
// numbers of the batch that need it. Which of two runs of a number comes
// first in time then depends on the threads, but which numbers come back
// more than once, and so their count, does not.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace tally {

class NumberSet {
public:
    NumberSet() = default;
    ~NumberSet() { release(); }
    NumberSet(const NumberSet&) = delete;
    NumberSet& operator=(const NumberSet&) = delete;

    // Sets the rooms aside, that of the lists `list_bytes` long (tests give
    // less); false when the system cannot.
    static constexpr std::size_t kListBytes = std::size_t{64} << 20;
    bool open(bool shared, std::size_t list_bytes = kListBytes);
    void release();
    // Whether the system refused memory for a chunk's bits: the set is then
    // no longer to be trusted.
    bool failed() const { return failed_.load(std::memory_order_relaxed); }

    // One thread: adds `number`; true when it was there already.
    bool add(std::uint32_t number);

    // Threads at once. What look_up() finds, without a write: the number's
    // chunk is in bit form and the number is there or not (set_bit() sets
    // it); or the chunk is a list, and the number must go through
    // add_to_list() under lock_lists().
    enum class Found : std::uint8_t { was_there, new_here, in_a_list };
    Found look_up(std::uint32_t number) const;
    // The bit of `number`, whose chunk is in bit form, set (with an atomic
    // operation, for threads at once); true when it was set already.
    bool set_bit(std::uint32_t number);
    // The lock of the lists, and what it allows: adding `number` whatever
    // its chunk's form; true when it was there already.
    void lock_lists();
    void unlock_lists();
    bool add_to_list(std::uint32_t number);

    // Asks for what add() will read for `number` to be fetched: the entry
    // of its chunk, then what that points to.
    void fetch_chunk(std::uint32_t number) const;
    void fetch(std::uint32_t number) const;

    // Whether the chunk of `number` is in bit form (which it keeps).
    bool in_bits(std::uint32_t number) const;

    // Chunks of 2^12 numbers.
    static constexpr int kChunkBits = 12;
    static constexpr std::uint32_t kChunkSize = std::uint32_t{1} << kChunkBits;
    // A list of more numbers than this takes the bit form, which is
    // kChunkSize / 8 bytes; a list of this many takes half as much.
    static constexpr std::uint32_t kDenseFrom = 128;

private:
    static constexpr std::size_t kChunks = std::size_t{1} << (32 - kChunkBits);
    static constexpr std::size_t kBitBytes = (std::size_t{1} << 32) / 8;
    // The room of lists; a list that finds none left, even once it is
    // packed, takes the bit form instead.
    struct alignas(64) ListRoom {
        unsigned char* bytes = nullptr;
        // Where the next list goes, the bytes of lists that have moved on,
        // and the end as far as memory was given to it when it was last
        // packed.
        std::size_t end = 0;
        std::size_t moved = 0;
        std::size_t touched = 0;
        std::size_t committed = 0;  // ready for use from the start
        std::atomic<bool> held{false};
    };

    // A chunk: where its numbers are, and how many (for a list).
    struct Chunk {
        // 0: none yet; kInBits: the bit form; else 1 + the list's offset in
        // the room of lists. Read by threads without the lock: atomic.
        std::uint32_t where;
        std::uint16_t count;     // in the list
        std::uint16_t capacity;  // of the list
    };
    static constexpr std::uint32_t kInBits = UINT32_MAX;
    // Each list is headed by its chunk's index, with kFreeList set once it
    // has moved, and its capacity.
    struct ListHead {
        std::uint32_t chunk;
        std::uint32_t capacity;
    };
    static constexpr std::uint32_t kFreeList = std::uint32_t{1} << 31;

    std::uint32_t load_where(std::uint32_t chunk) const;
    void store_where(std::uint32_t chunk, std::uint32_t where);
    std::uint16_t* list_of(std::uint32_t where) const;
    // A list of `capacity` for `chunk`: its `where`, or 0 when the room is
    // full even once packed.
    std::uint32_t new_list(std::uint32_t chunk, std::uint32_t capacity);
    void drop_list(std::uint32_t where);
    void pack_lists();
    // The chunk's numbers from its list into bits, which it keeps from then
    // on; false, and the set failed, when the system refuses the memory.
    bool into_bits(std::uint32_t chunk);

    bool shared_ = false;
    std::size_t list_bytes_ = kListBytes;
    Chunk* chunks_ = nullptr;
    std::uint64_t* bits_ = nullptr;
    ListRoom lists_;
    std::atomic<bool> failed_{false};
};

class PersonSet {
public:
    // `shared`: threads add numbers at once.
    explicit PersonSet(bool shared = false);
    PersonSet(const PersonSet&) = delete;
    PersonSet& operator=(const PersonSet&) = delete;

    // At most this many numbers at a time.
    static constexpr int kBatch = 256;

    // Adds the numbers of `count` closed runs, in order; returns the index
    // of the first whose number an earlier run had, or -1. (With threads at
    // once, some index of one such number.)
    int add(const std::int32_t* numbers, int count);

    // Has `flag` set once a number comes back.
    void stop_at_first_split(std::atomic<bool>* flag) { stop_at_split_ = flag; }

    // The numbers added more than once.
    std::int64_t split_count() const;
    // Gives the room back: no number is kept from then on.
    void release();

    // Whether threads add numbers at once.
    bool shared() const { return shared_; }

    // Whether the room could be had: without it, no number is kept.
    bool complete() const { return complete_ && !seen_.failed() && !split_.failed(); }

private:
    void fetch_ahead_of(const std::int32_t* numbers, int i, int count) const;
    int add_alone(const std::int32_t* numbers, int count);
    int add_shared(const std::int32_t* numbers, int count);

    bool shared_;
    bool complete_ = false;
    NumberSet seen_;
    NumberSet split_;
    std::int64_t splits_ = 0;
    std::atomic<bool>* stop_at_split_ = nullptr;
};

}  // namespace tally
