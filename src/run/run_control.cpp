#include "run/run_control.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "platform/platform.h"
#include "run/choice_prompt.h"
#include "run/summary_report.h"
#include "tally/segments.h"
#include "tally/tally_state.h"
#include "tally/zero_list.h"
#include "text/console.h"
#include "text/messages.h"
#include "text/progress.h"
#include "text/text_input.h"
#include "text/text_output.h"
#include "version.h"

namespace run {
namespace {

// Messages that batch files and scripts rely on go to standard output; what
// tells a person more (warnings, reasons, progress) goes to standard error.
// Each is written in the form its reader takes.
struct Consoles {
    text::Console out;
    text::Console errors;
};

// A file of the run, by the name it was given, and what became of it.
struct RunFile {
    platform::FileName name;
    platform::File file{};
    platform::FileIdentity identity{};
    bool ok = true;                    // opened; for an output, every write and the closing succeeded too
    int error = 0;                     // the system's code when not ok; 0 when it gave none
    const RunFile* same_as = nullptr;  // an output refused because it is this file, already open
};

// --- The arguments

bool asks_for_help(const char* arg) {
    return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "/?") == 0;
}

// An empty argument's first byte is its terminating zero.
bool all_begin_alike(char** args) {
    return args[0][0] == args[1][0] && args[0][0] == args[2][0] && args[0][0] == args[3][0];
}

RunMode run_mode(const char* arg) { return static_cast<RunMode>(arg[0] - '0'); }

int show_usage(const Consoles& say, const char* message) {
    text::write_message(say.out, message);
    text::write_message(say.out, text::kUsage);
    return kWrongArguments;
}

// --- Opening

RunFile open_input_file(const platform::FileName& name) {
    RunFile input = {.name = name};
    input.ok = platform::open_input(name, &input.file);
    if (input.ok) {
        input.identity = platform::identify(input.file);
    } else {
        input.error = platform::last_error();
    }
    return input;
}

// Opens an output file, unless it is one of the files the run already has
// open: giving the input's name as an output must never empty the input.
// Its contents are kept until the run goes ahead (empty_outputs()).
RunFile open_output_unless_open(const platform::FileName& name, std::initializer_list<const RunFile*> open_files) {
    RunFile output = {.name = name};
    if (!platform::open_output(name, &output.file)) {
        output.ok = false;
        output.error = platform::last_error();
        return output;
    }
    output.identity = platform::identify(output.file);
    for (const RunFile* other : open_files) {
        if (platform::same_file(output.identity, other->identity)) output.same_as = other;
    }
    if (output.same_as != nullptr) {
        output.ok = false;
        platform::close_file(output.file);
    }
    return output;
}

// Empties an output once nothing stands in the run's way: a mistake on the
// command line never costs the results of an earlier run.
bool empty_output(RunFile& output) {
    if (platform::empty_file(output.file)) return true;
    output.ok = false;
    output.error = platform::last_error();
    return false;
}

// --- The tally

// Tallies the input into the zero list; a read failure is kept with the
// input. A person watching a long run sees how far it has got.
tally::InputTally tally_records(RunFile& input, tally::ZeroList& zero_list, const text::Console& errors) {
    text::ProgressLine progress;
    text::ReadProgress read_progress;
    tally::ReadPlan plan = tally::plan_reading(input.file);
    std::int64_t input_size = platform::regular_file_size(input.file);
    if (errors.terminal && input_size >= 0) {
        text::start_progress(progress, errors, static_cast<std::uint64_t>(input_size),
                             platform::monotonic_milliseconds());
        read_progress.line = &progress;
        plan.progress = &read_progress;
    }
    tally::InputTally read = tally::tally_input(input.file, zero_list, plan);
    text::clear_progress(progress);
    if (read.tally.end == tally::RecordsEnd::read_failed) {
        input.ok = false;
        input.error = read.tally.read_error;
    }
    return read;
}

// --- Closing

// Closes an output once its writer has handed over its last bytes, keeping
// the first failure: success is known only after the closing.
void close_after_flush(RunFile& output, bool flushed, int flush_error) {
    if (!flushed) {
        output.ok = false;
        output.error = flush_error;
    }
    if (!platform::close_file(output.file) && output.ok) {
        output.ok = false;
        output.error = platform::last_error();
    }
}

void shut(RunFile& output, tally::ZeroList& writer) {
    bool flushed = tally::flush_zero_list(writer);
    close_after_flush(output, flushed, writer.error);
}

void shut(RunFile& output, text::TextOutput& writer) {
    bool flushed = text::flush_output(writer);
    close_after_flush(output, flushed, writer.error);
}

// --- Messages

// Why a file failed, in the system's own words: one line on standard error,
// after the message that named the file. Nothing when the system gave no code.
void show_reason(const text::Console& errors, const platform::FileName& name, int code) {
    if (code == 0) return;
    char reason[512];
    platform::describe_error(code, reason, sizeof reason);
    text::write_message(errors, text::kReason, {name, reason});
}

// The message that names a failed file, and on standard error the reason.
int tell_failure(const Consoles& say, const char* message, const RunFile& file) {
    text::write_message(say.out, message, {file.name});
    if (file.same_as != nullptr) {
        text::write_message(say.errors, text::kReasonSameFile, {file.name, file.same_as->name});
    } else {
        show_reason(say.errors, file.name, file.error);
    }
    return kFileFailed;
}

// The records ended before the first record, yet the data holds more than
// blank lines: most likely a file of some other form (a header, a CSV export,
// full-width digits).
bool no_record_in_data(const tally::SegmentTally& tally) {
    return tally.end == tally::RecordsEnd::not_a_record && tally.runs == 0 && tally.first_other_line != 0;
}

// Every warning and failure of a run that got as far as the tally, then the
// completion message if there was no failure.
int tell_outcome(const Consoles& say, const RunFile& input, const tally::InputTally& read,
                 const RunFile& zero_list_file, const RunFile& report_file) {
    const tally::SegmentTally& tally = read.tally;
    if (read.mark == text::ByteOrderMark::utf16) {
        text::write_message(say.errors, text::kInputIsUtf16, {input.name});
    } else if (tally.later_record_line == 0 && no_record_in_data(tally)) {
        text::write_message(say.errors, text::kNoRecords, {input.name, tally.first_other_line});
    }
    if (tally.later_record_line != 0) {
        text::write_message(say.errors, text::kRecordsEndEarly, {input.name, tally.lines, tally.later_record_line});
    }
    int status = kDone;
    if (!input.ok) {
        status = tell_failure(say, text::kUnreadable, input);
    } else if (tally.end == tally::RecordsEnd::out_of_range) {
        text::write_message(say.out, text::kOutOfRange, {input.name, tally.lines});
        status = kFileFailed;
    }
    if (!zero_list_file.ok) status = tell_failure(say, text::kUnwritable, zero_list_file);
    if (!report_file.ok) status = tell_failure(say, text::kUnwritable, report_file);
    if (status == kDone) text::write_message(say.out, text::kCompleted);
    return status;
}

}  // namespace

