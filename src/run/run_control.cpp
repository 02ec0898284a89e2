#include "run/run_control.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "platform/platform.h"
#include "run/choice_prompt.h"
#include "run/json_outcome.h"
#include "run/outcome.h"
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

// The message on standard output that names the file of a failure.
const text::Message& message_of(Failed kind) {
    switch (kind) {
        case Failed::unreadable:
        case Failed::read_failed:
        case Failed::input_changed:
        case Failed::by_person_memory:
        case Failed::person_total_out_of_range:
            return text::kUnreadable;
        case Failed::out_of_range:
            return text::kOutOfRange;
        case Failed::uncreatable:
        case Failed::same_file:
        case Failed::being_written:
        case Failed::foreign_link:
        case Failed::no_lock:
            return text::kUncreatable;
        case Failed::unwritable:
            break;
    }
    return text::kUnwritable;
}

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
    bool by_person = false;  // each number one person, wherever its records stand
    bool ended = false;      // "--" ended them: what follows is names, whatever they look like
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
        } else if (std::strcmp(arg, "--by-person") == 0) {
            options.by_person = true;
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
int show_usage(const Consoles& say, const text::Message& message, const char* kind, const text::Message& reason,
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
tally::InputTally tally_records(const InputFile& input, tally::ZeroList& zero_list, const text::Console& errors,
                                bool by_person) {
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
    tally::InputTally read = tally::tally_input(input.file, zero_list, plan, by_person);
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

// --- Telling the outcome

// Why a file failed, in the system's own words, after the message that named
// the file; or, where another program holds the file, what to do about it.
// Nothing when the system gave no code.
void show_reason(const text::Console& errors, const platform::FileName& name, int code) {
    if (code == 0) return;
    if (platform::held_by_another_program(code)) {
        text::write_message(errors, text::kReasonInUse, {name});
        return;
    }
    char reason[512];
    platform::describe_error(code, reason, sizeof reason);
    text::write_message(errors, text::kReason, {reason, name});
}

// Why an output that is a file of the run was refused. Where both names are
// spelt alike, the reason names the file once.
void show_same_file_reason(const text::Console& errors, const Failure& failure) {
    const platform::FileName& name = *failure.file;
    bool alike = std::strcmp(name.bytes, failure.same_as->bytes) == 0;
    if (alike) {
        text::write_message(errors, failure.same_as_input ? text::kReasonIsTheInput : text::kReasonBothOutputs, {name});
    } else {
        text::write_message(errors, failure.same_as_input ? text::kReasonSameAsInput : text::kReasonSameAsOther,
                            {name, *failure.same_as});
    }
}

// The reason of a failure, on standard error.
void show_failure_reason(const text::Console& errors, const Failure& failure) {
    const platform::FileName& name = *failure.file;
    switch (failure.kind) {
        case Failed::input_changed:
            text::write_message(errors, text::kReasonInputChanged, {name});
            return;
        case Failed::out_of_range:
            text::write_message(errors, text::kReasonOutOfRange, {failure.line, name});
            return;
        case Failed::by_person_memory:
            text::write_message(errors, text::kReasonByPersonMemory, {name, failure.numbers, failure.mebibytes});
            return;
        case Failed::person_total_out_of_range:
            text::write_message(errors, text::kReasonPersonTotalOutOfRange, {failure.person, name});
            return;
        case Failed::being_written:
            text::write_message(errors, text::kReasonBeingWritten, {name});
            return;
        case Failed::foreign_link:
            text::write_message(errors, text::kReasonForeignLink, {name});
            return;
        case Failed::no_lock:
            text::write_message(
                errors,
                platform::kSystem == platform::System::windows ? text::kReasonNoLockWindows : text::kReasonNoLock,
                {name});
            return;
        case Failed::same_file:
            show_same_file_reason(errors, failure);
            return;
        case Failed::unreadable:
        case Failed::read_failed:
        case Failed::uncreatable:
        case Failed::unwritable:
            break;
    }
    if (failure.empty_name) {
        text::write_message(errors, text::kReasonEmptyName);
    } else {
        show_reason(errors, name, failure.error);
    }
}

// A failure as it is told: the message that names the file on standard
// output, and the reason on standard error. With --json, standard output
// carries the first failure of a run as its JSON object instead.
int tell_failure(const Consoles& say, const Failure& failure, bool first = true) {
    const platform::FileName& name = *failure.file;
    if (say.json && first) {
        write_json_failure(say.out, {.status = kFileFailed,
                                     .error = json_kind(failure.kind),
                                     .file = &name,
                                     .line = failure.line,
                                     .system_error = failure.error,
                                     .same_as = failure.same_as});
    } else if (!say.json) {
        text::write_message(say.out, message_of(failure.kind), {name, failure.line});
    }
    show_failure_reason(say.errors, failure);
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

// A warning as standard error tells it.
void show_warning(const text::Console& errors, const Warning& w, const platform::FileName& input) {
    switch (w.kind) {
        case WarningKind::utf16:
            text::write_message(errors, text::kInputIsUtf16, {input});
            return;
        case WarningKind::no_records:
            text::write_message(errors, text::kNoRecords, {input, w.line});
            return;
        case WarningKind::records_end_early:
            switch (w.shape) {
                case EndShape::not_a_record:
                case EndShape::blank:
                    text::write_message(
                        errors, w.shape == EndShape::blank ? text::kBlankLineEndsRecords : text::kRecordsEndEarly,
                        {w.line, input, w.line, w.count_or_line});
                    return;
                case EndShape::long_at_start:
                case EndShape::long_in_middle:
                    text::write_message(
                        errors,
                        w.shape == EndShape::long_at_start ? text::kLongLineNotRead : text::kLongLineStopsInside,
                        {w.line, input, w.count_or_line});
                    return;
            }
            return;
        case WarningKind::split_person:
            text::write_message(errors, text::kSplitPerson, {w.line, w.person, input, w.count_or_line});
            return;
        case WarningKind::split_unchecked:
            text::write_message(errors, text::kSplitUnchecked, {input});
            return;
        case WarningKind::cr_in_line:
            text::write_message(errors, text::kCrInLine, {w.line, input});
            return;
        case WarningKind::long_line:
            text::write_message(errors, text::kLongLine, {w.line, input});
            return;
        case WarningKind::not_a_record:
            const text::Message& message = w.shape == EndShape::long_at_start    ? text::kLongLineNotReadAtEnd
                                           : w.shape == EndShape::long_in_middle ? text::kLongLineStopsInsideAtEnd
                                                                                 : text::kNotARecord;
            text::write_message(errors, message, {w.line, input});
            return;
    }
}

// Every warning and failure of a run that got as far as the tally, then, if
// there was no failure, the completion message (or the result as JSON).
int tell_outcome(const Consoles& say, const Outcome& outcome, const InputFile& input, const tally::InputTally& read) {
    // The warnings that come after the failures are those that only a run
    // without one gives.
    for (int i = 0; i < outcome.warning_count; ++i) show_warning(say.errors, outcome.warnings[i], input.name);
    for (int i = 0; i < outcome.failure_count; ++i) tell_failure(say, outcome.failures[i], i == 0);
    if (outcome.failure_count > 0) return outcome.status;

    // The outputs are whole and in place: a batch file reads the status
    // whether or not the message reached the console. A JSON object is the
    // result itself.
    if (say.json) {
        const tally::SegmentTally& tally = read.tally;
        JsonResult result{
            .input = &input.name,
            .summary = tally::summary_of(read),
            .records = tally.records,
            .ended_at_line = tally.end == tally::RecordsEnd::not_a_record ? tally.lines : 0,
            .later_record_line = tally.later_record_line,
            .split_people = read.split.unchecked ? -1 : read.split.count,
            .by_person = read.by_person,
            .outcome = &outcome,
        };
        if (!result_written(say, write_json_result(say.out, result))) return kFileFailed;
    } else {
        result_written(say, text::write_message(say.out, text::kCompleted));
    }
    return outcome.status;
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
        const bool help = count == 1 && asks_for_help(args[0]);
        const bool version = count == 1 && std::strcmp(args[0], "--version") == 0;
        if (help || version) {
            const text::Console people = text::console_for_people(platform::standard_output());
            bool written = false;
            if (help) {
                const text::Message& end =
                    platform::kSystem == platform::System::windows ? text::kHelpEndWindows : text::kHelpEndPosix;
                written = text::write_message(people, text::kHelp, {program, platform::kThisFolder, program}) &&
                          text::write_message(people, end);
            } else {
                written = text::write_message(people, text::kVersionLine, {kVersion});
            }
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
            const text::Message& reason = args[3][0] == '-' ? text::kReasonOptionAfterNames : text::kReasonWrongMode;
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
    tally::InputTally read = tally_records(input, zero_list, say.errors, options.by_person);
    const bool tallied = tally::ended_ordinarily(read.tally.end) && (!read.by_person || tally::complete(read.people));
    if (tallied) write_summary_report(report, tally::summary_of(read));

    // Closing in the order of opening (standard input stays open). The
    // outputs replace what their names held only when both are whole and the
    // records ended as records do, in an input that stayed as it was; then
    // every warning and failure is told, and only a run without a failure
    // ends with the completion message.
    const bool input_changed = !input_unchanged(input);
    if (!is_standard_input(input.name)) platform::close_file(input.file);
    tally::flush_zero_list(zero_list);
    text::flush_output(report);
    put_in_place(zero_list_file, report_file, tallied && !input_changed);
    const RunFiles files = {
        &input.name, {&zero_list_file.name, &report_file.name}, {&zero_list_file.written, &report_file.written}};
    return tell_outcome(say, decide_outcome(options.strict, read, input_changed, files), input, read);
}

}  // namespace run
