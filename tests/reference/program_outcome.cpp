/*
 * Runs the program's own reader, record loop and zero-list writer over one open file and gathers
 * what they found into an Outcome, then compares two Outcomes field by field. The zero list goes
 * only to the given file, so a caller must read it back into the Outcome before comparing. An
 * empty comparison text means that the two agree.
 */
#include "reference/program_outcome.h"

#include <memory>
#include <sstream>

#include "tally/record_loop.h"
#include "text/text_input.h"
#include "text/text_output.h"

namespace reference {

Outcome run_program_record_path(platform::File input_file, platform::File zero_list_file, bool plain_only) {
    auto input = std::make_unique<text::TextInput>();
    auto zero_list = std::make_unique<text::TextOutput>();
    text::start_input(*input, input_file);
    input->plain_only = plain_only;
    text::start_output(*zero_list, zero_list_file);
    Outcome out;
    // Before the loop, so that a mark at the start is not read as part of the first record.
    out.utf16_mark = text::skip_byte_order_mark(*input) == text::ByteOrderMark::utf16;
    tally::TallyState state;
    tally::RecordLoopResult result = tally::run_record_loop(*input, state, *zero_list);
    // Lines may still be in the output's buffer; without this the caller could read back a short
    // zero list.
    text::flush_output(*zero_list);

    out.out_of_range = result.end == tally::RecordsEnd::out_of_range;
    // Taken before the search for a later record is handed the same input, so that it tells where
    // the loop stopped.
    out.last_line = out.out_of_range ? result.line_number : input->line_number;
    if (result.end == tally::RecordsEnd::done && result.line_number != 0) {
        out.records_end_line = result.line_number;
        out.later_record_line = tally::find_later_record(*input, result.line_number);
    }
    // After a number out of range the sums keep their initial values, and differences() does not
    // compare them.
    if (!out.out_of_range) {
        out.people = state.people;
        out.zero_people = state.zero_people;
        out.top_total = state.top_total;
        out.top_total_person = state.top_total_person;
        out.top_single = state.top_single;
        out.top_single_person = state.top_single_person;
        out.grand_total = state.grand_total;
    }
    return out;
}

std::string differences(const Outcome& expected, const Outcome& actual) {
    std::ostringstream out;
    auto check = [&](const char* name, auto want, auto got) {
        if (want != got) out << name << ": expected " << want << ", got " << got << "\n";
    };
    check("out_of_range", expected.out_of_range, actual.out_of_range);
    check("last_line", expected.last_line, actual.last_line);
    // When just one side is out of range, the first check has already reported it, and the sums
    // would only add noise.
    if (!expected.out_of_range && !actual.out_of_range) {
        check("people", expected.people, actual.people);
        check("zero_people", expected.zero_people, actual.zero_people);
        check("top_total", expected.top_total, actual.top_total);
        check("top_total_person", expected.top_total_person, actual.top_total_person);
        check("top_single", expected.top_single, actual.top_single);
        check("top_single_person", expected.top_single_person, actual.top_single_person);
        check("grand_total", expected.grand_total, actual.grand_total);
    }
    check("zero_list", expected.zero_list, actual.zero_list);
    check("utf16_mark", expected.utf16_mark, actual.utf16_mark);
    if (!expected.out_of_range && !actual.out_of_range) {
        check("records_end_line", expected.records_end_line, actual.records_end_line);
        check("later_record_line", expected.later_record_line, actual.later_record_line);
    }
    return out.str();
}

}  // namespace reference
