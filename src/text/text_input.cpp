#include "text/text_input.h"

#include <cstring>

namespace text {
namespace {

constexpr char kCtrlZ = 0x1A;

// Keeps the unread bytes and reads more behind them. A Ctrl-Z cuts the data
// off where it stands, so nothing after it is ever seen.
void refill(TextInput& in) {
    std::size_t rest = in.end - in.begin;
    std::memmove(in.block, in.block + in.begin, rest);
    in.begin = 0;
    in.end = rest;
    std::ptrdiff_t n = platform::read_some(in.file, in.block + rest, kBlockSize - rest);
    if (n <= 0) {
        in.no_more_reads = true;
        in.read_failed = n < 0;
        return;
    }
    char* fresh = in.block + rest;
    const void* ctrl_z = std::memchr(fresh, kCtrlZ, static_cast<std::size_t>(n));
    if (ctrl_z != nullptr) {
        in.end = static_cast<std::size_t>(static_cast<const char*>(ctrl_z) - in.block);
        in.no_more_reads = true;
    } else {
        in.end = rest + static_cast<std::size_t>(n);
    }
}

int next_byte(TextInput& in) {
    for (;;) {
        while (in.begin < in.end) {
            char c = in.block[in.begin++];
            if (c != '\r') return static_cast<unsigned char>(c);
        }
        if (in.no_more_reads) return -1;
        refill(in);
    }
}

void count_piece(TextInput& in, bool ends_line) {
    if (!in.inside_line) ++in.line_number;
    in.inside_line = !ends_line;
}

const char* plain_piece(TextInput& in) {
    std::size_t n = 0;
    int c = 0;
    while (n < kPieceLimit && (c = next_byte(in)) >= 0) {
        in.line[n++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    if (n == 0) return nullptr;
    in.line[n] = '\0';
    count_piece(in, in.line[n - 1] == '\n');
    return in.line;
}

}  // namespace

void start_input(TextInput& in, platform::File file) {
    in.file = file;
    in.begin = in.end = 0;
    in.no_more_reads = in.read_failed = in.inside_line = false;
    in.line_number = 0;
}

const char* next_piece(TextInput& in) {
    while (!in.plain_only) {
        const char* start = in.block + in.begin;
        std::size_t available = in.end - in.begin;
        std::size_t window = available < kPieceLimit ? available : kPieceLimit;
        const void* lf = std::memchr(start, '\n', window);
        if (lf != nullptr) {
            in.begin += static_cast<std::size_t>(static_cast<const char*>(lf) - start) + 1;
            count_piece(in, true);
            return start;
        }
        if (available >= kPieceLimit || in.no_more_reads) break;
        refill(in);
    }
    return plain_piece(in);
}

int read_console_byte(platform::File file) {
    for (;;) {
        unsigned char c = 0;
        if (platform::read_some(file, &c, 1) != 1 || c == kCtrlZ) return -1;
        if (c != '\r') return c;
    }
}

}  // namespace text
