#include "tally/record_loop.h"

#include "tally/contribution_record.h"

namespace tally {
namespace {

// The lines next_piece() hands out may be scanned a word at a time.
static_assert(text::kTextPadding >= kScanPadding);

// Scans one line and books it if it is a record.
RecordsEnd book_line(const char* line, SegmentTally& tally, ZeroList& zero_list) {
    ContributionRecord record;
    ScanResult scanned = scan_padded_record(line, &record);
    if (scanned == ScanResult::not_record) return RecordsEnd::not_a_record;
    if (scanned == ScanResult::out_of_range || !add_record(tally, record, zero_list)) return RecordsEnd::out_of_range;
    return RecordsEnd::not_yet;
}

}  // namespace

void read_records(text::TextInput& input, SegmentTally& tally, ZeroList& zero_list) {
    // A copy the compiler can keep in registers over many lines.
    SegmentTally t = tally;
    RecordsEnd end = RecordsEnd::not_yet;
    while (end == RecordsEnd::not_yet) {
        const char* line = text::next_piece(input);
        if (line == nullptr) {
            if (input.read_failed) {
                end = RecordsEnd::read_failed;
            } else if (text::data_ended(input)) {
                end = RecordsEnd::end_of_data;
            }
            break;
        }
        end = book_line(line, t, zero_list);
    }
    t.lines += input.line_number;
    t.end = end;
    tally = t;
}

}  // namespace tally
