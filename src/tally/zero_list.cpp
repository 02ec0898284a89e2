#include "tally/zero_list.h"

#include <cstring>

#include "tally/segments.h"

namespace tally {

void start_zero_list(ZeroList& zero_list, platform::File file, Segment* waiting_segment) {
    zero_list.file = file;
    zero_list.failed = false;
    zero_list.error = 0;
    zero_list.waiting_segment = waiting_segment;
    zero_list.discard = false;
    zero_list.opening = {};
    zero_list.used = 0;
}

void hand_on(ZeroList& zero_list) {
    if (zero_list.waiting_segment != nullptr && !zero_list.discard) hold_back_or_wait(*zero_list.waiting_segment);
    if (zero_list.discard) {
        zero_list.used = 0;
        return;
    }
    flush_zero_list(zero_list);
}

bool flush_zero_list(ZeroList& zero_list) {
    if (zero_list.used > 0 && !zero_list.failed && !zero_list.discard) {
        if (!platform::write_all(zero_list.file, zero_list.bytes, zero_list.used)) {
            zero_list.failed = true;
            zero_list.error = platform::last_error();
        }
    }
    zero_list.used = 0;
    return !zero_list.failed;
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
