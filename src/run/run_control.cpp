#include "run/run_control.h"

#include <initializer_list>

#include "platform/platform.h"
#include "run/choice_prompt.h"
#include "tally/record_loop.h"
#include "tally/summary_report.h"
#include "tally/tally_state.h"
#include "text/messages.h"
#include "text/text_input.h"
#include "text/text_output.h"

namespace run {
namespace {

// Console messages go out at once, each in one piece.
void show(const char* format, std::initializer_list<text::FormatArg> args = {}) {
    text::TextOutput console;
    text::start_output(console, platform::standard_output());
    text::write_format(console, format, args);
    text::flush_output(console);
}

int show_usage(const char* message) {
    show(message);
    show(text::kUsage);
    return kWrongArguments;
}

// An empty argument's first byte is its terminating zero.
bool all_begin_alike(char** args) {
    return args[0][0] == args[1][0] && args[0][0] == args[2][0] && args[0][0] == args[3][0];
}

// Opens an output file and empties it, unless it is one of the files already
// open: the input must never be emptied by giving its name as an output.
bool open_output_apart(const platform::FileName& name, std::initializer_list<platform::FileIdentity> open_files,
                       platform::File* file, platform::FileIdentity* identity) {
    if (!platform::open_output(name, file)) return false;
    *identity = platform::identify(*file);
    bool apart = true;
    for (const platform::FileIdentity& other : open_files) {
        if (platform::same_file(*identity, other)) apart = false;
    }
    if (!apart || !platform::empty_file(*file)) {
        platform::close_file(*file);
        return false;
    }
    return true;
}

}  // namespace

int run_main(int argc, char** argv) {
    platform::prepare_standard_streams();

    // The argument count; four arguments alike make the one-key menu.
    int count = argc - 1;
    if (count < 3) return show_usage(text::kTooFewArguments);
    if (count > 4) return show_usage(text::kTooManyArguments);
    if (count == 4 && all_begin_alike(argv + 1)) {
        return run_choice_prompt(platform::standard_input(), platform::standard_output());
    }
    // Each name is opened as the system spells it and shown as the bytes
    // that the command line gave.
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
    if (!platform::open_input(input_name, &input_file)) {
        show(text::kUnreadable, {input_name.bytes});
        return kFileFailed;
    }
    platform::FileIdentity input_identity = platform::identify(input_file);
    if (!open_output_apart(zero_list_name, {input_identity}, &zero_list_file, &zero_list_identity)) {
        show(text::kUncreatable, {zero_list_name.bytes});
        return kFileFailed;
    }
    if (!open_output_apart(report_name, {input_identity, zero_list_identity}, &report_file, &report_identity)) {
        show(text::kUncreatable, {report_name.bytes});
        return kFileFailed;
    }
    if (count == 4) {
        auto mode = static_cast<RunMode>(argv[4][0] - '0');
        if (mode != 0 && mode != 1) return show_usage(text::kWrongArguments);
    }

    // The records, with the zero list written as runs close, then the report.
    text::TextInput input;
    text::TextOutput zero_list;
    text::TextOutput report;
    text::start_input(input, input_file);
    text::start_output(zero_list, zero_list_file);
    text::start_output(report, report_file);

    tally::TallyState state;
    tally::RecordLoopResult result = tally::run_record_loop(input, state, zero_list);
    if (result.end == tally::RecordsEnd::done) tally::write_summary_report(report, state);

    // Closing in the same order; then every failure is told, and only a run
    // without one ends with the completion message.
    platform::close_file(input_file);
    bool zero_list_written = text::flush_output(zero_list);
    zero_list_written = platform::close_file(zero_list_file) && zero_list_written;
    bool report_written = text::flush_output(report);
    report_written = platform::close_file(report_file) && report_written;

    int status = kDone;
    if (result.end == tally::RecordsEnd::read_failed) {
        show(text::kUnreadable, {input_name.bytes});
        status = kFileFailed;
    } else if (result.end == tally::RecordsEnd::out_of_range) {
        show(text::kOutOfRange, {input_name.bytes, result.line_number});
        status = kFileFailed;
    }
    if (!zero_list_written) {
        show(text::kUnwritable, {zero_list_name.bytes});
        status = kFileFailed;
    }
    if (!report_written) {
        show(text::kUnwritable, {report_name.bytes});
        status = kFileFailed;
    }
    if (status == kDone) show(text::kCompleted);
    return status;
}

}  // namespace run
