/*
 * Prints a tally's figures through fixed message formats, one per figure, reading the state
 * without changing it.
 */
#include "tally/summary_report.h"

#include "text/messages.h"

namespace tally {

void write_summary_report(text::TextOutput& report, const TallyState& state) {
    text::write_format(report, text::kReportPeople, {state.people});
    // Derived by subtraction, not passed as a stored count: 5 people with 2 zero people print 3.
    text::write_format(report, text::kReportNonZeroPeople, {state.people - state.zero_people});
    text::write_format(report, text::kReportTopTotal, {state.top_total_person, state.top_total});
    text::write_format(report, text::kReportTopSingle, {state.top_single_person, state.top_single});
    text::write_format(report, text::kReportGrandTotal, {state.grand_total});
}

}  // namespace tally
