/*
 * Builds the texts and exit status a run of the program should give, so that tests can compare
 * them with the real ones. The wording comes from the Shift_JIS message formats in
 * text/messages.h, and the figures come from the reference tally. The formats carry bare LF, and
 * each text builder turns it into CR LF once, on the finished text. expected_run joins these
 * parts: it tallies the input with the reference, then turns the outcome into warnings, report and
 * status in the order the program is expected to write them.
 */
#include "support/expected_text.h"

#include <initializer_list>

#include "reference/reference_tally.h"
#include "text/messages.h"

namespace testing_support {
namespace {

// Each number replaces the first conversion still left, from its '%' through the next 'd', so "%d"
// and "%lld" both work. The digits put in hold no '%', so the next search moves on to the next
// conversion. More numbers than conversions make replace throw std::out_of_range.
std::string fill(std::string format, std::initializer_list<long long> numbers) {
    for (long long n : numbers) {
        auto at = format.find('%');
        auto end = format.find('d', at);
        format.replace(at, end - at + 1, std::to_string(n));
    }
    return format;
}

}  // namespace

// Apply this once per text: a second pass would turn CR LF into CR CR LF. Results of filled and
// message have already been through it.
std::string crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::string message(const std::string& format, const std::string& name, long long number) {
    std::string text = format;
    // A format lacking either placeholder is fine; that argument is then unused.
    if (auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, name);
    if (auto at = text.find("%ld"); at != std::string::npos) text.replace(at, 3, std::to_string(number));
    return crlf(text);
}

std::string usage(const char* first_line) { return crlf(first_line) + crlf(text::kUsage.shift_jis); }

std::string filled(const std::string& format, std::initializer_list<std::string> values) {
    // The explicit vector selects the other overload; passing the list itself would call this
    // function again without end.
    return filled(format, std::vector<std::string>(values));
}

// Goes through the format once and copies values without scanning them, so a file name containing
// "%s" stays as it is. Once the values run out, later placeholders are copied as plain text;
// surplus values are dropped.
std::string filled(const std::string& format, const std::vector<std::string>& values) {
    std::string text;
    auto value = values.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        std::size_t length =
            format.compare(i, 3, "%ld") == 0                                                                        ? 3
            : format.compare(i, 2, "%s") == 0 || format.compare(i, 2, "%d") == 0 || format.compare(i, 2, "%p") == 0 ? 2
                                                                                                                    : 0;
        if (length != 0 && value != values.end()) {
            text += *value++;
            // The loop's own ++i steps over the placeholder's last character.
            i += length - 1;
        } else {
            text += format[i];
        }
    }
    return crlf(text);
}

std::string reason(const std::string& name) {
    // kSystemWords stands where the operating system's wording goes, which differs between
    // machines; errors_match accepts any non-empty text there.
    return filled(text::kReason.shift_jis, {std::string(1, kSystemWords), name});
}

std::string records_end_early(const std::string& name, long long end, long long later) {
    return filled(text::kRecordsEndEarly.shift_jis,
                  {std::to_string(end), name, std::to_string(end), std::to_string(later)});
}

std::string no_records(const std::string& name, long long line) {
    return filled(text::kNoRecords.shift_jis, {name, std::to_string(line)});
}

bool errors_match(const std::string& expected, const std::string& actual) {
    std::size_t a = 0;
    for (char e : expected) {
        if (e == kSystemWords) {
            std::size_t line_end = actual.find('\n', a);
            // Stop before the CR, since the expected text has its own CR LF to match after the
            // marker. With "abc\r\n" the marker takes "abc" and leaves a at the CR.
            if (line_end != std::string::npos && line_end > a && actual[line_end - 1] == '\r') --line_end;
            if (line_end == std::string::npos || line_end == a) return false;
            a = line_end;
        } else if (a < actual.size() && actual[a] == e) {
            ++a;
        } else {
            return false;
        }
    }
    // Text left over in actual is a mismatch too.
    return a == actual.size();
}

std::string report(const Report& r) {
    return crlf(fill(text::kReportPeople.shift_jis, {r.people}) +
                fill(text::kReportNonZeroPeople.shift_jis, {r.others}) +
                fill(text::kReportTopTotal.shift_jis, {r.top_person, r.top}) +
                fill(text::kReportTopSingle.shift_jis, {r.single_person, r.single}) +
                fill(text::kReportGrandTotal.shift_jis, {r.total}));
}

