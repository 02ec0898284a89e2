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

}  // namespace

PeopleByNumber total_by_person(ThreadTotals& tables, ZeroList& zero_list) {
    PersonTotals& all = *tables.tables[0];
    for (int i = 1; i < tables.count; ++i) {
        all.add(*tables.tables[i]);
        tables.tables[i].reset();
    }
    tables.count = 1;
    if (!all.complete()) return not_totalled(all);

    PeopleByNumber p;
    p.people = all.count();
    all.for_each([&](std::int32_t number, std::int64_t total) {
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
        PeopleByNumber failed = not_totalled(all);
        failed.no_room = true;
        failed.wanted_bytes = zeros * sizeof(std::int32_t);
        return failed;
    }
    std::size_t n = 0;
    all.for_each([&](std::int32_t number, std::int64_t total) {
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
