#include "run/run_control.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "platform/platform.h"
#include "run/choice_prompt.h"
#include "run/json_outcome.h"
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
    bool json = false;  // standard output carries one JSON object instead of the messages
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

// What the options ask for, and where the arguments after them start.
struct Options {
    bool strict = false;  // every line must be a record, but blank lines at the end
    bool json = false;
    int first = 1;
};

// Options stand before every other argument, spelt exactly so; "--" ends them.
Options read_options(int argc, char** argv) {
    Options options;
    for (; options.first < argc; ++options.first) {
        const char* arg = argv[options.first];
        if (std::strcmp(arg, "--strict") == 0) {
            options.strict = true;
        } else if (std::strcmp(arg, "--json") == 0) {
            options.json = true;
        } else if (std::strcmp(arg, "--") == 0) {
            ++options.first;
            break;
        } else {
            break;
        }
    }
    return options;
}

bool asks_for_help(const char* arg) {
    return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "/?") == 0;
}

// An empty argument's first byte is its terminating zero.
bool all_begin_alike(char** args) {
    return args[0][0] == args[1][0] && args[0][0] == args[2][0] && args[0][0] == args[3][0];
}

RunMode run_mode(const char* arg) { return static_cast<RunMode>(arg[0] - '0'); }

// The message and the usage line (or the JSON object), and on standard
// error what is wrong and what is expected.
int show_usage(const Consoles& say, const char* message, const char* kind, const char* reason,
               std::initializer_list<text::FormatArg> args = {}) {
    if (say.json) {
        write_json_failure(say.out, {.status = kWrongArguments, .error = kind});
    } else {
        text::write_message(say.out, message);
        text::write_message(say.out, text::kUsage);
    }
    text::write_message(say.errors, reason, args);
    return kWrongArguments;
}

// --- Opening

// "-" is standard input; a file of that name is reached as "./-".
bool is_standard_input(const platform::FileName& name) { return std::strcmp(name.bytes, "-") == 0; }