std::string report_of(const tally::Summary& s) {
    // The non-zero count is derived: 4 people with 1 at zero give 3 others.
    return report({.people = s.people,
                   .others = s.people - s.zero_people,
                   .top_person = s.top_total_person,
                   .top = s.top_total,
                   .single_person = s.top_single_person,
                   .single = s.top_single,
                   .total = s.grand_total});
}

namespace {

// The warnings of input shapes that give a tally other than the user meant;
// `end_told`: a warning about the records' end named the line they ended in,
// which was read in pieces.
std::string input_shapes(const std::string& name, const reference::Outcome& o, bool end_told) {
    std::string errors;
    if (o.utf16_mark) return errors;
    // A line number of 0 means the shape did not occur. The split-person warning is also left out
    // when a figure went out of range.
    if (!o.out_of_range && o.split_line != 0) {
        errors += filled(text::kSplitPerson.shift_jis, {std::to_string(o.split_line), std::to_string(o.split_person),
                                                        name, std::to_string(o.split_people)});
    }
    if (o.cr_line != 0) errors += filled(text::kCrInLine.shift_jis, {std::to_string(o.cr_line), name});
    if (o.long_line != 0 && !(end_told && o.long_line == o.records_end_line)) {
        errors += filled(text::kLongLine.shift_jis, {std::to_string(o.long_line), name});
    }
    return errors;
}

}  // namespace

ExpectedRun expected_run(const std::string& input, const std::string& name, bool strict, bool by_person) {
    reference::Outcome o = reference::tally_bytes(input, by_person);
    // UTF-16 input gets this one warning in place of those about shapes and the records' end. As a
    // warning is thus certain, strict alone decides between 3 and 0.
    if (o.utf16_mark) {
        std::string errors = filled(text::kInputIsUtf16.shift_jis, {name});
        if (o.out_of_range) {
            errors += filled(text::kReasonOutOfRange.shift_jis, {std::to_string(o.last_line), name});
            return {1, message(text::kOutOfRange.shift_jis, name, o.last_line), "", "", errors, false};
        }
        return {strict ? 3 : 0, crlf(text::kCompleted.shift_jis), o.zero_list, report_of(o.summary), errors};
    }
    const std::string end = std::to_string(o.records_end_line);
    const bool in_pieces = o.end_piece != tally::EndPiece::whole_line;
    const bool middle = o.end_piece == tally::EndPiece::later_piece;
    std::string errors;
    bool end_told = false;
    bool left_over = false;  // a line other than a blank one after the records, and no later record
    if (o.later_record_line != 0) {
        const std::string later = std::to_string(o.later_record_line);
        if (in_pieces) {
            errors += filled(middle ? text::kLongLineStopsInside.shift_jis : text::kLongLineNotRead.shift_jis,
                             {end, name, later});
            end_told = true;
        } else {
            bool at_blank = o.first_other_line != o.records_end_line;
            errors += filled(at_blank ? text::kBlankLineEndsRecords.shift_jis : text::kRecordsEndEarly.shift_jis,
                             {end, name, end, later});
        }
    } else if (o.summary.people == 0 && o.first_other_line != 0) {
        errors += no_records(name, o.first_other_line);
    } else if (o.first_other_line != 0) {
        // Without strict, trailing lines that are followed by no record go unmentioned. end_told
        // has to be set here, before input_shapes runs, although its message is added further
        // down.
        left_over = strict;
        end_told = strict && in_pieces && o.first_other_line == o.records_end_line;
    }
    errors += input_shapes(name, o, end_told);
    // Warnings gathered so far stay ahead of the reason, but the status is 1 with or without
    // strict, and the zero list and report are empty.
    if (o.out_of_range) {
        errors += filled(text::kReasonOutOfRange.shift_jis, {std::to_string(o.last_line), name});
        return {1, message(text::kOutOfRange.shift_jis, name, o.last_line), "", "", errors, false};
    }
    if (left_over) {
        const text::Message& shape = !end_told ? text::kNotARecord
                                     : middle  ? text::kLongLineStopsInsideAtEnd
                                               : text::kLongLineNotReadAtEnd;
        errors += filled(shape.shift_jis, {std::to_string(o.first_other_line), name});
    }
    // Warnings change the status only under strict; otherwise they are written and the run still
    // ends with 0.
    int status = strict && !errors.empty() ? 3 : 0;
    return {status, crlf(text::kCompleted.shift_jis), o.zero_list, report_of(o.summary), errors};
}

}  // namespace testing_support
