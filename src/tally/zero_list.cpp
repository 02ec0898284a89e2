#include "tally/zero_list.h"

#include <cstring>

namespace tally {

void start_zero_list(ZeroList& zero_list, text::OutputFile& file, TakeFullBuffer when_full, void* owner) {
    zero_list.file = &file;
    zero_list.when_full = when_full;
    zero_list.owner = owner;
    zero_list.holds = false;
    zero_list.used = 0;
}

void start_held_zero_list(ZeroList& zero_list, text::OutputFile& file) {
    start_zero_list(zero_list, file);
    zero_list.holds = true;
}

void drop_lines(void* /*owner*/, ZeroList& zero_list) { drain_zero_list(zero_list); }

void hand_on(ZeroList& zero_list) {
    if (zero_list.holds) return;
    if (zero_list.when_full != nullptr) {
        zero_list.when_full(zero_list.owner, zero_list);
    } else {
        flush_zero_list(zero_list);
    }
}

char* put_other_person(char* out, std::int32_t person) {
    // The magnitude as unsigned, so that the most negative number works too.
    auto magnitude = static_cast<std::uint32_t>(person);
    if (person < 0) {
        *out++ = '-';
        magnitude = 0 - magnitude;
    }
    std::uint32_t high = magnitude / 100000000;  // 0 to 42
    std::uint32_t low = magnitude % 100000000;
    if (high == 0) return put_up_to_eight_digits(out, low);
    if (high >= 10) *out++ = static_cast<char>('0' + high / 10);
    *out++ = static_cast<char>('0' + high % 10);
    std::uint64_t text = eight_digits(low) + kZeroDigits;
    std::memcpy(out, &text, sizeof text);
    return out + sizeof text;
}

bool flush_zero_list(ZeroList& zero_list) {
    ZeroLines lines = drain_zero_list(zero_list);
    if (lines.size == 0) return !zero_list.file->failed;
    return text::write_out(*zero_list.file, lines.bytes, lines.size);
}

void write_zero_lines(ZeroList& zero_list, const char* bytes, std::size_t size) {
    while (size > 0) {
        std::size_t room = kZeroListBuffer - zero_list.used;
        std::size_t n = size < room ? size : room;
        std::memcpy(zero_list.bytes + zero_list.used, bytes, n);
        zero_list.used += n;
        bytes += n;
        size -= n;
        if (zero_list.used == kZeroListBuffer) flush_zero_list(zero_list);
    }
}

}  // namespace tally
