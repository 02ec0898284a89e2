#include "tally/zero_list.h"

#include <cstring>

namespace tally {

void start_zero_list(ZeroList& zero_list, text::OutputFile& file, TakeFullBuffer when_full, void* owner) {
    zero_list.file = &file;
    zero_list.when_full = when_full;
    zero_list.owner = owner;
    zero_list.written_before = 0;
    zero_list.used = 0;
}

void hand_on(ZeroList& zero_list) {
    if (zero_list.when_full != nullptr) {
        zero_list.when_full(zero_list.owner, zero_list);
    } else {
        flush_zero_list(zero_list);
    }
}

bool flush_zero_list(ZeroList& zero_list) {
    const char* bytes = zero_list.bytes;
    std::size_t size = zero_list.used;
    if (zero_list.written_before > 0) {
        std::size_t skipped =
            zero_list.written_before < size ? static_cast<std::size_t>(zero_list.written_before) : size;
        zero_list.written_before -= skipped;
        bytes += skipped;
        size -= skipped;
    }
    zero_list.used = 0;
    if (size == 0) return !zero_list.file->failed;
    return text::write_out(*zero_list.file, bytes, size);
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