int run_main(int argc, char** argv) {
    platform::prepare_standard_streams();
    const Consoles say = {text::console_on(platform::standard_output()), text::console_on(platform::standard_error())};

    // The arguments: help, the version, the one-key menu (four arguments
    // alike), or three file names and an optional mode digit.
    int count = argc - 1;
    if (count == 1 && asks_for_help(argv[1])) {
        text::write_message(say.out, platform::user_reads_japanese() ? text::kHelp : text::kHelpInEnglish);
        return kDone;
    }
    if (count == 1 && std::strcmp(argv[1], "--version") == 0) {
        text::write_message(say.out, text::kVersionLine, {kVersion});
        return kDone;
    }
    if (count < 3) return show_usage(say, text::kTooFewArguments);
    if (count > 4) return show_usage(say, text::kTooManyArguments);
    if (count == 4 && all_begin_alike(argv + 1)) {
        return run_choice_prompt(platform::standard_input(), platform::standard_output());
    }

    // The three files, in argument order. Each name is opened as the system
    // spells it and shown as the bytes that the command line gave (or, to a
    // person, as the system spells it). The mode digit is checked once they
    // are open; only when all is well are the outputs emptied.
    RunFile input = open_input_file(platform::argument_name(argc, argv, 1));
    if (!input.ok) return tell_failure(say, text::kUnreadable, input);
    RunFile zero_list_file = open_output_unless_open(platform::argument_name(argc, argv, 2), {&input});
    if (!zero_list_file.ok) return tell_failure(say, text::kUncreatable, zero_list_file);
    RunFile report_file = open_output_unless_open(platform::argument_name(argc, argv, 3), {&input, &zero_list_file});
    if (!report_file.ok) return tell_failure(say, text::kUncreatable, report_file);
    if (count == 4) {
        RunMode mode = run_mode(argv[4]);
        if (mode != 0 && mode != 1) return show_usage(say, text::kWrongArguments);
    }
    if (!empty_output(zero_list_file)) return tell_failure(say, text::kUncreatable, zero_list_file);
    if (!empty_output(report_file)) return tell_failure(say, text::kUncreatable, report_file);

    // The records, with the zero list written as runs close; then the report,
    // unless the records ended in a failure.
    tally::ZeroList zero_list;
    text::TextOutput report;
    tally::start_zero_list(zero_list, zero_list_file.file);
    text::start_output(report, report_file.file);
    tally::InputTally read = tally_records(input, zero_list, say.errors);
    if (tally::ended_ordinarily(read.tally.end)) write_summary_report(report, tally::summary_of(read.tally));

    // Closing in the order of opening; then every failure is told, and only
    // a run without one ends with the completion message.
    platform::close_file(input.file);
    shut(zero_list_file, zero_list);
    shut(report_file, report);
    return tell_outcome(say, input, read, zero_list_file, report_file);
}

}  // namespace run
