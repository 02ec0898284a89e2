#include "tally/record_loop.h"

namespace tally {
namespace {

// The lines next_piece() and the line cursor hand out may be scanned a word
// at a time.
static_assert(text::kTextPadding >= kScanPadding);

enum class LineEnd { go_on, records_end, out_of_range };

// Scans one line into `record` and books it if it is a record.
LineEnd book_line(const char* line, ContributionRecord& record, TallyState& state, text::TextOutput& zero_list) {
    ScanResult scanned = scan_padded_record(line, &record);
    if (scanned == ScanResult::not_record) return LineEnd::records_end;
    if (scanned == ScanResult::out_of_range || !add_record(state, record, zero_list)) return LineEnd::out_of_range;
    return LineEnd::go_on;
}

}  // namespace

RecordLoopResult run_record_loop(text::TextInput& input, TallyState& state, text::TextOutput& zero_list) {
    // Copies the compiler can keep in registers over many lines.
    TallyState tally = state;
    // One record for all lines: a scan that finds a record fills every field,
    // and a fresh record per line would cost stores that the compiler keeps
    // whenever the plain scan is a call of its own.
    ContributionRecord record;
    text::LineCursor lines = text::start_lines(input);
    LineEnd end = LineEnd::go_on;
    while (end == LineEnd::go_on) {
        // The fast path: the ordinary lines listed ahead, taken in place.
        const char* line = text::next_line(lines);
        if (line == nullptr) {
            // Everything else, one piece at a time.
            text::finish_lines(input, lines);
            line = text::next_piece(input);
            lines = text::start_lines(input);
            if (line == nullptr) break;
        }
        end = book_line(line, record, tally, zero_list);
    }
    text::finish_lines(input, lines);
    state = tally;
    if (end == LineEnd::out_of_range) return {RecordsEnd::out_of_range, input.line_number};
    if (input.read_failed) return {RecordsEnd::read_failed, input.line_number};
    finish_tally(state, zero_list);
    return {RecordsEnd::done, end == LineEnd::records_end ? input.line_number : 0};
}

std::int64_t find_later_record(text::TextInput& input, std::int64_t records_end_line) {
    // The same two paths as the record loop, with nothing booked.
    text::LineCursor lines = text::start_lines(input);
    for (;;) {
        const char* line = text::next_line(lines);
        if (line == nullptr) {
            text::finish_lines(input, lines);
            line = text::next_piece(input);
            lines = text::start_lines(input);
            if (line == nullptr) return 0;
        }
        ContributionRecord record;
        if (scan_padded_record(line, &record) == ScanResult::not_record) continue;
        text::finish_lines(input, lines);
        // The rest of the line that ended the records is no later line.
        if (input.line_number > records_end_line) return input.line_number;
    }
}

}  // namespace tally
