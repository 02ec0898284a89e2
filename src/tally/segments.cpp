#include "tally/segments.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <new>

#include "tally/record_loop.h"
#include "text/text_input.h"

namespace tally {

struct SegmentedRun;

struct Segment {
    SegmentedRun* run = nullptr;
    int index = 0;                  // it reads from plan->at[index] up to plan->at[index + 1]
    std::atomic<bool> stop{false};  // the records ended in a segment before
    platform::Thread thread;
    bool started = false;
    ZeroList* zero_list = nullptr;
    // Zero-list lines held back beyond the zero list's own buffer.
    char* held = nullptr;
    std::size_t held_room = 0;
    std::size_t held_used = 0;
    bool straight = false;  // its turn came before it was done: its lines went to the file since
};

struct SegmentedRun {
    const ReadPlan* plan = nullptr;
    platform::File input;
    ZeroList* output = nullptr;  // the zero-list file, written in order
    platform::Monitor monitor;
    int written = 0;      // the segments whose lines are all in the file
    SegmentTally prefix;  // their tally
    Segment segments[kMostSegments];
    std::unique_ptr<char[]> held_back;  // room for the segments' held-back lines
};

namespace {

// The start of the first line that begins at `offset` or after it: the byte
// after a line feed (or the start of the file), or the end of the file.
std::uint64_t line_start_from(platform::File input, std::uint64_t offset) {
    if (offset == 0) return 0;
    char window[4096];
    std::uint64_t at = offset - 1;
    for (;;) {
        std::ptrdiff_t n = platform::read_at(input, window, sizeof window, at);
        if (n <= 0) {
            std::int64_t size = platform::regular_file_size(input);
            return size >= 0 && static_cast<std::uint64_t>(size) < at ? static_cast<std::uint64_t>(size) : at;
        }
        const void* line_feed = std::memchr(window, '\n', static_cast<std::size_t>(n));
        if (line_feed != nullptr)
            return at + static_cast<std::uint64_t>(static_cast<const char*>(line_feed) - window) + 1;
        at += static_cast<std::uint64_t>(n);
    }
}

// Under the monitor: until every segment before this one is written, or the
// records have ended before it. True when its turn has come.
bool await_turn(Segment& segment) {
    const SegmentedRun& run = *segment.run;
    while (run.written < segment.index && !segment.stop.load(std::memory_order_relaxed)) platform::wait(run.monitor);
    return !segment.stop.load(std::memory_order_relaxed);
}

// Once the records end in segment i, nothing after it matters, whatever
// the segments before it hold.
void stop_after(SegmentedRun& run, int i) {
    for (int j = i + 1; j < run.plan->count; ++j) run.segments[j].stop.store(true, std::memory_order_relaxed);
}

// Under the monitor, once segment i is combined into the prefix.
void mark_written(SegmentedRun& run, int i) {
    run.written = i + 1;
    if (run.prefix.end != RecordsEnd::not_yet) stop_after(run, i);
    platform::wake_all(run.monitor);
}

void finish_turn(Segment& segment, const SegmentTally& tally, ZeroList& zero_list) {
    SegmentedRun& run = *segment.run;
    platform::enter(run.monitor);
    if (await_turn(segment)) {
        ZeroList seam;
        start_zero_list(seam, run.output->file);
        std::int64_t lines_before = run.prefix.lines;
        if (!combine(run.prefix, tally, seam)) {
            // Files are segmented only where no sum can leave 64 bits
            // (kSegmentedBelow); the run stops as at a sum out of range.
            run.prefix.end = RecordsEnd::out_of_range;
            run.prefix.lines = lines_before + 1;
        }
        if (segment.straight) {
            if (!flush_zero_list(zero_list) && !run.output->failed) {
                run.output->failed = true;
                run.output->error = zero_list.error;
            }
        } else {
            write_zero_lines(*run.output, seam.bytes, seam.used);
            write_zero_lines(*run.output, segment.held, segment.held_used);
            write_zero_lines(*run.output, zero_list.bytes, zero_list.used);
            flush_zero_list(*run.output);
        }
        mark_written(run, segment.index);
    }
    platform::leave(run.monitor);
}

// Reads a segment's records (those of segment `index` of `run`, or of the
// whole file when there is no run). When they end, the segments after it
// are told to stop; when they end at a line that is not a record, it reads
// on, past the segment's end if need be, for a later line that has a
// record's form.
void read_segment(text::TextInput& input, SegmentTally& tally, ZeroList& zero_list, SegmentedRun* run, int index) {
    read_records(input, tally, zero_list);
    if (run != nullptr && tally.end != RecordsEnd::not_yet) stop_after(*run, index);
    if (tally.end != RecordsEnd::not_a_record) return;
    text::read_on_to_the_end(input);
    tally.later_record_line = find_later_record(input, input.line_number, &tally.first_other_line);
}

void work_on_segment(void* argument) {
    Segment& segment = *static_cast<Segment*>(argument);
    SegmentedRun& run = *segment.run;
    // The reading buffers live on this thread's stack.
    text::TextInput input;
    ZeroList zero_list;
    const ReadPlan& plan = *run.plan;
    text::start_segment(input, run.input, plan.at[segment.index], plan.at[segment.index + 1]);
    input.stop = &segment.stop;
    input.plain_only = plan.plain_only;
    input.progress = plan.progress;
    start_zero_list(zero_list, run.output->file, &segment);
    segment.zero_list = &zero_list;
    SegmentTally tally = tally_after_cut();
    read_segment(input, tally, zero_list, &run, segment.index);
    finish_turn(segment, tally, zero_list);
}

// The reader that starts the input: the whole file's or the first segment's.
InputTally read_from_start(text::TextInput& input, ZeroList& zero_list, const ReadPlan& plan, SegmentedRun* run) {
    input.plain_only = plan.plain_only;
    input.progress = plan.progress;
    InputTally read;
    read.mark = text::skip_byte_order_mark(input);
    read.tally = tally_from_start();
    read_segment(input, read.tally, zero_list, run, 0);
    return read;
}

InputTally read_in_one_pass(platform::File input_file, ZeroList& zero_list, const ReadPlan& plan) {
    text::TextInput input;
    text::start_input(input, input_file);
    return read_from_start(input, zero_list, plan, nullptr);
}

InputTally read_in_segments(platform::File input_file, ZeroList& zero_list, const ReadPlan& plan) {
    SegmentedRun run;
    if (!platform::open_monitor(&run.monitor)) return read_in_one_pass(input_file, zero_list, plan);
    run.plan = &plan;
    run.input = input_file;
    run.output = &zero_list;
    for (int i = 0; i < plan.count; ++i) {
        run.segments[i].run = &run;
        run.segments[i].index = i;
    }
    // The room to hold lines back, shared out among the segments after the
    // first; its pages are only touched as lines come.
    std::size_t later = static_cast<std::size_t>(plan.count - 1);
    std::size_t reading = static_cast<std::size_t>(plan.count) * kSegmentMemory;
    std::size_t room = reading < plan.memory ? (plan.memory - reading) / later : 0;
    if (room > 0) run.held_back.reset(new (std::nothrow) char[room * later]);
    if (run.held_back == nullptr) room = 0;
    for (std::size_t i = 1; i < static_cast<std::size_t>(plan.count); ++i) {
        run.segments[i].held = run.held_back.get() + (i - 1) * room;
        run.segments[i].held_room = room;
    }
    for (int i = 1; i < plan.count && !plan.one_thread; ++i) {
        Segment& segment = run.segments[i];
        segment.started = platform::start_thread(&segment.thread, work_on_segment, &segment);
    }

    // The first segment here, its lines straight into the zero list. Its
    // read-ahead, if any, comes after the later segments are told to stop.
    InputTally read;
    {
        text::TextInput input;
        text::start_segment(input, input_file, plan.at[0], plan.at[1]);
        read = read_from_start(input, zero_list, plan, &run);
        platform::enter(run.monitor);
        run.prefix = read.tally;
        mark_written(run, 0);
        platform::leave(run.monitor);
    }
    // A segment whose thread could not be started is read here, in turn.
    for (int i = 1; i < plan.count; ++i) {
        if (!run.segments[i].started) work_on_segment(&run.segments[i]);
    }
    for (int i = 1; i < plan.count; ++i) {
        if (run.segments[i].started) platform::join_thread(run.segments[i].thread);
    }
    platform::close_monitor(run.monitor);
    read.tally = run.prefix;
    return read;
}

}  // namespace

void hold_back_or_wait(Segment& segment) {
    SegmentedRun& run = *segment.run;
    ZeroList& zero_list = *segment.zero_list;
    if (segment.held_room - segment.held_used >= zero_list.used) {
        std::memcpy(segment.held + segment.held_used, zero_list.bytes, zero_list.used);
        segment.held_used += zero_list.used;
        zero_list.used = 0;
        return;
    }
    platform::enter(run.monitor);
    if (await_turn(segment)) {
        // The lines of the runs where the segments before meet this one's
        // opening run (closed, or no line would be waiting) come first.
        SegmentTally before = run.prefix;
        SegmentTally opening = tally_after_cut();
        opening.runs = 1;
        opening.starts_with_person_0 = zero_list.opening.starts_with_person_0;
        opening.opening_pending = 0;
        opening.opening = PersonRun{zero_list.opening.person, zero_list.opening.sum};
        ZeroList seam;
        start_zero_list(seam, run.output->file);
        combine(before, opening, seam);
        write_zero_lines(*run.output, seam.bytes, seam.used);
        write_zero_lines(*run.output, segment.held, segment.held_used);
        flush_zero_list(*run.output);
        zero_list.waiting_segment = nullptr;
        segment.straight = true;
    } else {
        zero_list.discard = true;
    }
    platform::leave(run.monitor);
}

ReadPlan cut_at(platform::File input, const std::uint64_t* wanted, int count) {
    ReadPlan plan;
    plan.count = count;
    plan.at[0] = 0;
    for (int i = 1; i < count; ++i) {
        // Never at the very start: the first segment is the one that starts
        // the input, where a byte order mark is looked for.
        std::uint64_t at = line_start_from(input, wanted[i - 1] == 0 ? 1 : wanted[i - 1]);
        plan.at[i] = at < plan.at[i - 1] ? plan.at[i - 1] : at;
    }
    plan.at[count] = text::kToTheEnd;
    return plan;
}

ReadPlan plan_reading(platform::File input) {
    std::int64_t file_size = platform::regular_file_size(input);
    if (file_size < 0) return {};
    auto size = static_cast<std::uint64_t>(file_size);
    if (size < kSegmentedFrom || size >= kSegmentedBelow) return {};
    int cores = platform::available_cores();
    if (cores < 2) return {};
    std::uint64_t count = size / kShortestSegment;
    if (count > static_cast<std::uint64_t>(cores)) count = static_cast<std::uint64_t>(cores);
    if (count > kMostSegments) count = kMostSegments;
    std::uint64_t wanted[kMostSegments] = {};
    for (std::uint64_t i = 1; i < count; ++i) wanted[i - 1] = size / count * i;
    return cut_at(input, wanted, static_cast<int>(count));
}

InputTally tally_input(platform::File input, ZeroList& zero_list, const ReadPlan& plan) {
    InputTally read =
        plan.count > 1 ? read_in_segments(input, zero_list, plan) : read_in_one_pass(input, zero_list, plan);
    if (ended_ordinarily(read.tally.end)) finish_tally(read.tally, zero_list);
    return read;
}

}  // namespace tally
