#include "tally/record_loop.h"

namespace tally {

RecordLoopResult run_record_loop(text::TextInput& input, TallyState& state, text::TextOutput& zero_list) {
    ContributionRecord record;
    while (const char* line = text::next_piece(input)) {
        ScanResult scanned = scan_record(line, &record);
        if (scanned == ScanResult::not_record) break;
        if (scanned == ScanResult::out_of_range || !add_record(state, record, zero_list)) {
            return {RecordsEnd::out_of_range, input.line_number};
        }
    }
    if (input.read_failed) return {RecordsEnd::read_failed, input.line_number};
    finish_tally(state, zero_list);
    return {};
}

}  // namespace tally
