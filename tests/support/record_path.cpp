/*
 * Runs the reader, the tally and the zero list inside the test process and restates what they
 * leave as a reference::Outcome, which can then be held field by field against the model's. The
 * overload that takes bytes makes the input file and the sink, turns the chosen way into a plan
 * and hands over to the overload that takes open files. That one leaves the outcome's zero list
 * unset, since the lines have gone to the file it was given.
 */
#include "support/record_path.h"

#include <memory>
#include <sstream>

#include "support/large_text.h"
#include "support/memory_sink.h"
#include "support/test_files.h"
#include "tally/segments.h"
#include "tally/zero_list.h"

namespace testing_support {

tally::ReadPlan plan_for(platform::File input, const ReadingWay& way) {
    tally::ReadPlan plan;
    // This replaces the whole plan, so it must come before the fields set below. Two cuts, say 3
    // and 17, pass 3 as the last argument, one more than the cuts.
    if (!way.cuts.empty()) plan = tally::cut_at(input, way.cuts.data(), static_cast<int>(way.cuts.size()) + 1);
    plan.plain_only = way.plain_only;
    plan.one_thread = way.one_thread;
    plan.threads = way.threads;
    if (way.no_room) plan.memory = 0;
    // A file of the test's own, read from its start, as a file by name is.
    plan.rereadable = true;
    // 0 keeps the limit that the plan already has.
    if (way.sums_fit_below_records != 0) plan.sums_fit_below_records = way.sums_fit_below_records;
    return plan;
}

RecordPathRun run_record_path(platform::File input, platform::File zero_list_file, const tally::ReadPlan& plan,
                              bool by_person) {
    text::OutputFile output{zero_list_file};
    auto zero_list = std::make_unique<tally::ZeroList>();
    tally::start_zero_list(*zero_list, output);
    tally::InputTally read = tally::tally_input(input, *zero_list, plan, by_person);
    // Flushed before output.error is read at the end, so that a failure of the last write is
    // reported too.
    bool flushed = tally::flush_zero_list(*zero_list);

    const tally::SegmentTally& tally = read.tally;
    reference::Outcome out;
    out.utf16_mark = read.mark == text::ByteOrderMark::utf16;
    out.out_of_range = tally.end == tally::RecordsEnd::out_of_range;
    out.last_line = tally.lines;
    // After any other end, the summary, the record count and the split fields keep the values a
    // new Outcome has.
    if (tally::ended_ordinarily(tally.end)) {
        out.summary = tally::summary_of(read);
        out.records = tally.records;
        out.split_person = read.split.person;
        out.split_line = read.split.line;
        out.split_people = read.split.count;
    }
    out.cr_line = tally.cr_line;
    out.long_line = tally.long_line;
    // The last line read is then also where the records end, so last_line and records_end_line
    // hold the same number.
    if (tally.end == tally::RecordsEnd::not_a_record) {
        out.records_end_line = tally.lines;
        out.later_record_line = tally.later_record_line;
        out.first_other_line = tally.first_other_line;
        out.end_piece = tally.end_piece;
    }
    return {out, tally, flushed, output.error};
}

RecordPathRun run_record_path(const std::string& bytes, const ReadingWay& way) {
    InputFile input(bytes);
    MemorySink zero_list;
    RecordPathRun run = run_record_path(input.file(), zero_list.file(), plan_for(input.file(), way), way.by_person);
    // bytes() closes the write end and waits for the draining thread, so it may be called only
    // once the run has written everything.
    run.outcome.zero_list = zero_list.bytes();
    return run;
}

std::string differences(const reference::Outcome& expected, const reference::Outcome& actual) {
    std::ostringstream out;
    auto check = [&](const char* name, const auto& want, const auto& got) {
        if (want != got) out << name << ": expected " << want << ", got " << got << "\n";
    };
    check("out_of_range", expected.out_of_range, actual.out_of_range);
    check("last_line", expected.last_line, actual.last_line);
    // When just one side is out of range, the check above has already reported it, and comparing
    // these figures would only add noise. The zero list, the mark, cr_line and long_line are
    // compared either way.
    if (!expected.out_of_range && !actual.out_of_range) {
        check("summary", expected.summary, actual.summary);
        check("records", expected.records, actual.records);
    }
    if (std::string zero_list = first_difference(expected.zero_list, actual.zero_list); !zero_list.empty()) {
        out << "zero_list: " << zero_list;
    }
    check("utf16_mark", expected.utf16_mark, actual.utf16_mark);
    if (!expected.out_of_range && !actual.out_of_range) {
        check("records_end_line", expected.records_end_line, actual.records_end_line);
        check("later_record_line", expected.later_record_line, actual.later_record_line);
        check("first_other_line", expected.first_other_line, actual.first_other_line);
        // Compared as int because check() prints both values with <<.
        check("end_piece", static_cast<int>(expected.end_piece), static_cast<int>(actual.end_piece));
        check("split_person", expected.split_person, actual.split_person);
        check("split_line", expected.split_line, actual.split_line);
        check("split_people", expected.split_people, actual.split_people);
    }
    check("cr_line", expected.cr_line, actual.cr_line);
    check("long_line", expected.long_line, actual.long_line);
    return out.str();
}

// Without cuts the text stops at "one pass", so thread, room and sum settings go unnamed there.
// Cuts 3 and 17 by person with two threads give "fast path, by person, cut at 3 17, 2 threads".
std::string describe(const ReadingWay& way) {
    std::ostringstream out;
    out << (way.plain_only ? "plain path" : "fast path") << (way.by_person ? ", by person" : "");
    if (way.cuts.empty()) return out.str() + ", one pass";
    out << ", cut at";
    for (std::uint64_t cut : way.cuts) out << " " << cut;
    if (way.one_thread) out << ", on one thread";
    if (way.threads > 0) out << ", " << way.threads << " threads";
    if (way.no_room) out << ", no room to hold lines back";
    if (way.sums_fit_below_records != 0) out << ", sums in doubt from record " << way.sums_fit_below_records;
    return out.str();
}

}  // namespace testing_support
