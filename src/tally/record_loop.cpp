#include "tally/record_loop.h"

#include "tally/common_line.h"
#include "tally/contribution_record.h"

namespace tally {
namespace {

// The lines next_piece() hands out may be scanned a word at a time.
static_assert(text::kTextPadding >= kScanPadding);
// And so may the unread bytes, where lines are taken in place.
static_assert(text::kTextPadding >= kCommonScanReach);
// And the search for a short line's end, which is longer than any line of
// the common form.
static_assert(text::kTextPadding >= 32 && kLongestCommonLine <= 32);

// Scans one line into `record` and books it if it is a record.
RecordsEnd book_line(const char* line, ContributionRecord& record, SegmentTally& tally, ZeroList& zero_list) {
    ScanResult scanned = scan_padded_record(line, &record);
    if (scanned == ScanResult::not_record) return RecordsEnd::not_a_record;
    if (scanned == ScanResult::out_of_range || !add_record(tally, record, zero_list)) return RecordsEnd::out_of_range;
    return RecordsEnd::not_yet;
}

// Books lines of the common form from `at` on with add_settled_record(),
// taking them where they stand, up to the first line of another form or one
// not read whole yet. The reading position, the line count and the record
// stay in registers.
template <bool checked>
RecordsEnd book_settled_lines(const char*& at, std::int64_t& lines, SegmentTally& tally, ZeroList& zero_list) {
    // The tally is worked on in a copy of its own, which never has its
    // address taken and so may stay in registers. A hook of the zero list's
    // meanwhile sees the tally as it was, which holds what does not change
    // once the opening run is settled.
    SegmentTally t = tally;
    ContributionRecord record;
    const std::int64_t lines_before = lines;
    RecordsEnd end = RecordsEnd::not_yet;
    for (;;) {
        // The next line's start comes from a search for the line feed,
        // which is short, rather than from the scan, which is long: so the
        // scans of successive lines need not wait for each other. A line of
        // the common form is never longer than the search.
        std::uint32_t line_feeds = text::line_feeds_in_32(at);
        if (scan_common_line(at, &record) == 0) break;
        at += text::first_line_length(line_feeds);
        ++lines;
        if (!add_settled_record<checked>(t, record, zero_list)) {
            end = RecordsEnd::out_of_range;
            break;
        }
    }
    // Each line taken is a record booked, but for one out of range.
    t.records += lines - lines_before - (end == RecordsEnd::out_of_range ? 1 : 0);
    tally = t;
    return end;
}

// Books the lines of the common form that stand at the reader's position,
// taking them where they stand, up to the first line of another form or
// one not read whole yet. Returns not_yet then, or out_of_range when a sum
// would leave 64 bits. Once the opening run is settled, records take the
// shorter step, without a check on the sums while they are far from the
// limits (the lines are those of one block).
RecordsEnd book_common_lines(text::TextInput& input, SegmentTally& tally, ZeroList& zero_list) {
    const char* const start = text::unread_bytes(input);
    const char* at = start;
    std::int64_t lines = 0;
    RecordsEnd end = RecordsEnd::not_yet;
    {
        ContributionRecord record;
        while (!opening_settled(tally)) {
            std::size_t length = scan_common_line(at, &record);
            if (length == 0) break;
            at += length;
            ++lines;
            if (!add_record(tally, record, zero_list)) {
                end = RecordsEnd::out_of_range;
                break;
            }
        }
    }
    if (end == RecordsEnd::not_yet && opening_settled(tally)) {
        end = sums_far_from_the_limits(tally) ? book_settled_lines<false>(at, lines, tally, zero_list)
                                              : book_settled_lines<true>(at, lines, tally, zero_list);
    }
    text::take_in_place(input, static_cast<std::size_t>(at - start), lines);
    return end;
}

}  // namespace

void read_records(text::TextInput& input, SegmentTally& t, ZeroList& zero_list) {
    // One record for all lines: a scan that finds a record fills every field,
    // and a fresh record per line would cost stores that the compiler keeps
    // whenever the plain scan is a call of its own.
    ContributionRecord record;
    RecordsEnd end = RecordsEnd::not_yet;
    const char* line = nullptr;
    while (end == RecordsEnd::not_yet) {
        // Lines of the common form are scanned and taken where they stand,
        // without the reader's listing of line feeds; the first other line
        // (or one not read whole yet) goes the reader's usual way.
        if (text::may_take_in_place(input)) {
            end = book_common_lines(input, t, zero_list);
            if (end != RecordsEnd::not_yet) break;
            text::catch_up_listing(input);
        }
        line = text::next_piece(input);
        if (line == nullptr) {
            if (text::data_ended(input)) end = RecordsEnd::end_of_data;
            break;
        }
        end = book_line(line, record, t, zero_list);
    }
    // A failed read ends the records wherever it came: also where the last
    // piece read ended them, which the failure cut short (a number may have
    // lost digits) or after which nothing more could be read.
    if (input.read_failed) {
        end = RecordsEnd::read_failed;
        t.read_error = input.read_error;
    }
    t.lines += input.line_number;
    t.end = end;
    if (end == RecordsEnd::not_a_record && !is_blank_line(line)) t.first_other_line = input.line_number;
}

std::int64_t find_later_record(text::TextInput& input, std::int64_t records_end_line, std::int64_t* first_other_line) {
    // The reader's own paths, with nothing booked.
    while (const char* line = text::next_piece(input)) {
        if (*first_other_line == 0 && !is_blank_line(line)) *first_other_line = input.line_number;
        ContributionRecord record;
        if (scan_padded_record(line, &record) == ScanResult::not_record) continue;
        // The rest of the line that ended the records is no later line.
        if (input.line_number > records_end_line) return input.line_number;
    }
    return 0;
}

}  // namespace tally
