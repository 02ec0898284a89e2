#include "support/expected_text.h"

#include <initializer_list>

#include "reference/reference_tally.h"
#include "support/test_files.h"
#include "text/messages.h"

namespace testing_support {
namespace {

std::string fill(std::string format, std::initializer_list<long long> numbers) {
    for (long long n : numbers) {
        auto at = format.find('%');
        auto end = format.find('d', at);
        format.replace(at, end - at + 1, std::to_string(n));
    }
    return format;
}

}  // namespace

std::string message(const std::string& format, const std::string& name, long long number) {
    std::string text = format;
    if (auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, name);
    if (auto at = text.find("%ld"); at != std::string::npos) text.replace(at, 3, std::to_string(number));
    return crlf(text);
}

std::string usage(const char* first_line) { return crlf(first_line) + crlf(text::kUsage); }

std::string report(const Report& r) {
    return crlf(fill(text::kReportPeople, {r.people}) + fill(text::kReportNonZeroPeople, {r.others}) +
                fill(text::kReportTopTotal, {r.top_total_person, r.top_total}) +
                fill(text::kReportTopSingle, {r.top_single_person, r.top_single}) +
                fill(text::kReportGrandTotal, {r.grand_total}));
}

std::string report_of(const tally::Summary& s) {
    return report(Report{s.people, s.people - s.zero_people, s.top_total_person, s.top_total, s.top_single_person,
                         s.top_single, s.grand_total});
}

ExpectedRun expected_run(const std::string& input) {
    reference::Outcome o = reference::tally_bytes(input);
    if (o.out_of_range) return {1, message(text::kOutOfRange, "in", o.last_line), o.zero_list, ""};
    return {0, crlf(text::kCompleted), o.zero_list, report_of(o.summary)};
}

}  // namespace testing_support
