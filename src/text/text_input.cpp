#include "text/text_input.h"

#include <bit>
#include <cstring>

#include "text/progress.h"

namespace text {
namespace {

constexpr char kCtrlZ = 0x1A;

// Bit i set where p[i] is a line feed, for the 64 bytes at p.
std::uint64_t line_feed_bits(const char* p) {
    return line_feeds_in_32(p) | std::uint64_t{line_feeds_in_32(p + 32)} << 32;
}

// The number of bits set, without needing a popcount instruction.
std::size_t count_bits(std::uint64_t x) {
    x -= (x >> 1) & 0x5555555555555555;
    x = (x & 0x3333333333333333) + ((x >> 2) & 0x3333333333333333);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0F;
    return static_cast<std::size_t>((x * 0x0101010101010101) >> 56);
}

constexpr std::uint64_t kLastBit = std::uint64_t{1} << 63;

// Lists the line feeds of the next span of unlisted bytes. Called when none
// is left listed.
void list_line_feeds(TextInput& in) {
    std::size_t from = in.listed_until;
    std::size_t to = in.data_end - from < in.list_span ? in.data_end : from + in.list_span;
    if (in.list_span < kListSpan) in.list_span *= 2;
    std::size_t count = 0;
    // The bytes past data_end are zeros (kTextPadding), so a step may run over it.
    for (std::size_t at = from; at < to; at += 64) {
        std::uint64_t bits = line_feed_bits(in.block + at);
        std::size_t found = count_bits(bits);
        // Eight entries are written whether found or not (line_feeds has room
        // for them), so that the usual step takes no branch per line feed;
        // kLastBit keeps the bits from running out, which would need one.
#if defined(__GNUC__)
#pragma GCC unroll 8
#endif
        for (std::size_t k = 0; k < 8; ++k) {
            in.line_feeds[count + k] =
                static_cast<std::uint32_t>(at + static_cast<std::size_t>(std::countr_zero(bits | kLastBit)));
            bits &= bits - 1;
        }
        for (std::size_t k = 8; k < found; ++k) {
            in.line_feeds[count + k] =
                static_cast<std::uint32_t>(at + static_cast<std::size_t>(std::countr_zero(bits | kLastBit)));
            bits &= bits - 1;
        }
        count += found;
    }
    in.listed_until = to;
    in.next_line_feed = 0;
    in.line_feeds_listed = count;
}

void forget_listing(TextInput& in) {
    in.listed_until = in.next_line_feed = in.line_feeds_listed = 0;
    in.list_span = kFirstListSpan;
}

// Brings the listing in line with a plain piece just read: the line feeds it
// read past are dropped; in the middle of a line the rest is dropped too, so
// that the fast path takes nothing until the plain path has ended the line.
void listing_after_plain_piece(TextInput& in) {
    if (in.inside_line) {
        in.next_line_feed = in.line_feeds_listed = 0;
        in.listed_until = in.begin;
        return;
    }
    catch_up_listing(in);
}

// The next bytes of the file or segment into block[at, at + room): the
// count, 0 when there are none, -1 on a read error.
std::ptrdiff_t read_more(TextInput& in, std::size_t at, std::size_t room) {
    if (in.stop != nullptr && in.stop->load(std::memory_order_relaxed)) return 0;
    if (!in.positioned) return platform::read_some(in.file, in.block + at, room);
    std::uint64_t left = in.segment_end - in.next_offset;
    if (left == 0) {
        in.reached_segment_end = true;
        return 0;
    }
    if (left < room) room = static_cast<std::size_t>(left);
    std::ptrdiff_t n = platform::read_at(in.file, in.block + at, room, in.next_offset);
    if (n > 0) in.next_offset += static_cast<std::uint64_t>(n);
    return n;
}

// Keeps the unread bytes and reads more behind them. A Ctrl-Z cuts the data
// off where it stands, so nothing after it is ever seen.
void refill(TextInput& in) {
    std::size_t rest = in.data_end - in.begin;
    std::memmove(in.block, in.block + in.begin, rest);
    in.begin = 0;
    in.data_end = rest;
    forget_listing(in);
    std::ptrdiff_t n = read_more(in, rest, kBlockSize - rest);
    if (n <= 0) {
        in.no_more_reads = true;
        in.read_failed = n < 0;
        if (n < 0) in.read_error = platform::last_error();
    } else {
        if (in.progress != nullptr) add_bytes_read(*in.progress, static_cast<std::uint64_t>(n));
        const char* fresh = in.block + rest;
        const void* ctrl_z = std::memchr(fresh, kCtrlZ, static_cast<std::size_t>(n));
        if (ctrl_z != nullptr) {
            in.data_end = static_cast<std::size_t>(static_cast<const char*>(ctrl_z) - in.block);
            in.no_more_reads = true;
        } else {
            in.data_end = rest + static_cast<std::size_t>(n);
        }
    }
    std::memset(in.block + in.data_end, 0, kTextPadding);
}

int next_byte(TextInput& in) {
    for (;;) {
        while (in.begin < in.data_end) {
            char c = in.block[in.begin++];
            if (c != '\r') return static_cast<unsigned char>(c);
        }
        if (in.no_more_reads) return -1;
        refill(in);
    }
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
    if (!in.inside_line) ++in.line_number;
    in.inside_line = in.line[n - 1] != '\n';
    return in.line;
}

}  // namespace

void catch_up_listing(TextInput& in) {
    while (in.next_line_feed < in.line_feeds_listed && in.line_feeds[in.next_line_feed] < in.begin) {
        ++in.next_line_feed;
    }
    if (in.listed_until < in.begin) in.listed_until = in.begin;
}

void start_input(TextInput& in, platform::File file) {
    in.file = file;
    in.positioned = false;
    in.next_offset = 0;
    in.segment_end = kToTheEnd;
    in.stop = nullptr;
    in.begin = in.data_end = 0;
    in.no_more_reads = in.reached_segment_end = in.read_failed = in.inside_line = false;
    in.read_error = 0;
    in.progress = nullptr;
    in.line_number = 0;
    forget_listing(in);
    std::memset(in.line, 0, sizeof in.line);
    std::memset(in.block, 0, kTextPadding);
}

void start_segment(TextInput& in, platform::File file, std::uint64_t begin, std::uint64_t end) {
    start_input(in, file);
    in.positioned = true;
    in.next_offset = begin;
    in.segment_end = end;
}

void read_on_to_the_end(TextInput& in) {
    in.segment_end = kToTheEnd;
    if (in.reached_segment_end) in.no_more_reads = in.reached_segment_end = false;
}

ByteOrderMark skip_byte_order_mark(TextInput& in) {
    // A pipe may hand the first bytes over one at a time.
    while (in.data_end - in.begin < 3 && !in.no_more_reads) refill(in);
    const auto* first = reinterpret_cast<const unsigned char*>(in.block + in.begin);
    std::size_t size = in.data_end - in.begin;
    if (size >= 3 && first[0] == 0xEF && first[1] == 0xBB && first[2] == 0xBF) {
        in.begin += 3;
        in.listed_until = in.begin;
        return ByteOrderMark::utf8;
    }
    if (size >= 2 && ((first[0] == 0xFF && first[1] == 0xFE) || (first[0] == 0xFE && first[1] == 0xFF))) {
        return ByteOrderMark::utf16;
    }
    return ByteOrderMark::none;
}

const char* next_other_piece(TextInput& in) {
    while (!in.plain_only && !in.inside_line) {
        if (in.next_line_feed < in.line_feeds_listed) {
            // The next line feed is listed: an ordinary line unless too long.
            const char* line = take_listed_line(in);
            if (line != nullptr) return line;
            break;
        }
        if (in.listed_until < in.data_end) {
            list_line_feeds(in);
        } else if (in.data_end - in.begin < kPieceLimit && !in.no_more_reads) {
            refill(in);
        } else {
            break;
        }
    }
    const char* piece = plain_piece(in);
    listing_after_plain_piece(in);
    return piece;
}

int read_console_byte(platform::File file) {
    for (;;) {
        unsigned char c = 0;
        if (platform::read_some(file, &c, 1) != 1 || c == kCtrlZ) return -1;
        if (c != '\r') return c;
    }
}

}  // namespace text
