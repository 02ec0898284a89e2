#include "run/outcome.h"

#include "run/run_control.h"

namespace run {
namespace {

void add(Outcome& o, const Warning& warning) { o.warnings[o.warning_count++] = warning; }

// The shape of the line where the records end, at a line that is not one.
EndShape end_shape(const tally::SegmentTally& t) {
    switch (t.end_piece) {
        case tally::EndPiece::later_piece:
            return EndShape::long_in_middle;
        case tally::EndPiece::first_piece:
            return EndShape::long_at_start;
        case tally::EndPiece::whole_line:
            break;
    }
    // The first line from there on that is not blank is that line, unless
    // it is blank itself.
    return t.first_other_line == t.lines ? EndShape::not_a_record : EndShape::blank;
}

}  // namespace

Outcome decide_outcome(bool strict, const tally::InputTally& read, bool input_changed, const RunFiles& files) {
    const tally::SegmentTally& t = read.tally;
    Outcome o;
    const bool ended_at_a_line = t.end == tally::RecordsEnd::not_a_record;
    const bool utf16 = read.mark == text::ByteOrderMark::utf16;

    // Where the records end, when a later line holds a record, a line other
    // than a blank one stands after them without one (--strict), or none of
    // the lines is a record; the bytes of a UTF-16 file are no lines of this
    // format at all, and have the one warning.
    bool end_named = false;
    Warning lines_left{WarningKind::not_a_record, t.first_other_line};
    bool lines_left_told = false;
    if (utf16) {
        add(o, {WarningKind::utf16});
    } else if (ended_at_a_line && t.later_record_line != 0) {
        add(o, {WarningKind::records_end_early, t.lines, t.later_record_line, 0, end_shape(t)});
        end_named = true;
    } else if (ended_at_a_line && t.runs == 0 && t.first_other_line != 0) {
        add(o, {WarningKind::no_records, t.first_other_line});
    } else if (strict && ended_at_a_line && t.first_other_line != 0) {
        // The first line after the records that is not blank: the one meant
        // to be a record, or a total. When it is the long line that they
        // ended in, the warning tells that line's shape.
        if (t.first_other_line == t.lines && t.end_piece != tally::EndPiece::whole_line) {
            lines_left.shape = end_shape(t);
            end_named = true;
        }
        lines_left_told = true;
    }

    if (!utf16) {
        if (read.split.line != 0) {
            add(o, {WarningKind::split_person, read.split.line, read.split.count, read.split.person});
        } else if (read.split.unchecked) {
            // A tally that could not be checked is not vouched for.
            add(o, {WarningKind::split_unchecked});
        }
        if (t.cr_line != 0) add(o, {WarningKind::cr_in_line, t.cr_line});
        // A long line that the records ended in has its warning already.
        if (t.long_line != 0 && !(end_named && t.long_line == t.lines)) add(o, {WarningKind::long_line, t.long_line});
    }

    // Failures in the order of the files.
    if (input_changed) {
        o.failures[o.failure_count++] = {Failed::input_changed, files.input};
    } else if (t.end == tally::RecordsEnd::read_failed) {
        o.failures[o.failure_count++] = {Failed::read_failed, files.input, t.read_error};
    } else if (t.end == tally::RecordsEnd::out_of_range) {
        o.failures[o.failure_count++] = {Failed::out_of_range, files.input, 0, t.lines};
    } else if (read.by_person && read.people.no_room) {
        constexpr std::size_t kMebibyte = std::size_t{1} << 20;
        Failure& f = o.failures[o.failure_count++];
        f = {Failed::by_person_memory, files.input};
        f.numbers = read.people.numbers_at_least;
        f.mebibytes = static_cast<std::int64_t>((read.people.wanted_bytes + kMebibyte - 1) / kMebibyte);
    } else if (read.by_person && read.people.out_of_range) {
        Failure& f = o.failures[o.failure_count++];
        f = {Failed::person_total_out_of_range, files.input};
        f.person = read.people.out_of_range_number;
    }
    for (int i = 0; i < 2; ++i) {
        if (files.written[i]->failed) {
            o.failures[o.failure_count++] = {Failed::unwritable, files.outputs[i], files.written[i]->error};
        }
    }
    if (o.failure_count > 0) {
        o.status = kFileFailed;
        return o;
    }
    if (lines_left_told) add(o, lines_left);
    o.status = strict && o.warning_count > 0 ? kRecordsEndedEarly : kDone;
    return o;
}

}  // namespace run
