// The total of every person number, wherever its runs stand in the input:
// for a tally by person, which counts each number once, as the sum of all
// its runs.
//
// A table of numbers and their sums, open addressing with linear probing,
// which doubles as it fills: 12 bytes a slot, 14 to 28 a number. Each
// thread that reads keeps a table of its own (tables shared between cores
// spend their time passing cache lines about); they are added together once
// the threads are done.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tally {

class PersonTotals {
public:
    PersonTotals() = default;
    ~PersonTotals();
    PersonTotals(const PersonTotals&) = delete;
    PersonTotals& operator=(const PersonTotals&) = delete;

    // At most this many runs at a time.
    static constexpr int kBatch = 256;

    // Adds the sums of `count` runs to the totals of their numbers.
    void add(const std::int32_t* numbers, const std::int64_t* sums, int count);
    void add(std::int32_t number, std::int64_t sum) { add(&number, &sum, 1); }

    // Adds every total of `other` to this table's.
    void add(const PersonTotals& other);

    // Adds each total of this table whose number one of the `count` tables
    // `earlier` holds to the first of them that does, and drops it here:
    // then no number is in two of the tables, and none has to grow. False,
    // with nothing done, when the room to mark what is dropped cannot be had.
    // Only for_each(), count() and add() into another table may follow.
    bool give_to_earlier(PersonTotals* const* earlier, int count);

    // How many numbers the table holds.
    std::int64_t count() const { return static_cast<std::int64_t>(count_ - dropped_) + (has_zero_ ? 1 : 0); }

    // Whether every sum was added: not when the system refused the room to
    // grow (then `wanted_bytes()` is what was asked for), nor when a total
    // left the 64-bit range (then `out_of_range_number()` is its number).
    bool complete() const { return !no_room_ && !out_of_range_; }
    bool no_room() const { return no_room_; }
    std::size_t wanted_bytes() const { return wanted_bytes_; }
    bool out_of_range() const { return out_of_range_; }
    std::int32_t out_of_range_number() const { return out_of_range_number_; }

    // Calls `visit(number, total)` for every number, in no order.
    template <typename Visit>
    void for_each(Visit visit) const {
        if (has_zero_) visit(0, zero_total_);
        for (std::size_t i = 0; i < slots_; ++i) {
            if (numbers_[i] != kEmpty && !dropped(i)) visit(numbers_[i], sums_[i]);
        }
    }

    // Gives the room back; the table is empty after it.
    void release();

private:
    // Number 0 marks an empty slot; its total is kept apart.
    static constexpr std::int32_t kEmpty = 0;

    std::size_t slot_of(std::int32_t number) const;
    // The slot that holds `number` (not 0), or one past the last.
    std::size_t find(std::int32_t number) const;
    void add_one(std::int32_t number, std::int64_t sum);
    void add_total(std::int64_t* total, std::int32_t number, std::int64_t sum);
    bool dropped(std::size_t slot) const { return gone_ != nullptr && (gone_[slot / 64] >> (slot % 64) & 1) != 0; }
    bool grow();

    std::int32_t* numbers_ = nullptr;
    std::int64_t* sums_ = nullptr;
    std::size_t slots_ = 0;
    std::size_t count_ = 0;    // numbers in the slots
    std::size_t grow_at_ = 0;  // the count that makes it grow
    bool has_zero_ = false;
    std::int64_t zero_total_ = 0;
    bool no_room_ = false;
    std::size_t wanted_bytes_ = 0;
    bool out_of_range_ = false;
    std::int32_t out_of_range_number_ = 0;
    // The slots whose totals went to an earlier table: a bit each.
    std::unique_ptr<std::uint64_t[]> gone_;
    std::size_t dropped_ = 0;
};

// The tables of the threads that read one input side by side, the calling
// thread's first.
struct ThreadTotals {
    static constexpr int kMost = 64;
    std::unique_ptr<PersonTotals> tables[kMost];
    int count = 0;
};

}  // namespace tally
