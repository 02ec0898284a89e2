#include "run/summary_report.h"

#include "text/messages.h"

namespace run {

void write_summary_report(text::TextOutput& report, const tally::Summary& summary) {
    text::write_format(report, text::kReportPeople.shift_jis, {summary.people});
    text::write_format(report, text::kReportNonZeroPeople.shift_jis, {summary.people - summary.zero_people});
    text::write_format(report, text::kReportTopTotal.shift_jis, {summary.top_total_person, summary.top_total});
    text::write_format(report, text::kReportTopSingle.shift_jis, {summary.top_single_person, summary.top_single});
    text::write_format(report, text::kReportGrandTotal.shift_jis, {summary.grand_total});
}

}  // namespace run
