#include "tally/person_set.h"

#include <cstdlib>

namespace tally {

struct PersonSet::Page {
    std::uint64_t words[(std::size_t{1} << kPageBits) / 64];
};

// The tables come from calloc, so that their pages stay untouched, and take
// no memory, but where numbers come.
PersonSet::PersonSet(bool shared)
    : shared_(shared),
      seen_(static_cast<Page**>(std::calloc(kPages, sizeof(Page*)))),    // NOLINT(bugprone-sizeof-expression)
      split_(static_cast<Page**>(std::calloc(kPages, sizeof(Page*)))) {  // NOLINT(bugprone-sizeof-expression)
    if (seen_ == nullptr || split_ == nullptr) lost_.store(true, std::memory_order_relaxed);
}

PersonSet::~PersonSet() {
    for (Page** pages : {seen_, split_}) {
        if (pages == nullptr) continue;
        for (std::size_t i = 0; i < kPages; ++i) std::free(pages[i]);
        std::free(pages);
    }
}

// The page of `number`, made now if it is not there yet; nullptr when there
// is no room for it.
PersonSet::Page* PersonSet::page_of(Page** pages, std::uint32_t number) {
    Page*& slot = pages[number >> kPageBits];
    if (!shared_) {
        if (slot == nullptr) slot = static_cast<Page*>(std::calloc(1, sizeof(Page)));
        return slot;
    }
    std::atomic_ref<Page*> shared_slot(slot);
    Page* page = shared_slot.load(std::memory_order_acquire);
    if (page != nullptr) return page;
    auto* fresh = static_cast<Page*>(std::calloc(1, sizeof(Page)));
    if (fresh == nullptr) return nullptr;
    // Another thread may have made the page meanwhile: its page stays.
    if (shared_slot.compare_exchange_strong(page, fresh, std::memory_order_acq_rel)) return fresh;
    std::free(fresh);
    return page;
}

// Sets the bit of `number`; true when it was set already.
bool PersonSet::set_bit(Page* page, std::uint32_t number) {
    std::uint64_t& word = page->words[(number & ((1U << kPageBits) - 1)) / 64];
    std::uint64_t bit = std::uint64_t{1} << (number % 64);
    if (!shared_) {
        bool was_set = (word & bit) != 0;
        word |= bit;
        return was_set;
    }
    std::atomic_ref<std::uint64_t> shared_word(word);
    // Most numbers of a file come back often: a bit already set needs no
    // write, and the cache line stays shared between the threads.
    if ((shared_word.load(std::memory_order_relaxed) & bit) != 0) return true;
    return (shared_word.fetch_or(bit, std::memory_order_relaxed) & bit) != 0;
}

bool PersonSet::add(std::int32_t person) {
    if (lost_.load(std::memory_order_relaxed)) return false;
    auto number = static_cast<std::uint32_t>(person);
    Page* seen = page_of(seen_, number);
    if (seen == nullptr) {
        lost_.store(true, std::memory_order_relaxed);
        return false;
    }
    if (!set_bit(seen, number)) return false;
    if (stop_at_split_ != nullptr) stop_at_split_->store(true, std::memory_order_relaxed);
    Page* split = page_of(split_, number);
    if (split == nullptr) {
        lost_.store(true, std::memory_order_relaxed);
        return true;
    }
    if (!set_bit(split, number)) {
        if (shared_) {
            split_count_.fetch_add(1, std::memory_order_relaxed);
        } else {
            split_count_.store(split_count_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        }
    }
    return true;
}

}  // namespace tally
