#include "run/summary_report.h"

#include "text/messages.h"

namespace run {

void write_summary_report(text::TextOutput& report, const tally::Summary& summary) {
    text::write_format(report, text::kReportPeople, {summary.people});
    text::write_format(report, text::kReportNonZeroPeople, {summary.people - summary.zero_people});
    text::write_format(report, text::kReportTopTotal, {summary.top_total_person, summary.top_total});
    text::write_format(report, text::kReportTopSingle, {summary.top_single_person, summary.top_single});
    text::write_format(report, text::kReportGrandTotal, {summary.grand_total});
}

}  // namespace run
