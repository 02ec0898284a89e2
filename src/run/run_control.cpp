#include "run/run_control.h"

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

int show_usage(const text::Console& out, const char* message) {
    text::write_message(out, message);
    text::write_message(out, text::kUsage);
    return kWrongArguments;
}

bool asks_for_help(const char* arg) {
    return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "/?") == 0;
}

// An empty argument's first byte is its terminating zero.
bool all_begin_alike(char** args) {
    return args[0][0] == args[1][0] && args[0][0] == args[2][0] && args[0][0] == args[3][0];
}

// Why a file failed, in the system's own words: one line on standard error,
// after the message that named the file. Nothing when the system gave no code.
void show_reason(const text::Console& errors, const platform::FileName& name, int code) {
    if (code == 0) return;
    char reason[512];
    platform::describe_error(code, reason, sizeof reason);
    text::write_message(errors, text::kReason, {name, reason});
}

// A file the run has open, by the name it was given.
struct OpenFile {
    platform::FileName name;
    platform::FileIdentity identity;
};

// Why an output was not opened: the system's code, or the open file it is.
struct OutputRefused {
    int error = 0;
    bool same_file = false;
    platform::FileName same_as;  // the open file it is, when it is one
};

// Opens an output file and empties it, unless it is one of the files already
// open: the input must never be emptied by giving its name as an output.
bool open_output_apart(const platform::FileName& name, std::initializer_list<OpenFile> open_files, platform::File* file,
                       platform::FileIdentity* identity, OutputRefused* refused) {
    if (!platform::open_output(name, file)) {
        refused->error = platform::last_error();
        return false;
    }
    *identity = platform::identify(*file);
    for (const OpenFile& other : open_files) {
        if (platform::same_file(*identity, other.identity)) {
            refused->same_file = true;
            refused->same_as = other.name;
        }
    }
    bool emptied = !refused->same_file && platform::empty_file(*file);
    if (!emptied) {
        if (!refused->same_file) refused->error = platform::last_error();
        platform::close_file(*file);
        return false;
    }
    return true;
}

int refuse_output(const text::Console& out, const text::Console& errors, const platform::FileName& name,
                  const OutputRefused& refused) {
    text::write_message(out, text::kUncreatable, {name});
    if (refused.same_file) {
        text::write_message(errors, text::kReasonSameFile, {name, refused.same_as});
    } else {
        show_reason(errors, name, refused.error);
    }
    return kFileFailed;
}

// Closes an output whose buffered bytes have been written out. False if
// they were not (`error` holds the system's code then) or the closing
// failed, with its code in `error`.
bool close_output(platform::File file, bool written, int* error) {
    if (!platform::close_file(file) && written) {
        *error = platform::last_error();
        written = false;
    }
    return written;
}

bool finish_output(text::TextOutput& out, platform::File file, int* error) {
    bool written = text::flush_output(out);
    *error = out.error;
    return close_output(file, written, error);
}

bool finish_zero_list(tally::ZeroList& zero_list, platform::File file, int* error) {
    bool written = tally::flush_zero_list(zero_list);
    *error = zero_list.error;
    return close_output(file, written, error);
}

}  // namespace