RunFile open_input_file(const platform::FileName& name) {
    RunFile input = {.name = name};
    if (is_standard_input(name)) {
        input.file = platform::standard_input();
        input.identity = platform::identify(input.file);
        return input;
    }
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
    // Standard input is read from where it stands, in one pass.
    tally::ReadPlan plan = is_standard_input(input.name) ? tally::ReadPlan{} : tally::plan_reading(input.file);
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

// Closes an output once its writers have handed over their last bytes,
// keeping the first failure: success is known only after the closing.
void shut(RunFile& output, const text::OutputFile& written) {
    if (written.failed) {
        output.ok = false;
        output.error = written.error;
    }
    if (!platform::close_file(output.file) && output.ok) {
        output.ok = false;
        output.error = platform::last_error();
    }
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

// A failure as it is told: the message of the table that names the file on
// standard output, and the reason on standard error. With --json, standard
// output carries the first failure of a run as its JSON object instead.
struct Failure {
    const char* message;
    const char* kind;
    const RunFile* file;
    std::int64_t line = 0;         // where a number of the input is out of range
    const char* reason = nullptr;  // of the table, naming the file and the line; else the system's words
};

int tell_failure(const Consoles& say, const Failure& failure, bool first = true) {
    const RunFile& file = *failure.file;
    if (say.json && first) {
        write_json_failure(say.out, {.status = kFileFailed,
                                     .error = failure.kind,
                                     .file = &file.name,
                                     .line = failure.line,
                                     .system_error = file.same_as != nullptr ? 0 : file.error,
                                     .same_as = file.same_as != nullptr ? &file.same_as->name : nullptr});
    } else if (!say.json) {
        text::write_message(say.out, failure.message, {file.name, failure.line});
    }
    if (failure.reason != nullptr) {
        text::write_message(say.errors, failure.reason, {file.name, failure.line});
    } else if (file.same_as != nullptr) {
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

// A line other than a blank one stands after the records.
bool lines_left_over(const tally::SegmentTally& tally) {
    return tally.end == tally::RecordsEnd::not_a_record && tally.first_other_line != 0;
}

// Every warning and failure of a run that got as far as the tally, then, if
// there was no failure, the completion message (or the result as JSON).
int tell_outcome(const Consoles& say, bool strict, const RunFile& input, const tally::InputTally& read,
                 const RunFile& zero_list_file, const RunFile& report_file) {
    const tally::SegmentTally& tally = read.tally;
    bool line_named = tally.later_record_line != 0;
    if (read.mark == text::ByteOrderMark::utf16) {
        text::write_message(say.errors, text::kInputIsUtf16, {input.name});
    } else if (!line_named && no_record_in_data(tally)) {
        text::write_message(say.errors, text::kNoRecords, {input.name, tally.first_other_line});
        line_named = true;
    }
    if (tally.later_record_line != 0) {
        text::write_message(say.errors, text::kRecordsEndEarly, {input.name, tally.lines, tally.later_record_line});
    }

    // Failures in the order of the files; a JSON object tells the first.
    Failure failures[3] = {};
    int failed = 0;
    if (!input.ok) {
        failures[failed++] = {text::kUnreadable, "read_failed", &input};
    } else if (tally.end == tally::RecordsEnd::out_of_range) {
        failures[failed++] = {text::kOutOfRange, "out_of_range", &input, tally.lines, text::kReasonOutOfRange};
    }
    if (!zero_list_file.ok) failures[failed++] = {text::kUnwritable, "unwritable", &zero_list_file};
    if (!report_file.ok) failures[failed++] = {text::kUnwritable, "unwritable", &report_file};
    for (int i = 0; i < failed; ++i) tell_failure(say, failures[i], i == 0);
    if (failed > 0) return kFileFailed;

    int status = kDone;
    if (strict && lines_left_over(tally)) {
        status = kRecordsEndedEarly;
        if (!line_named) text::write_message(say.errors, text::kNotARecord, {input.name, tally.lines});
    }
    if (say.json) {
        write_json_result(say.out, status, input.name, tally);
    } else {
        text::write_message(say.out, text::kCompleted);
    }
    return status;
}

}  // namespace

int run_main(int argc, char** argv) {
    platform::prepare_standard_streams();
    // Options first, then help, the version, the one-key menu (four
    // arguments alike), or three file names and an optional mode digit.
    const Options options = read_options(argc, argv);
    const Consoles say = {text::console_on(platform::standard_output()), text::console_on(platform::standard_error()),
                          options.json};
    char** args = argv + options.first;
    int count = argc - options.first;
    if (count == 1 && asks_for_help(args[0])) {
        text::write_message(say.out, platform::user_reads_japanese() ? text::kHelp : text::kHelpInEnglish);
        return kDone;
    }
    if (count == 1 && std::strcmp(args[0], "--version") == 0) {
        text::write_message(say.out, text::kVersionLine, {kVersion});
        return kDone;
    }
    if (count < 3) return show_usage(say, text::kTooFewArguments, "too_few_arguments", text::kReasonTooFew);
    if (count > 4) return show_usage(say, text::kTooManyArguments, "too_many_arguments", text::kReasonTooMany);
    if (count == 4 && all_begin_alike(args)) {
        return run_choice_prompt(platform::standard_input(), platform::standard_output());
    }

    // The three files, in argument order. Each name is opened as the system
    // spells it and shown as the bytes that the command line gave (or, to a
    // person, as the system spells it). The mode digit is checked once they
    // are open; only when all is well are the outputs emptied.
    RunFile input = open_input_file(platform::argument_name(argc, argv, options.first));
    if (!input.ok) return tell_failure(say, {text::kUnreadable, "unreadable", &input});
    RunFile zero_list_file = open_output_unless_open(platform::argument_name(argc, argv, options.first + 1), {&input});
    if (!zero_list_file.ok) return tell_failure(say, {text::kUncreatable, "uncreatable", &zero_list_file});
    RunFile report_file =
        open_output_unless_open(platform::argument_name(argc, argv, options.first + 2), {&input, &zero_list_file});
    if (!report_file.ok) return tell_failure(say, {text::kUncreatable, "uncreatable", &report_file});
    if (count == 4) {
        RunMode mode = run_mode(args[3]);
        if (mode != 0 && mode != 1) {
            return show_usage(say, text::kWrongArguments, "wrong_arguments", text::kReasonWrongMode,
                              {platform::argument_name(argc, argv, options.first + 3)});
        }
    }
    if (!empty_output(zero_list_file)) return tell_failure(say, {text::kUncreatable, "uncreatable", &zero_list_file});
    if (!empty_output(report_file)) return tell_failure(say, {text::kUncreatable, "uncreatable", &report_file});

    // The records, with the zero list written as runs close; then the report,
    // unless the records ended in a failure.
    text::OutputFile zero_list_output{zero_list_file.file};
    tally::ZeroList zero_list;
    text::TextOutput report;
    tally::start_zero_list(zero_list, zero_list_output);
    text::start_output(report, report_file.file);
    tally::InputTally read = tally_records(input, zero_list, say.errors);
    if (tally::ended_ordinarily(read.tally.end)) write_summary_report(report, tally::summary_of(read.tally));

    // Closing in the order of opening (standard input stays open); then every
    // warning and failure is told, and only a run without a failure ends with
    // the completion message.
    if (!is_standard_input(input.name)) platform::close_file(input.file);
    tally::flush_zero_list(zero_list);
    shut(zero_list_file, zero_list_output);
    text::flush_output(report);
    shut(report_file, report.to);
    return tell_outcome(say, options.strict, input, read, zero_list_file, report_file);
}

}  // namespace run
