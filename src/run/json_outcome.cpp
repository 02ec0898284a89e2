/*
 * Writes the outcome of a run as a single JSON object, piece by piece into a TextOutput, with no
 * tree built first. Both public writers follow one order: start_json picks the encoding, a format
 * call opens the brace with "status", the put_ helpers append members, and end_json closes the
 * object and flushes. Because "status" always comes first, every later member can bring its own
 * leading comma. File names and system messages pass through put_native, while error and warning
 * kinds are fixed words from the two json_kind overloads.
 */
#include "run/json_outcome.h"

#include "text/json.h"
#include "text/text_output.h"

namespace run {
namespace {

// JSON is UTF-8 with LF line ends; a Windows console gets it as UTF-16.
void start_json(text::TextOutput& out, const text::Console& console) {
    text::start_output(out, console.file, console.form == text::Form::utf16_console ? console.form : text::Form::utf8);
}

// The comma is written unconditionally, so the object must already hold a member when this is
// called.
void put_key(text::TextOutput& out, const char* key) { text::write_format(out, ",\"%s\":", {key}); }

void put_number(text::TextOutput& out, const char* key, std::int64_t value) {
    put_key(out, key);
    text::write_format(out, "%ld", {value});
}

void put_null(text::TextOutput& out, const char* key) {
    put_key(out, key);
    text::write_text(out, "null", 4);
}

// A line number, or null when there is none.
void put_line(text::TextOutput& out, const char* key, std::int64_t line) {
    if (line == 0) {
        put_null(out, key);
    } else {
        put_number(out, key, line);
    }
}

// A command-line name or a system message, as UTF-8.
void put_native(text::TextOutput& out, const char* key, const platform::FileName& text) {
    char utf8[16384];
    put_key(out, key);
    text::write_json_string(out, platform::native_as_utf8(text, utf8, sizeof utf8));
}

// Person 7 with amount 250 under "top_total" gives ,"top_total":{"person":7,"amount":250}.
void put_person_amount(text::TextOutput& out, const char* key, std::int32_t person, std::int64_t amount) {
    put_key(out, key);
    text::write_format(out, "{\"person\":%ld,\"amount\":%ld}", {std::int64_t{person}, amount});
}

// The flush result is the only write result the two writers pass on; what the earlier write calls
// return is not looked at.
bool end_json(text::TextOutput& out) {
    text::write_text(out, "}\n", 2);
    return text::flush_output(out);
}

// The last kind leaves the switch by break, so the function returns a word on every path, and a
// value outside the cases also reads as "not_a_record".
const char* json_kind(WarningKind kind) {
    switch (kind) {
        case WarningKind::utf16:
            return "utf16";
        case WarningKind::no_records:
            return "no_records";
        case WarningKind::records_end_early:
            return "records_end_early";
        case WarningKind::split_person:
            return "split_person";
        case WarningKind::split_unchecked:
            return "split_unchecked";
        case WarningKind::cr_in_line:
            return "cr_in_line";
        case WarningKind::long_line:
            return "long_line";
        case WarningKind::not_a_record:
            break;
    }
    return "not_a_record";
}

// With a count of 0 this writes an empty array, so the key is there even for a run without
// warnings.
void put_warnings(text::TextOutput& out, const Warning* warnings, int count) {
    put_key(out, "warnings");
    text::write_text(out, "[", 1);
    for (int i = 0; i < count; ++i) {
        const Warning& warning = warnings[i];
        text::write_format(out, i == 0 ? "{\"kind\":\"%s\"" : ",{\"kind\":\"%s\"", {json_kind(warning.kind)});
        if (warning.line != 0) put_number(out, "line", warning.line);
        if (warning.kind == WarningKind::split_person) put_number(out, "person", warning.person);
        text::write_text(out, "}", 1);
    }
    text::write_text(out, "]", 1);
}

}  // namespace

// same_file shares the word "uncreatable", so a script can tell the two apart only by the
// "same_as" member, when the caller sets it.
const char* json_kind(Failed kind) {
    switch (kind) {
        case Failed::unreadable:
            return "unreadable";
        case Failed::read_failed:
            return "read_failed";
        case Failed::input_changed:
            return "input_changed";
        case Failed::out_of_range:
            return "out_of_range";
        case Failed::by_person_memory:
            return "by_person_memory";
        case Failed::person_total_out_of_range:
            return "person_total_out_of_range";
        case Failed::uncreatable:
        case Failed::same_file:
            return "uncreatable";
        case Failed::being_written:
            return "being_written";
        case Failed::foreign_link:
            return "foreign_link";
        case Failed::no_lock:
            return "no_lock";
        case Failed::unwritable:
            break;
    }
    return "unwritable";
}

// Members that don't apply are left out here, not written as null as in write_json_result.
bool write_json_failure(const text::Console& console, const JsonFailure& failure) {
    text::TextOutput out;
    start_json(out, console);
    text::write_format(out, "{\"status\":%ld,\"error\":\"%s\"", {std::int64_t{failure.status}, failure.error});
    if (failure.file != nullptr) put_native(out, "file", *failure.file);
    if (failure.line != 0) put_number(out, "line", failure.line);
    if (failure.same_as != nullptr) put_native(out, "same_as", *failure.same_as);
    if (failure.system_error != 0) {
        char reason[512];
        platform::describe_error(failure.system_error, reason, sizeof reason);
        // The message is wrapped as a FileName so that put_native converts it to UTF-8 and writes
        // it as a JSON string.
        put_native(out, "reason", platform::FileName{reason, nullptr});
    }
    return end_json(out);
}

// The caller must set both result.input and result.outcome, since they are dereferenced without a
// test although they default to null.
bool write_json_result(const text::Console& console, const JsonResult& result) {
    const tally::Summary& summary = result.summary;
    text::TextOutput out;
    start_json(out, console);
    text::write_format(out, "{\"status\":%ld", {std::int64_t{result.outcome->status}});
    if (result.by_person) text::write_format(out, ",\"by_person\":true", {});
    put_native(out, "input", *result.input);
    put_number(out, "records", result.records);
    put_line(out, "ended_at_line", result.ended_at_line);
    put_line(out, "later_record_line", result.later_record_line);
    put_number(out, "people", summary.people);
    // Derived, not stored: 10 people of whom 3 have a zero total give 7.
    put_number(out, "nonzero_people", summary.people - summary.zero_people);
    put_number(out, "zero_people", summary.zero_people);
    put_person_amount(out, "top_total", summary.top_total_person, summary.top_total);
    put_person_amount(out, "top_single", summary.top_single_person, summary.top_single);
    put_number(out, "grand_total", summary.grand_total);
    // Zero is a real count here and only a negative one means unknown, so put_line, which turns 0
    // into null, would not do.
    if (result.split_people < 0) {
        put_null(out, "split_people");
    } else {
        put_number(out, "split_people", result.split_people);
    }
    put_warnings(out, result.outcome->warnings, result.outcome->warning_count);
    return end_json(out);
}

}  // namespace run