int run_main(int argc, char** argv) {
    platform::prepare_standard_streams();
    // Messages that batch files and scripts rely on go to standard output;
    // what tells a person more (warnings, reasons, progress) goes to
    // standard error. Each is written in the form its reader takes.
    const text::Console out = text::console_on(platform::standard_output());
    const text::Console errors = text::console_on(platform::standard_error());

    // The argument count; four arguments alike make the one-key menu.
    int count = argc - 1;
    if (count == 1 && asks_for_help(argv[1])) {
        text::write_message(out, text::kHelp);
        return kDone;
    }
    if (count == 1 && std::strcmp(argv[1], "--version") == 0) {
        text::write_message(out, text::kVersionLine, {kVersion});
        return kDone;
    }
    if (count < 3) return show_usage(out, text::kTooFewArguments);
    if (count > 4) return show_usage(out, text::kTooManyArguments);
    if (count == 4 && all_begin_alike(argv + 1)) {
        return run_choice_prompt(platform::standard_input(), platform::standard_output());
    }
    // Each name is opened as the system spells it and shown as the bytes
    // that the command line gave (or, to a person, as the system spells it).
    const platform::FileName input_name = platform::argument_name(argc, argv, 1);
    const platform::FileName zero_list_name = platform::argument_name(argc, argv, 2);
    const platform::FileName report_name = platform::argument_name(argc, argv, 3);

    // The three files, in argument order. The mode digit is checked only
    // once they are open, so a bad digit still leaves both outputs emptied.
    platform::File input_file;
    platform::File zero_list_file;
    platform::File report_file;
    platform::FileIdentity zero_list_identity;
    platform::FileIdentity report_identity;
    OutputRefused refused;
    if (!platform::open_input(input_name, &input_file)) {
        int error = platform::last_error();
        text::write_message(out, text::kUnreadable, {input_name});
        show_reason(errors, input_name, error);
        return kFileFailed;
    }
    OpenFile input_open = {input_name, platform::identify(input_file)};
    if (!open_output_apart(zero_list_name, {input_open}, &zero_list_file, &zero_list_identity, &refused)) {
        return refuse_output(out, errors, zero_list_name, refused);
    }
    OpenFile zero_list_open = {zero_list_name, zero_list_identity};
    if (!open_output_apart(report_name, {input_open, zero_list_open}, &report_file, &report_identity, &refused)) {
        return refuse_output(out, errors, report_name, refused);
    }
    if (count == 4) {
        auto mode = static_cast<RunMode>(argv[4][0] - '0');
        if (mode != 0 && mode != 1) return show_usage(out, text::kWrongArguments);
    }

    // The records, with the zero list written as runs close, then the report.
    tally::ZeroList zero_list;
    text::TextOutput report;
    tally::start_zero_list(zero_list, zero_list_file);
    text::start_output(report, report_file);

    // A person watching a long run sees how far it has got.
    text::ProgressLine progress;
    text::ReadProgress read_progress;
    tally::ReadPlan plan = tally::plan_reading(input_file);
    std::int64_t input_size = platform::regular_file_size(input_file);
    if (errors.terminal && input_size >= 0) {
        text::start_progress(progress, errors, static_cast<std::uint64_t>(input_size),
                             platform::monotonic_milliseconds());
        read_progress.line = &progress;
        plan.progress = &read_progress;
    }

    // The records, and, when they stop at a line that is no record (a typo,
    // a blank line), the first later line that is one.
    tally::InputTally read = tally::tally_input(input_file, zero_list, plan);
    const tally::SegmentTally& tally = read.tally;
    text::clear_progress(progress);
    if (tally::ended_ordinarily(tally.end)) write_summary_report(report, tally::summary_of(tally));

    // Closing in the same order; then every failure is told, and only a run
    // without one ends with the completion message.
    platform::close_file(input_file);
    int zero_list_error = 0;
    int report_error = 0;
    bool zero_list_written = finish_zero_list(zero_list, zero_list_file, &zero_list_error);
    bool report_written = finish_output(report, report_file, &report_error);

    if (read.mark == text::ByteOrderMark::utf16) text::write_message(errors, text::kInputIsUtf16, {input_name});
    if (tally.later_record_line != 0) {
        text::write_message(errors, text::kRecordsEndEarly, {input_name, tally.lines, tally.later_record_line});
    }
    int status = kDone;
    if (tally.end == tally::RecordsEnd::read_failed) {
        text::write_message(out, text::kUnreadable, {input_name});
        show_reason(errors, input_name, tally.read_error);
        status = kFileFailed;
    } else if (tally.end == tally::RecordsEnd::out_of_range) {
        text::write_message(out, text::kOutOfRange, {input_name, tally.lines});
        status = kFileFailed;
    }
    if (!zero_list_written) {
        text::write_message(out, text::kUnwritable, {zero_list_name});
        show_reason(errors, zero_list_name, zero_list_error);
        status = kFileFailed;
    }
    if (!report_written) {
        text::write_message(out, text::kUnwritable, {report_name});
        show_reason(errors, report_name, report_error);
        status = kFileFailed;
    }
    if (status == kDone) text::write_message(out, text::kCompleted);
    return status;
}

}  // namespace run
