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

// What stops a run at one of its files.
enum class Failed {
    unreadable,
    read_failed,
    input_changed,
    out_of_range,
    uncreatable,
    same_file,
    being_written,
    foreign_link,
    no_lock,
    unwritable,
};

// How a failure is told: the message on standard output that names the file,
// the kind that a JSON object gives instead, and the reason on standard
// error (nullptr: the system's own words for its code).
struct FailureWords {
    const char* message;
    const char* kind;
    const char* reason;
};

FailureWords words_of(Failed kind) {
    switch (kind) {
        case Failed::unreadable:
            return {text::kUnreadable, "unreadable", nullptr};
        case Failed::read_failed:
            return {text::kUnreadable, "read_failed", nullptr};
        case Failed::input_changed:
            return {text::kUnreadable, "input_changed", text::kReasonInputChanged};
        case Failed::out_of_range:
            return {text::kOutOfRange, "out_of_range", text::kReasonOutOfRange};
        case Failed::uncreatable:
        case Failed::same_file:  // the reason names the file it is
            return {text::kUncreatable, "uncreatable", nullptr};
        case Failed::being_written:
            return {text::kUncreatable, "being_written", text::kReasonBeingWritten};
        case Failed::foreign_link:
            return {text::kUncreatable, "foreign_link", text::kReasonForeignLink};
        case Failed::no_lock:
            return {text::kUncreatable, "no_lock", text::kReasonNoLock};
        case Failed::unwritable:
            return {text::kUnwritable, "unwritable", nullptr};
    }
    return {text::kUnwritable, "unwritable", nullptr};
}

// One failure, as it is told.
struct Failure {
    Failed kind = Failed::unreadable;
    const platform::FileName* file = nullptr;
    int error = 0;                                // the system's code; 0 when it gave none
    std::int64_t line = 0;                        // where a number of the input is out of range
    const platform::FileName* same_as = nullptr;  // the file of the run that an output turned out to be
    bool same_as_input = false;                   // ... and that file is the input
    bool empty_name = false;                      // the name is "", and so names no file
};

struct InputFile {
    platform::FileName name;
    platform::File file{};
    platform::FileIdentity identity{};
    platform::FileVersion version{};  // as it was opened, for a file read by name
};

// An output of the run: the name it was given, the way to its file, and the
// one record of its failures, which every write and the placing report into.
struct OutputFile {
    platform::FileName name;
    platform::Output place{};
    text::OutputFile written{};
};

// --- The arguments

