#include "tally/record_loop.h"

#include <cstring>

#include "tally/common_line.h"
#include "tally/contribution_record.h"
#include "tally/input_reader.h"
#include "text/word_bits.h"

namespace tally {
namespace {

// The pieces next_piece() hands out may be scanned a word at a time.
static_assert(text::kTextPadding >= kScanPadding);
// And so may the lines of a window, and the bytes after them.
static_assert(text::kTextPadding >= kCommonScanReach);
// And the search for a short line's end, which is longer than any line of
// the common form.
static_assert(text::kTextPadding >= 32 && kLongestCommonLine <= 32);

// What the record loop works with from line to line.
struct Booking {
    SegmentTally& tally;
    ZeroList& zero_list;
    RunSink* runs;  // nullptr: nobody asks which numbers come back
    // The tally's lines before the window being booked: the line of the
    // window's first line is one more.
    std::int64_t lines_before = 0;
    // Runs whose numbers are gathered for the tally's set: fewer than a
    // batch between lines, so that a line has room for one more.
    ClosedRuns closed;
    // One record for all lines: a scan that finds a record fills every
    // field, and a fresh record per line would cost stores that the
    // compiler keeps whenever the plain scan is a call of its own.
    ContributionRecord record;
};

// Whether the loop goes back to its caller: the room of a zero list that
// holds its lines is full, or a lazy sink wants filling.
bool must_return(const Booking& b) { return room_full(b.zero_list) || (b.runs != nullptr && b.runs->wants_filling); }

// Books the record of line `line`, scanned as `scanned`; not_yet when it
// was one.
RecordsEnd book_line(Booking& b, ScanResult scanned, std::int64_t line) {
    if (scanned == ScanResult::not_record) return RecordsEnd::not_a_record;
    if (scanned == ScanResult::out_of_range || !add_record(b.tally, b.record, b.zero_list, line, &b.closed, b.runs)) {
        return RecordsEnd::out_of_range;
    }
    // A full batch goes to the set before another run is gathered.
    if (b.closed.count == PersonSet::kBatch) add_closed_runs(b.runs, b.closed);
    return RecordsEnd::not_yet;
}

// Whether the line of `length` bytes at `at`, its line feed included,
// holds a CR anywhere but right before the line feed. (A line of the
// common form never does.)
bool has_cr_inside(const char* at, std::size_t length) {
    return length > 2 && std::memchr(at, '\r', length - 2) != nullptr;
}

// Puts back the figures that add_settled_record() changes, from the copy of
// the tally that the loop below works on: only those, since the loop is
// entered again after every line of another form.
void put_running_figures(SegmentTally& to, const SegmentTally& t) {
    to.records = t.records;
    to.runs = t.runs;
    // Field by field: the loop keeps them in registers, and a copy of the
    // whole run would load them back in wider pieces than they were stored
    // in, which the CPU cannot forward from its stores.
    to.open.person = t.open.person;
    to.open.sum = t.open.sum;
    to.open.line = t.open.line;
    to.zero_runs = t.zero_runs;
    to.top_total = t.top_total;
    to.top_total_person = t.top_total_person;
    to.top_single = t.top_single;
    to.top_single_person = t.top_single_person;
    to.grand_total = t.grand_total;
}

// Books lines of the common form from `at` on with add_settled_record(),
// up to the first line of another form (or the end of the window), a full
// batch of closed runs, or a full room of zero-list lines. The reading
// position, the line count and the record stay in registers.
template <bool checked, Gathering gathering>
RecordsEnd book_settled_lines(const char*& at, std::int64_t& lines, Booking& b) {
    // The tally is worked on in a copy of its own, which never has its
    // address taken and so may stay in registers.
    SegmentTally t = b.tally;
    ClosedRuns closed = b.closed;
    ContributionRecord record;
    const std::int64_t lines_before = lines;
    // Each line adds one zero-list line at most: the room is looked at
    // again once as many lines are booked as surely fit.
    const std::int64_t lines_to_look = lines + lines_that_fit(b.zero_list);
    RecordsEnd end = RecordsEnd::not_yet;
    for (;;) {
        // The next line's start comes from a search for the line feed,
        // which is short, rather than from the scan, which is long: so the
        // scans of successive lines need not wait for each other. A line of
        // the common form is never longer than the search. (The scan's own
        // end would save some ten instructions a record, but each scan then
        // waits for the one before, and the benchmark file takes a quarter
        // more time.)
        std::uint32_t line_feeds = text::line_feeds_in_32(at);
        if (scan_common_line(at, &record) == 0) break;
        at += text::lowest_bit(line_feeds) + 1;
        ++lines;
        if (!add_settled_record<checked, gathering>(t, record, b.lines_before + lines, b.zero_list, closed)) {
            end = RecordsEnd::out_of_range;
            break;
        }
        // A full batch goes to the set before the loop goes on.
        if constexpr (gathering != Gathering::nothing) {
            if (closed.count == PersonSet::kBatch) break;
        }
        if (lines == lines_to_look) break;
    }
    // Each line taken is a record booked, but for one out of range.
    t.records += lines - lines_before - (end == RecordsEnd::out_of_range ? 1 : 0);
    put_running_figures(b.tally, t);
    b.closed.count = closed.count;
    return end;
}

// book_settled_lines() as the tally stands: with or without a check on the
// sums, gathering what its set needs.
template <bool checked>
RecordsEnd book_settled_lines_gathering(const char*& at, std::int64_t& lines, Booking& b) {
    switch (gathering_for(b.runs)) {
        case Gathering::nothing:
            return book_settled_lines<checked, Gathering::nothing>(at, lines, b);
        case Gathering::persons:
            return book_settled_lines<checked, Gathering::persons>(at, lines, b);
        case Gathering::persons_and_sums:
            return book_settled_lines<checked, Gathering::persons_and_sums>(at, lines, b);
        case Gathering::persons_and_lines:
            break;
    }
    return book_settled_lines<checked, Gathering::persons_and_lines>(at, lines, b);
}

RecordsEnd book_settled_lines_as_needed(const char*& at, std::int64_t& lines, Booking& b) {
    return sums_far_from_the_limits(b.tally) ? book_settled_lines_gathering<false>(at, lines, b)
                                             : book_settled_lines_gathering<true>(at, lines, b);
}

// Books the lines of `window` from its start, where they stand, up to the
// first line that is not whole in it or longer than a piece, or a full room
// of zero-list lines (not_yet), or to the end of the records; `*at` and
// `*lines` then tell what was taken,
// and `*last` the last line, when the records ended at one that is not a
// record. Lines of the common form take the word-at-a-time scan and, once
// the opening run is settled, the shorter step, without a check on the
// sums while they are far from the limits (the lines are those of one
// block).
RecordsEnd book_window(Booking& b, const text::LineWindow& window, const char** at_out, std::int64_t* lines_out,
                       const char** last) {
    const char* at = window.begin;
    std::int64_t lines = 0;
    RecordsEnd end = RecordsEnd::not_yet;
    while (end == RecordsEnd::not_yet && !must_return(b)) {
        while (!opening_settled(b.tally)) {
            std::size_t length = scan_common_line(at, &b.record);
            if (length == 0) break;
            at += length;
            ++lines;
            end = book_line(b, ScanResult::record, b.lines_before + lines);
            if (end != RecordsEnd::not_yet || must_return(b)) break;
        }
        if (must_return(b)) break;
        if (end == RecordsEnd::not_yet && opening_settled(b.tally)) {
            end = book_settled_lines_as_needed(at, lines, b);
            if (b.closed.count == PersonSet::kBatch) {
                add_closed_runs(b.runs, b.closed);
                if (end == RecordsEnd::not_yet) continue;
            }
        }
        if (end != RecordsEnd::not_yet || must_return(b)) break;
        // A line of another form, where it stands if it is whole here.
        std::size_t length = window.line_at(at);
        if (length == 0) break;
        *last = at;
        ++lines;
        if (b.tally.cr_line == 0 && has_cr_inside(at, length)) b.tally.cr_line = b.lines_before + lines;
        end = book_line(b, scan_record(at, &b.record), b.lines_before + lines);
        at += length;
    }
    *at_out = at;
    *lines_out = lines;
    return end;
}

}  // namespace

bool read_records(text::TextInput& input, SegmentTally& tally, ZeroList& zero_list, RunSink* runs) {
    // The tally's lines before the reader's first: the reader counts its own
    // from 1, and may have read some in an earlier call.
    const std::int64_t lines_before = tally.lines - input.line_number();
    ClosedRunsRoom closed_runs;
    Booking b{tally, zero_list, runs, lines_before, closed_runs_in(closed_runs), {}};
    RecordsEnd end = RecordsEnd::not_yet;
    const char* last = nullptr;  // the last line taken, when it is not a record
    while (end == RecordsEnd::not_yet && !must_return(b)) {
        text::LineWindow window = input.window();
        b.lines_before = lines_before + input.line_number();
        const char* at = nullptr;
        std::int64_t lines = 0;
        end = book_window(b, window, &at, &lines, &last);
        input.consume(static_cast<std::size_t>(at - window.begin), lines);
        if (end != RecordsEnd::not_yet || must_return(b)) break;
        // The next line is not whole in the window: the plain path.
        last = input.next_piece();
        if (last == nullptr) {
            if (input.data_ended()) end = RecordsEnd::end_of_data;
            break;
        }
        const std::int64_t line = lines_before + input.line_number();
        if (tally.cr_line == 0 && input.piece_had_cr_inside()) tally.cr_line = line;
        end = book_line(b, scan_padded_record(last, &b.record), line);
        // A later piece that reads as a record, or stops the run as out of
        // range, is one the long line gave.
        if (end != RecordsEnd::not_a_record && tally.long_line == 0 && input.piece_goes_on_a_line()) {
            tally.long_line = line;
        }
        if (end == RecordsEnd::not_a_record) {
            tally.end_piece = input.piece_goes_on_a_line() ? EndPiece::later_piece
                              : input.piece_is_cut()       ? EndPiece::first_piece
                                                           : EndPiece::whole_line;
        }
    }
    add_closed_runs(runs, b.closed);
    // A failed read ends the records wherever it came: also where the last
    // piece read ended them, which the failure cut short (a number may have
    // lost digits) or after which nothing more could be read.
    if (input.read_failed()) {
        end = RecordsEnd::read_failed;
        tally.read_error = input.read_error();
    }
    tally.lines = lines_before + input.line_number();
    tally.end = end;
    if (end == RecordsEnd::not_a_record && !is_blank_line(last)) tally.first_other_line = input.line_number();
    return end == RecordsEnd::not_yet && must_return(b);
}

bool read_runs_again(platform::File input, text::ReadingTask task, bool from_start, bool to_the_end,
                     SegmentTally& tally, RunSink& runs) {
    task.blocks_read = {};
    InputReader again(input, task);
    if (from_start) again.text.skip_byte_order_mark();
    tally = from_start ? tally_from_start() : tally_after_cut();
    text::OutputFile nowhere;
    ZeroList lines;
    start_zero_list(lines, nowhere, drop_lines);
    read_records(again.text, tally, lines, &runs);
    if (to_the_end && ended_ordinarily(tally.end)) finish_tally(tally, lines, &runs);
    return again.text.read_failed();
}

std::int64_t find_later_record(text::TextInput& input, std::int64_t* first_other_line) {
    std::int64_t found = 0;
    text::take_lines(input, [&](const char* line, std::int64_t number, bool) {
        if (*first_other_line == 0 && !is_blank_line(line)) *first_other_line = number;
        ContributionRecord record;
        if (scan_padded_record(line, &record) == ScanResult::not_record) return false;
        found = number;
        return true;
    });
    return found;
}

}  // namespace tally
