#include "tally/person_totals.h"

#include "platform/platform.h"
#include "text/word_bits.h"

namespace tally {
namespace {

// The first table's slots: 48 KiB.
constexpr std::size_t kFirstSlots = 4096;
// A table this large or larger asks for large pages.
constexpr std::size_t kLargeTable = std::size_t{4} << 20;
// How far ahead of its turn a number's slot is fetched.
constexpr int kFetchAhead = 16;

// The bytes of a table of `slots` slots: the sums, then the numbers.
std::size_t room_bytes(std::size_t slots) { return slots * (sizeof(std::int64_t) + sizeof(std::int32_t)); }

}  // namespace

PersonTotals::~PersonTotals() { release(); }

void PersonTotals::release() {
    platform::release_room(sums_, room_bytes(slots_));
    sums_ = nullptr;
    numbers_ = nullptr;
    slots_ = 0;
    count_ = 0;
    grow_at_ = 0;
    has_zero_ = false;
    zero_total_ = 0;
    gone_.reset();
    dropped_ = 0;
}

// A number's first slot: its bits spread by a multiplication, then scaled
// to the slots, whose count need not be a power of two.
std::size_t PersonTotals::slot_of(std::int32_t number) const {
    const std::uint64_t spread = std::uint64_t{static_cast<std::uint32_t>(number)} * 0x9E3779B97F4A7C15;
    return static_cast<std::size_t>((static_cast<unsigned __int128>(spread) * slots_) >> 64);
}

void PersonTotals::add_total(std::int64_t* total, std::int32_t number, std::int64_t sum) {
    if (text::add_overflows(*total, sum, total) && !out_of_range_) {
        out_of_range_ = true;
        out_of_range_number_ = number;
    }
}

void PersonTotals::add_one(std::int32_t number, std::int64_t sum) {
    std::int64_t* total = nullptr;
    if (number == 0) {
        has_zero_ = true;
        total = &zero_total_;
    } else {
        std::size_t i = slot_of(number);
        while (numbers_[i] != number && numbers_[i] != kEmpty) {
            if (++i == slots_) i = 0;
        }
        if (numbers_[i] == kEmpty) {
            numbers_[i] = number;
            ++count_;
        }
        total = &sums_[i];
    }
    add_total(total, number, sum);
}

std::size_t PersonTotals::find(std::int32_t number) const {
    if (slots_ == 0) return slots_;
    std::size_t i = slot_of(number);
    while (numbers_[i] != number) {
        if (numbers_[i] == kEmpty) return slots_;
        if (++i == slots_) i = 0;
    }
    return i;
}

bool PersonTotals::give_to_earlier(PersonTotals* const* earlier, int count) {
    gone_.reset(new (std::nothrow) std::uint64_t[slots_ / 64 + 1]());
    if (gone_ == nullptr) return false;
    auto give = [&](std::int32_t number, std::int64_t sum) {
        for (int t = 0; t < count; ++t) {
            PersonTotals& to = *earlier[t];
            if (number == 0) {
                if (!to.has_zero_) continue;
                to.add_total(&to.zero_total_, number, sum);
                return true;
            }
            const std::size_t at = to.find(number);
            if (at == to.slots_) continue;
            to.add_total(&to.sums_[at], number, sum);
            return true;
        }
        return false;
    };
    if (has_zero_ && give(0, zero_total_)) has_zero_ = false;
    for (std::size_t i = 0; i < slots_; ++i) {
        // The slot of a number some way ahead is fetched in the first
        // table, where most numbers are found.
        if (i + kFetchAhead < slots_ && numbers_[i + kFetchAhead] != kEmpty && earlier[0]->slots_ > 0) {
            text::fetch_ahead(&earlier[0]->numbers_[earlier[0]->slot_of(numbers_[i + kFetchAhead])]);
        }
        if (numbers_[i] == kEmpty || !give(numbers_[i], sums_[i])) continue;
        gone_[i / 64] |= std::uint64_t{1} << (i % 64);
        ++dropped_;
    }
    return true;
}

// Twice the slots, the numbers moved over; false, with the table given
// back, when the system refuses the room. (Growing by half took a third more
// time on the benchmark file, for a fifth less memory at most.)
bool PersonTotals::grow() {
    const std::size_t slots = slots_ == 0 ? kFirstSlots : slots_ * 2;
    // Large pages for a large table: far fewer page faults as it fills.
    void* room = platform::zeroed_room(room_bytes(slots), room_bytes(slots) >= kLargeTable);
    if (room == nullptr) {
        no_room_ = true;
        wanted_bytes_ = room_bytes(slots);
        const std::int64_t held = count();
        release();
        count_ = static_cast<std::size_t>(held);
        return false;
    }
    std::int64_t* old_sums = sums_;
    std::int32_t* old_numbers = numbers_;
    const std::size_t old_slots = slots_;
    sums_ = static_cast<std::int64_t*>(room);
    numbers_ = reinterpret_cast<std::int32_t*>(sums_ + slots);
    slots_ = slots;
    // Linear probing stays quick up to seven eighths full.
    grow_at_ = slots - slots / 8;
    count_ = 0;
    for (std::size_t i = 0; i < old_slots; ++i) {
        if (old_numbers[i] != kEmpty) add_one(old_numbers[i], old_sums[i]);
    }
    platform::release_room(old_sums, room_bytes(old_slots));
    return true;
}

void PersonTotals::add(const std::int32_t* numbers, const std::int64_t* sums, int count) {
    if (no_room_) return;
    while (count_ + static_cast<std::size_t>(count) > grow_at_) {
        if (!grow()) return;
    }
    // Each number's slot is fetched ahead of its turn, so that the cache
    // misses overlap.
    for (int i = 0; i < count && i < kFetchAhead; ++i) text::fetch_ahead(&numbers_[slot_of(numbers[i])]);
    for (int i = 0; i < count; ++i) {
        if (i + kFetchAhead < count) {
            const std::size_t ahead = slot_of(numbers[i + kFetchAhead]);
            text::fetch_ahead(&numbers_[ahead]);
            text::fetch_ahead(&sums_[ahead]);
        }
        add_one(numbers[i], sums[i]);
    }
}

void PersonTotals::add(const PersonTotals& other) {
    if (other.no_room_) {
        no_room_ = true;
        wanted_bytes_ = other.wanted_bytes_;
    }
    if (other.out_of_range_ && !out_of_range_) {
        out_of_range_ = true;
        out_of_range_number_ = other.out_of_range_number_;
    }
    if (no_room_) return;
    while (count_ + static_cast<std::size_t>(other.count()) > grow_at_) {
        if (!grow()) return;
    }
    other.for_each([&](std::int32_t number, std::int64_t total) { add_one(number, total); });
}

}  // namespace tally
