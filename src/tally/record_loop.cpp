#include "tally/record_loop.h"

#include "tally/contribution_record.h"

namespace tally {
namespace {

// The lines next_piece() hands out may be scanned a word at a time.
static_assert(text::kTextPadding >= kScanPadding);

// Scans one line into `record` and books it if it is a record.
RecordsEnd book_line(const char* line, ContributionRecord& record, SegmentTally& tally, ZeroList& zero_list) {
    ScanResult scanned = scan_padded_record(line, &record);
    if (scanned == ScanResult::not_record) return RecordsEnd::not_a_record;
    if (scanned == ScanResult::out_of_range || !add_record(tally, record, zero_list)) return RecordsEnd::out_of_range;
    return RecordsEnd::not_yet;
}

}  // namespace

void read_records(text::TextInput& input, SegmentTally& tally, ZeroList& zero_list) {
    // A copy the compiler can keep in registers over many lines.
    SegmentTally t = tally;
    // One record for all lines: a scan that finds a record fills every field,
    // and a fresh record per line would cost stores that the compiler keeps
    // whenever the plain scan is a call of its own.
    ContributionRecord record;
    RecordsEnd end = RecordsEnd::not_yet;
    const char* line = nullptr;
    while (end == RecordsEnd::not_yet) {
        line = text::next_piece(input);
        if (line == nullptr) {
            if (input.read_failed) {
                end = RecordsEnd::read_failed;
                t.read_error = input.read_error;
            } else if (text::data_ended(input)) {
                end = RecordsEnd::end_of_data;
            }
            break;
        }
        end = book_line(line, record, t, zero_list);
    }
    t.lines += input.line_number;
    t.end = end;
    if (end == RecordsEnd::not_a_record && !is_blank_line(line)) t.first_other_line = input.line_number;
    tally = t;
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