// What the options ask for, and where the arguments after them start.
struct Options {
    bool strict = false;  // every line must be a record, but blank lines at the end
    bool json = false;
    bool ended = false;  // "--" ended them: what follows is names, whatever they look like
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
            options.ended = true;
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

// An argument where an option may stand that looks like one and is none of
// the program's: "--" and anything, or "-" and a letter. A file whose name
// begins with "-" is reached as "./-name".
bool is_unknown_option(const char* arg) {
    if (asks_for_help(arg) || std::strcmp(arg, "--version") == 0) return false;
    if (arg[0] != '-') return false;
    char next = arg[1];
    return next == '-' || (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z');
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

bool open_input_file(InputFile& input, Failure& failure) {
    bool opened = is_standard_input(input.name) ? platform::open_standard_input(&input.file)
                                                : platform::open_input(input.name, &input.file);
    if (!opened) {
        failure = {Failed::unreadable, &input.name, platform::last_error()};
        return false;
    }
    input.identity = platform::identify(input.file);
    if (!is_standard_input(input.name)) input.version = platform::file_version(input.file);
    return true;
}

// An empty name names no file: it is refused before any file is touched,
// with the message of its place in the arguments.
bool names_given(const InputFile& input, const OutputFile& zero_list_file, const OutputFile& report_file,
                 Failure& failure) {
    if (input.name.bytes[0] == '\0') {
        failure = {.kind = Failed::unreadable, .file = &input.name, .empty_name = true};
        return false;
    }
    for (const OutputFile* output : {&zero_list_file, &report_file}) {
        if (output->name.bytes[0] == '\0') {
            failure = {.kind = Failed::uncreatable, .file = &output->name, .empty_name = true};
            return false;
        }
    }
    return true;
}

// Whether the input is still what it was when it was opened: a file that
// changed while it was read (a segment read before, another after) gives a
// tally of no one version of it.
bool input_unchanged(const InputFile& input) {
    if (is_standard_input(input.name)) return true;
    return platform::same_version(input.version, platform::file_version(input.file));
}

// Makes an output ready to be written, unless it is a file the run has
// already: giving the input's name as an output must never cost the input.
// What the output's file holds is kept until the run has written it whole.
bool start_output_file(OutputFile& output, int slot, const InputFile& input, const OutputFile* other,
                       Failure& failure) {
    switch (platform::find_output(output.name, slot, &output.place)) {
        case platform::OutputFound::found:
            break;
        case platform::OutputFound::foreign_link:
            failure = {Failed::foreign_link, &output.name};
            return false;
        case platform::OutputFound::failed:
            failure = {Failed::uncreatable, &output.name, platform::last_error()};
            return false;
    }
    const platform::FileName* same_as = nullptr;
    if (platform::same_file(output.place.identity, input.identity)) {
        same_as = &input.name;
    } else if (other != nullptr && platform::same_output(output.place, other->place)) {
        same_as = &other->name;
    }
    if (same_as != nullptr) {
        failure = {Failed::same_file, &output.name, 0, 0, same_as, same_as == &input.name};
        return false;
    }
    switch (platform::start_output(output.place)) {
        case platform::OutputStart::started:
            output.written = {output.place.file};
            return true;
        case platform::OutputStart::busy:
            failure = {Failed::being_written, &output.name};
            return false;
        case platform::OutputStart::no_lock:
            failure = {Failed::no_lock, &output.name};
            return false;
        case platform::OutputStart::failed:
            break;
    }
    failure = {Failed::uncreatable, &output.name, platform::last_error()};
    return false;
}

// --- The tally

// Tallies the input into the zero list. A person watching a long run sees
// how far it has got.
tally::InputTally tally_records(const InputFile& input, tally::ZeroList& zero_list, const text::Console& errors) {
    text::ProgressLine progress;
    text::ReadProgress read_progress;
    // Standard input is read from where it stands, in one pass.
    tally::ReadPlan plan = is_standard_input(input.name) ? tally::ReadPlan{} : tally::plan_reading(input.file);
    std::int64_t input_size = platform::regular_file_size(input.file);
    if (errors.terminal && input_size >= 0) {
        text::start_progress(progress, errors, static_cast<std::uint64_t>(input_size),
                             platform::monotonic_milliseconds());
        read_progress.line = &progress;
        plan.blocks_read = {[](void* context, std::uint64_t bytes) {
                                text::add_bytes_read(*static_cast<text::ReadProgress*>(context), bytes);
                            },
                            &read_progress};
    }
    tally::InputTally read = tally::tally_input(input.file, zero_list, plan);
    text::clear_progress(progress);
    return read;
}

// --- Closing

// A run that does not keep its outputs leaves every file as it was.
void discard_outputs(OutputFile& zero_list_file, OutputFile& report_file) {
    platform::discard_output(zero_list_file.place);
    platform::discard_output(report_file.place);
}

// The outputs take their names as one when the run may keep them; else
// their new files go, and the files they would have replaced stay as they
// were.
void put_in_place(OutputFile& zero_list_file, OutputFile& report_file, bool keep) {
    keep = keep && !zero_list_file.written.failed && !report_file.written.failed;
    if (!keep) {
        discard_outputs(zero_list_file, report_file);
        return;
    }
    OutputFile* outputs[] = {&zero_list_file, &report_file};
    platform::Output* places[] = {&zero_list_file.place, &report_file.place};
    int failed = platform::place_outputs(places, 2);
    if (failed >= 0) text::note_write(outputs[failed]->written, false);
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

// Why an output that is a file of the run was refused. Where both names are
// spelt alike, the reason names the file once.
const char* same_file_reason(const Failure& failure) {
    bool alike = std::strcmp(failure.file->bytes, failure.same_as->bytes) == 0;
    if (failure.same_as_input) return alike ? text::kReasonIsTheInput : text::kReasonSameAsInput;
    return alike ? text::kReasonBothOutputs : text::kReasonSameAsOther;
}

// A failure as it is told: the message of the table that names the file on
// standard output, and the reason on standard error. With --json, standard
// output carries the first failure of a run as its JSON object instead.
int tell_failure(const Consoles& say, const Failure& failure, bool first = true) {
    const FailureWords words = words_of(failure.kind);
    const platform::FileName& name = *failure.file;
    if (say.json && first) {
        write_json_failure(say.out, {.status = kFileFailed,
                                     .error = words.kind,
                                     .file = &name,
                                     .line = failure.line,
                                     .system_error = failure.error,
                                     .same_as = failure.same_as});
    } else if (!say.json) {
        text::write_message(say.out, words.message, {name, failure.line});
    }
    if (failure.empty_name) {
        text::write_message(say.errors, text::kReasonEmptyName);
    } else if (failure.same_as != nullptr) {
        text::write_message(say.errors, same_file_reason(failure), {name, *failure.same_as});
    } else if (words.reason != nullptr) {
        text::write_message(say.errors, words.reason, {name, failure.line});
    } else {
        show_reason(say.errors, name, failure.error);
    }
    return kFileFailed;
}

int stop_before_tally(const Consoles& say, const Failure& failure, OutputFile& zero_list_file,
                      OutputFile& report_file) {
    discard_outputs(zero_list_file, report_file);
    return tell_failure(say, failure);
}

// Standard output that could not take the result: the reason, on standard
// error. False then.
bool result_written(const Consoles& say, bool written) {
    if (written) return true;
    char reason[512];
    platform::describe_error(platform::last_error(), reason, sizeof reason);
    text::write_message(say.errors, text::kReasonStandardOutput, {reason});
    return false;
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

// The records ended at a blank line, which the user may take for no line
// at all (and not at the blank end of a long line read in pieces).
bool ended_at_blank_line(const tally::SegmentTally& tally) {
    return tally.end == tally::RecordsEnd::not_a_record && tally.first_other_line != tally.lines &&
           tally.long_line != tally.lines;
}

// The warnings a run gave, for its JSON object. Each is given once at most.
struct Warnings {
    JsonWarning given[8];
    int count = 0;
};

void warn(const Consoles& say, Warnings& warnings, const JsonWarning& warning, const char* message,
          std::initializer_list<text::FormatArg> args) {
    text::write_message(say.errors, message, args);
    warnings.given[warnings.count++] = warning;
}

// Where the records end, and `then` the line after them that the user
// should look at; at a blank line, the warning says that a blank line ends
// them.
void warn_of_records_end(const Consoles& say, Warnings& warnings, const JsonWarning& warning, const InputFile& input,
                         const tally::SegmentTally& tally, const char* message, std::int64_t then) {
    if (ended_at_blank_line(tally)) message = text::kBlankLineEndsRecords;
    warn(say, warnings, warning, message, {input.name, tally.lines, then});
}

// The warnings of input shapes that give a tally other than the one the
// user meant: the person numbers whose records are split, a CR inside a
// line, a line read in pieces. True when any was given.
bool warn_of_input_shapes(const Consoles& say, Warnings& warnings, const InputFile& input,
                          const tally::InputTally& read) {
    const tally::SegmentTally& tally = read.tally;
    // The bytes of a UTF-16 file are no lines of this format at all.
    if (read.mark == text::ByteOrderMark::utf16) return false;
    int before = warnings.count;
    if (read.split.line != 0) {
        warn(say, warnings, {"split_person", read.split.line, true, read.split.person}, text::kSplitPerson,
             {input.name, read.split.line, read.split.person, read.split.count});
    } else if (read.split.unchecked) {
        // A tally that could not be checked is not vouched for.
        warn(say, warnings, {"split_unchecked"}, text::kSplitUnchecked, {input.name});
    }
    if (tally.cr_line != 0)
        warn(say, warnings, {"cr_in_line", tally.cr_line}, text::kCrInLine, {input.name, tally.cr_line});
    if (tally.long_line != 0) {
        warn(say, warnings, {"long_line", tally.long_line}, text::kLongLine, {input.name, tally.long_line});
    }
    return warnings.count > before;
}

// Every warning and failure of a run that got as far as the tally, then, if
// there was no failure, the completion message (or the result as JSON).
int tell_outcome(const Consoles& say, bool strict, const InputFile& input, const tally::InputTally& read,
                 bool input_changed, const OutputFile& zero_list_file, const OutputFile& report_file) {
    const tally::SegmentTally& tally = read.tally;
    Warnings warnings;
    bool line_named = tally.later_record_line != 0;
    if (read.mark == text::ByteOrderMark::utf16) {
        warn(say, warnings, {"utf16"}, text::kInputIsUtf16, {input.name});
    } else if (!line_named && no_record_in_data(tally)) {
        warn(say, warnings, {"no_records", tally.first_other_line}, text::kNoRecords,
             {input.name, tally.first_other_line});
        line_named = true;
    }
    if (tally.later_record_line != 0) {
        warn_of_records_end(say, warnings, {"records_end_early", tally.lines}, input, tally, text::kRecordsEndEarly,
                            tally.later_record_line);
    }
    bool shapes_named = warn_of_input_shapes(say, warnings, input, read);

    // Failures in the order of the files; a JSON object tells the first.
    Failure failures[3] = {};
    int failed = 0;
    if (input_changed) {
        failures[failed++] = {Failed::input_changed, &input.name};
    } else if (tally.end == tally::RecordsEnd::read_failed) {
        failures[failed++] = {Failed::read_failed, &input.name, tally.read_error};
    } else if (tally.end == tally::RecordsEnd::out_of_range) {
        failures[failed++] = {Failed::out_of_range, &input.name, 0, tally.lines};
    }
    for (const OutputFile* output : {&zero_list_file, &report_file}) {
        if (output->written.failed) failures[failed++] = {Failed::unwritable, &output->name, output->written.error};
    }
    for (int i = 0; i < failed; ++i) tell_failure(say, failures[i], i == 0);
    if (failed > 0) return kFileFailed;

    int status = kDone;
    if (strict && lines_left_over(tally)) {
        status = kRecordsEndedEarly;
        if (!line_named) {
            // The line named is the first after the records that is not
            // blank: the one that was meant to be a record, or a footer.
            warn_of_records_end(say, warnings, {"not_a_record", tally.first_other_line}, input, tally,
                                text::kNotARecord, tally.first_other_line);
        }
    }
    if (strict && shapes_named) status = kRecordsEndedEarly;
    // The outputs are whole and in place: a batch file reads the status
    // whether or not the message reached the console. A JSON object is the
    // result itself.
    if (say.json) {
        const std::int64_t split_people = read.split.unchecked ? -1 : read.split.count;
        JsonResult result{status, &input.name, &tally, split_people, warnings.given, warnings.count};
        if (!result_written(say, write_json_result(say.out, result))) return kFileFailed;
    } else {
        result_written(say, text::write_message(say.out, text::kCompleted));
    }
    return status;
}

}  // namespace

int run_main(int argc, char** argv) {
    platform::prepare_standard_streams();
    // Options first, then help, the version, the one-key menu (four
    // arguments alike), or three file names and an optional mode digit.
    const Options options = read_options(argc, argv);
    const Consoles say = {text::console_on(platform::standard_output()),
                          text::console_for_people(platform::standard_error()), options.json};
    char** args = argv + options.first;
    const char* program = platform::program_name(argc, argv);
    int count = argc - options.first;
    bool menu = count == 4 && all_begin_alike(args);
    // Help and the version are the result of their run, and are read by a
    // person only. An option that the program does not have stands in the
    // place of the names.
    if (count >= 1 && !menu && !options.ended) {
        const char* shown = nullptr;
        if (count == 1 && asks_for_help(args[0])) shown = text::kHelp;
        if (count == 1 && std::strcmp(args[0], "--version") == 0) shown = text::kVersionLine;
        if (shown != nullptr) {
            const text::Console people = text::console_for_people(platform::standard_output());
            bool written = shown == text::kHelp
                               ? text::write_message(people, shown, {program, platform::kThisFolder, program})
                               : text::write_message(people, shown, {kVersion});
            return result_written(say, written) ? kDone : kFileFailed;
        }
        if (is_unknown_option(args[0])) {
            return show_usage(say, text::kWrongArguments, "unknown_option", text::kReasonUnknownOption,
                              {platform::argument_name(argc, argv, options.first), program, platform::kThisFolder});
        }
    }
    if (count < 3) {
        return show_usage(say, text::kTooFewArguments, "too_few_arguments", text::kReasonTooFew, {program});
    }
    if (count > 4) {
        return show_usage(say, text::kTooManyArguments, "too_many_arguments", text::kReasonTooMany, {program});
    }
    if (menu) return run_choice_prompt(platform::standard_input(), platform::standard_output());

    // The three files, in argument order. Each name is opened as the system
    // spells it and shown as the bytes that the command line gave (or, to a
    // person, as the system spells it). The mode digit is checked once they
    // are open; only when all is well does the run touch an output.
    InputFile input = {.name = platform::argument_name(argc, argv, options.first)};
    OutputFile zero_list_file = {.name = platform::argument_name(argc, argv, options.first + 1)};
    OutputFile report_file = {.name = platform::argument_name(argc, argv, options.first + 2)};
    Failure failure;
    if (!names_given(input, zero_list_file, report_file, failure)) return tell_failure(say, failure);
    if (!open_input_file(input, failure) || !start_output_file(zero_list_file, 0, input, nullptr, failure) ||
        !start_output_file(report_file, 1, input, &zero_list_file, failure)) {
        return stop_before_tally(say, failure, zero_list_file, report_file);
    }
    if (count == 4) {
        RunMode mode = run_mode(args[3]);
        if (mode != 0 && mode != 1) {
            discard_outputs(zero_list_file, report_file);
            // An option given after the names, most likely.
            const char* reason = args[3][0] == '-' ? text::kReasonOptionAfterNames : text::kReasonWrongMode;
            return show_usage(say, text::kWrongArguments, "wrong_arguments", reason,
                              {platform::argument_name(argc, argv, options.first + 3)});
        }
    }
    for (OutputFile* output : {&zero_list_file, &report_file}) {
        if (!platform::empty_output(output->place)) {
            failure = {Failed::uncreatable, &output->name, platform::last_error()};
            return stop_before_tally(say, failure, zero_list_file, report_file);
        }
    }

    // The records, with the zero list written as runs close; then the report,
    // unless the records ended in a failure.
    tally::ZeroList zero_list;
    text::TextOutput report;
    tally::start_zero_list(zero_list, zero_list_file.written);
    text::start_output(report, report_file.written);
    tally::InputTally read = tally_records(input, zero_list, say.errors);
    if (tally::ended_ordinarily(read.tally.end)) write_summary_report(report, tally::summary_of(read.tally));

    // Closing in the order of opening (standard input stays open). The
    // outputs replace what their names held only when both are whole and the
    // records ended as records do, in an input that stayed as it was; then
    // every warning and failure is told, and only a run without a failure
    // ends with the completion message.
    const bool input_changed = !input_unchanged(input);
    if (!is_standard_input(input.name)) platform::close_file(input.file);
    tally::flush_zero_list(zero_list);
    text::flush_output(report);
    put_in_place(zero_list_file, report_file, tally::ended_ordinarily(read.tally.end) && !input_changed);
    return tell_outcome(say, options.strict, input, read, input_changed, zero_list_file, report_file);
}

}  // namespace run
