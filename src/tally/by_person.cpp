#include "tally/by_person.h"

#include <algorithm>
#include <memory>
#include <new>

namespace tally {
namespace {

PeopleByNumber not_totalled(const PersonTotals& table) {
    PeopleByNumber p;
    p.no_room = table.no_room();
    p.numbers_at_least = table.count();
    p.wanted_bytes = table.wanted_bytes();
    p.out_of_range = table.out_of_range();
    p.out_of_range_number = table.out_of_range_number();
    return p;
}

// At most this many tables give their totals to the earlier ones; more are
// added into the first (each of its totals looked up in every earlier
// table would cost more than its growing).
constexpr int kMostGiving = 4;

// The tables made disjoint, no number in two of them, so that none grows:
// each gives the totals that an earlier one holds to it. Where there are
// more, or the room to mark what each gives cannot be had, all are added
// into the first instead (what was given already stays given).
void make_disjoint(ThreadTotals& tables) {
    PersonTotals* each[ThreadTotals::kMost] = {};
    for (int i = 0; i < tables.count; ++i) each[i] = tables.tables[i].get();
    bool given = tables.count <= kMostGiving;
    for (int i = 1; i < tables.count && given; ++i) given = each[i]->give_to_earlier(each, i);
    if (given) return;
    for (int i = 1; i < tables.count; ++i) {
        each[0]->add(*each[i]);
        tables.tables[i].reset();
    }
    tables.count = 1;
}

}  // namespace

PeopleByNumber total_by_person(ThreadTotals& tables, ZeroList& zero_list) {
    make_disjoint(tables);
    for (int i = 0; i < tables.count; ++i) {
        if (!tables.tables[i]->complete()) return not_totalled(*tables.tables[i]);
    }
    auto for_each = [&](auto visit) {
        for (int i = 0; i < tables.count; ++i) tables.tables[i]->for_each(visit);
    };

    PeopleByNumber p;
    for (int i = 0; i < tables.count; ++i) p.people += tables.tables[i]->count();
    for_each([&](std::int32_t number, std::int64_t total) {
        if (total == 0) ++p.zero_people;
        if (total > p.top_total || (total == p.top_total && total > 0 && number < p.top_total_person)) {
            p.top_total = total;
            p.top_total_person = number;
        }
    });
    if (p.zero_people == 0) return p;
    const auto zeros = static_cast<std::size_t>(p.zero_people);
    std::unique_ptr<std::int32_t[]> numbers(new (std::nothrow) std::int32_t[zeros]);
    if (numbers == nullptr) {
        PeopleByNumber failed = not_totalled(*tables.tables[0]);
        failed.no_room = true;
        failed.numbers_at_least = p.people;
        failed.wanted_bytes = zeros * sizeof(std::int32_t);
        return failed;
    }
    std::size_t n = 0;
    for_each([&](std::int32_t number, std::int64_t total) {
        if (total == 0) numbers[n++] = number;
    });
    std::sort(numbers.get(), numbers.get() + n);
    for (std::size_t i = 0; i < n; ++i) add_zero_line(zero_list, numbers[i]);
    return p;
}

Summary summary_by_person(const SegmentTally& t, const PeopleByNumber& people) {
    Summary s = summary_of(t);
    s.people = people.people;
    s.zero_people = people.zero_people;
    s.top_total = people.top_total;
    s.top_total_person = people.top_total_person;
    return s;
}

}  // namespace tally
