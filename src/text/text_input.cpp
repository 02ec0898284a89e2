#include "text/text_input.h"

#include <bit>
#include <cstring>

#include "text/word_bits.h"

namespace text {
namespace {

constexpr char kCtrlZ = 0x1A;

// The end of the last whole line in bytes[from, to): the byte after its
// line feed, or `from` when none is there. Looks 32 bytes at a time from
// the end, where the last line feed of a block of text stands near.
std::size_t end_of_whole_lines(const char* bytes, std::size_t from, std::size_t to) {
    std::size_t at = to;
    while (at - from >= 32) {
        at -= 32;
        std::uint32_t line_feeds = line_feeds_in_32(bytes + at);
        if (line_feeds != 0) return at + static_cast<std::size_t>(std::bit_width(line_feeds));
    }
    while (at > from) {
        --at;
        if (bytes[at] == '\n') return at + 1;
    }
    return from;
}

}  // namespace

void TextInput::start(platform::File file, const ReadingTask& task) {
    file_ = file;
    positioned_ = task.segment;
    next_offset_ = task.begin;
    block_start_ = task.segment ? task.begin : 0;
    segment_end_ = task.end;
    stop_ = task.stop;
    blocks_read_ = task.blocks_read;
    plain_only_ = task.plain_only;
    begin_ = lines_end_ = data_end_ = 0;
    no_more_reads_ = reached_segment_end_ = stopped_ = read_failed_ = inside_line_ = false;
    piece_goes_on_a_line_ = piece_cut_ = piece_had_cr_inside_ = cr_dropped_ = false;
    read_error_ = 0;
    line_number_ = 0;
    std::memset(line_, 0, sizeof line_);
    std::memset(block_, 0, kTextPadding);
}

void TextInput::read_on_to_the_end() {
    segment_end_ = kToTheEnd;
    if (reached_segment_end_) no_more_reads_ = reached_segment_end_ = false;
}

// The next bytes of the file or segment into block_[at, at + room): the
// count, 0 when there are none, -1 on a read error.
std::ptrdiff_t TextInput::read_more(std::size_t at, std::size_t room) {
    if (stop_ != nullptr && stop_->load(std::memory_order_relaxed)) {
        stopped_ = true;
        return 0;
    }
    if (!positioned_) return platform::read_some(file_, block_ + at, room);
    std::uint64_t left = segment_end_ - next_offset_;
    if (left == 0) {
        reached_segment_end_ = true;
        return 0;
    }
    if (left < room) room = static_cast<std::size_t>(left);
    std::ptrdiff_t n = platform::read_at(file_, block_ + at, room, next_offset_);
    if (n > 0) next_offset_ += static_cast<std::uint64_t>(n);
    return n;
}

// Keeps the bytes not taken yet and reads more behind them. A Ctrl-Z cuts
// the data off where it stands, so nothing after it is ever seen.
void TextInput::refill() {
    std::size_t rest = data_end_ - begin_;
    std::memmove(block_, block_ + begin_, rest);
    block_start_ += begin_;
    begin_ = 0;
    data_end_ = rest;
    std::ptrdiff_t n = read_more(rest, kBlockSize - rest);
    if (n <= 0) {
        no_more_reads_ = true;
        read_failed_ = n < 0;
        if (n < 0) read_error_ = platform::last_error();
    } else {
        if (blocks_read_.call != nullptr) blocks_read_.call(blocks_read_.context, static_cast<std::uint64_t>(n));
        const char* fresh = block_ + rest;
        const void* ctrl_z = std::memchr(fresh, kCtrlZ, static_cast<std::size_t>(n));
        if (ctrl_z != nullptr) {
            data_end_ = static_cast<std::size_t>(static_cast<const char*>(ctrl_z) - block_);
            no_more_reads_ = true;
        } else {
            data_end_ = rest + static_cast<std::size_t>(n);
        }
    }
    std::memset(block_ + data_end_, 0, kTextPadding);
    lines_end_ = end_of_whole_lines(block_, 0, data_end_);
}

LineWindow TextInput::window_after_refill() {
    // A short line that is not read whole yet is read whole now; a longer
    // one is long enough to go to next_piece() anyway.
    if (taking_in_place() && begin_ >= lines_end_ && data_end_ - begin_ < kPieceLimit && !no_more_reads_) refill();
    if (!taking_in_place() || begin_ >= lines_end_) return empty_window();
    return {block_ + begin_, block_ + lines_end_};
}

ByteOrderMark TextInput::skip_byte_order_mark() {
    // A pipe may hand the first bytes over one at a time.
    while (data_end_ - begin_ < 3 && !no_more_reads_) refill();
    const auto* first = reinterpret_cast<const unsigned char*>(block_ + begin_);
    std::size_t size = data_end_ - begin_;
    if (size >= 3 && first[0] == 0xEF && first[1] == 0xBB && first[2] == 0xBF) {
        begin_ += 3;
        return ByteOrderMark::utf8;
    }
    if (size >= 2 && ((first[0] == 0xFF && first[1] == 0xFE) || (first[0] == 0xFE && first[1] == 0xFF))) {
        return ByteOrderMark::utf16;
    }
    return ByteOrderMark::none;
}

// Drops CRs, noting one that stands anywhere but right before a line feed
// (before another CR, another byte, or the end of the data).
int TextInput::next_byte() {
    for (;;) {
        while (begin_ < data_end_) {
            char c = block_[begin_++];
            if (c == '\r') {
                piece_had_cr_inside_ = piece_had_cr_inside_ || cr_dropped_;
                cr_dropped_ = true;
                continue;
            }
            piece_had_cr_inside_ = piece_had_cr_inside_ || (cr_dropped_ && c != '\n');
            cr_dropped_ = false;
            return static_cast<unsigned char>(c);
        }
        if (no_more_reads_) {
            piece_had_cr_inside_ = piece_had_cr_inside_ || cr_dropped_;
            cr_dropped_ = false;
            return -1;
        }
        refill();
    }
}

const char* TextInput::next_piece() {
    std::size_t n = 0;
    int c = 0;
    piece_had_cr_inside_ = false;
    while (n < kPieceLimit && (c = next_byte()) >= 0) {
        line_[n++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    if (n == 0) return nullptr;
    line_[n] = '\0';
    piece_goes_on_a_line_ = inside_line_;
    if (!inside_line_) ++line_number_;
    inside_line_ = line_[n - 1] != '\n';
    piece_cut_ = n == kPieceLimit;
    return line_;
}

int read_console_byte(platform::File file) {
    for (;;) {
        unsigned char c = 0;
        if (platform::read_some(file, &c, 1) != 1 || c == kCtrlZ) return -1;
        if (c != '\r') return c;
    }
}

}  // namespace text
