#include "tally/segments.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <new>

#include "tally/input_reader.h"
#include "tally/record_loop.h"
#include "tally/split_check.h"
#include "text/text_input.h"

namespace tally {

namespace {

struct SegmentedRun;

struct Segment {
    SegmentedRun* run = nullptr;
    int index = 0;                  // it reads from plan->at[index] up to plan->at[index + 1]
    std::atomic<bool> stop{false};  // the records ended in a segment before
    SegmentTally tally;             // what it has read: all of it once it is read
    RunSink runs;                   // where the numbers of its runs go: its reader's set
    std::uint64_t read_end = 0;     // where its records were read up to
    // Zero-list lines held back beyond the zero list's own buffer, in the
    // room of the thread that reads it.
    char* held = nullptr;  // run->room bytes
    std::size_t held_used = 0;
    // Its turn came before it was done: its lines have gone to the file
    // since.
    bool writes_to_file = false;
    // Then: the tally of the segments before it with its opening run joined.
    SegmentTally joined;
    // The bytes of zero-list lines it has put in the file, the lines where
    // it meets the segments before included.
    std::uint64_t bytes_in_file = 0;
};

// A thread that reads segments, one after another, taking the next one not
// taken yet each time.
struct Reader {
    SegmentedRun* run = nullptr;
    platform::Thread thread;
    bool started = false;
    char* room = nullptr;  // where its segment holds lines back
    // Where the runs of its segments go: its set among the run's (none when
    // the room for sets could not be had), or in a tally by person its
    // table.
    PersonSet* people = nullptr;
    PersonTotals* totals = nullptr;
};

struct SegmentedRun {
    const ReadPlan* plan = nullptr;
    platform::File input;
    ZeroList* zero_list = nullptr;  // written in order: the lines of every segment written so far
    platform::Monitor monitor;
    int segments_taken = 0;    // by a reader, in order
    int segments_written = 0;  // the segments whose lines are all in the file
    SegmentTally prefix;       // their tally
    // The segment whose lines the records end among, once one is written;
    // -1 before.
    int records_end_in = -1;
    // The sets of the readers, one each; the first, the calling thread's,
    // is also where the runs of the first segment go.
    ThreadSets* sets = nullptr;
    PersonSet* people = nullptr;
    RunSink first_runs;  // those of the first segment: the first set
    // How many numbers come back among the runs the first segment settled,
    // as the first set counts them once it is read; -1 when it cannot tell.
    std::int64_t first_splits = -1;
    // In a tally by person: the tables of the readers, the first the
    // calling thread's.
    ThreadTotals* tables = nullptr;
    PersonTotals* totals = nullptr;
    // The segment from which the rest of the file is read again in one pass,
    // its sums being in doubt; 0 when none is.
    int read_again_from = 0;
    Segment segments[kMostSegments];
    Reader readers[kMostSegments];  // readers[0] is the calling thread
    int reader_count = 0;
    std::size_t room = 0;               // each reader's, in held_back
    std::unique_ptr<char[]> held_back;  // room for the segments' held-back lines
};

// The run's monitor, held from the making of this to its end: what every
// function that reads or changes the run's shared state takes, so that no
// call can forget to enter it.
class MonitorHeld {
public:
    explicit MonitorHeld(SegmentedRun& run) : run_(run) { platform::enter(run_.monitor); }
    ~MonitorHeld() { platform::leave(run_.monitor); }
    MonitorHeld(const MonitorHeld&) = delete;
    MonitorHeld& operator=(const MonitorHeld&) = delete;

    // Waits until another thread wakes the monitor's waiters, the monitor
    // left meanwhile and held again after.
    void wait() const { platform::wait(run_.monitor); }

private:
    SegmentedRun& run_;
};

// Until every segment before this one is written, or the records have
// ended before it. True when its turn has come.
bool await_turn(const MonitorHeld& held, Segment& segment) {
    const SegmentedRun& run = *segment.run;
    while (run.segments_written < segment.index && !segment.stop.load(std::memory_order_relaxed)) held.wait();
    return !segment.stop.load(std::memory_order_relaxed);
}

// Once the records end in segment i, nothing after it matters, whatever
// the segments before it hold.
void stop_after(SegmentedRun& run, int i) {
    for (int j = i + 1; j < run.plan->count; ++j) run.segments[j].stop.store(true, std::memory_order_relaxed);
}

// Once segment i is combined into the prefix.
void mark_written(const MonitorHeld& /*held*/, SegmentedRun& run, int i) {
    run.segments_written = i + 1;
    if (run.prefix.end != RecordsEnd::not_yet) {
        if (run.records_end_in < 0) run.records_end_in = i;
        stop_after(run, i);
    }
    platform::wake_all(run.monitor);
}

// When its turn has come: whether the sums of the segment, `records` records
// booked at most, are those of one pass.
bool sums_sure(const MonitorHeld& /*held*/, const Segment& segment, std::int64_t records) {
    const SegmentedRun& run = *segment.run;
    return run.prefix.records + records < run.plan->sums_fit_below_records;
}

// The segment's sums may not be those of one pass. It stops, as does every
// segment after it, and the file is read again in one pass from its start,
// behind the lines it has put in the file.
void give_up(const MonitorHeld& /*held*/, Segment& segment) {
    SegmentedRun& run = *segment.run;
    run.read_again_from = segment.index;
    stop_after(run, segment.index - 1);
    platform::wake_all(run.monitor);
}

// In the segment's turn: `lines` go to the file, behind every line written
// before them.
void put_in_file(const MonitorHeld& /*held*/, Segment& segment, ZeroLines lines) {
    write_zero_lines(*segment.run->zero_list, lines.bytes, lines.size);
    segment.bytes_in_file += lines.size;
}

// In the segment's turn: writes what goes before the segment's own lines,
// the lines of the runs where the segments before meet it (in `seam`), then
// those it held back.
void write_lines_before(const MonitorHeld& held, Segment& segment, ZeroList& seam) {
    put_in_file(held, segment, drain_zero_list(seam));
    put_in_file(held, segment, {segment.held, segment.held_used});
    segment.held_used = 0;
}

// When the room of a later segment's zero list is full, its record loop
// returns here, with its tally as it stands: holds the lines back while there
// is room; else waits until every segment before this one is written, then
// writes what goes before its own lines and writes straight to the file from
// then on; or, when the records have ended in a segment before, drops them.
void take_full_room(Segment& segment, ZeroList& zero_list) {
    SegmentedRun& run = *segment.run;
    ZeroLines lines = drain_zero_list(zero_list);
    if (!segment.writes_to_file && run.room - segment.held_used >= lines.size) {
        std::memcpy(segment.held + segment.held_used, lines.bytes, lines.size);
        segment.held_used += lines.size;
        return;
    }
    const MonitorHeld held(run);
    if (await_turn(held, segment)) {
        if (!sums_sure(held, segment, segment.tally.records)) {
            give_up(held, segment);
        } else if (!segment.writes_to_file) {
            // The segments before meet its opening run, which is all of it
            // that they need.
            segment.joined = run.prefix;
            ZeroList seam;
            start_zero_list(seam, *run.zero_list->file);
            // Its opening run has closed: it has lines of its own.
            if (join_opening(segment.joined, opening_run_of(segment.tally), seam, &segment.runs)) {
                write_lines_before(held, segment, seam);
                segment.writes_to_file = true;
            } else {
                give_up(held, segment);
            }
        }
    }
    if (segment.writes_to_file && !segment.stop.load(std::memory_order_relaxed)) {
        put_in_file(held, segment, lines);
        flush_zero_list(*run.zero_list);
    }
}

// In the segment's turn once it is read: combines its tally into the prefix
// and writes the lines not written yet. False, with nothing written, when a
// sum leaves 64 bits.
bool combine_and_write(const MonitorHeld& held, Segment& segment, ZeroList& zero_list) {
    SegmentedRun& run = *segment.run;
    if (segment.writes_to_file) {
        // Its opening run joined the prefix when it began to write.
        SegmentTally all = segment.joined;
        if (!append_after_opening(all, segment.tally)) return false;
        run.prefix = all;
    } else {
        SegmentTally all = run.prefix;
        ZeroList seam;
        start_zero_list(seam, *run.zero_list->file);
        if (!combine(all, segment.tally, seam, &segment.runs)) return false;
        run.prefix = all;
        write_lines_before(held, segment, seam);
    }
    put_in_file(held, segment, drain_zero_list(zero_list));
    flush_zero_list(*run.zero_list);
    return true;
}

// Once the segment is read: in its turn, its tally and lines join those of
// the segments before, or it gives up.
void finish_turn(Segment& segment, ZeroList& zero_list) {
    SegmentedRun& run = *segment.run;
    const MonitorHeld held(run);
    if (await_turn(held, segment)) {
        if (sums_sure(held, segment, segment.tally.records) && combine_and_write(held, segment, zero_list)) {
            mark_written(held, run, segment.index);
        } else {
            give_up(held, segment);
        }
    }
}

// Where a reader began, and how to read that stretch again for a lazy sink
// that wants filling.
struct Stretch {
    platform::File input;
    const ReadPlan* plan = nullptr;
    std::uint64_t begin = 0;
    bool from_start = false;  // the input's start: a byte order mark skipped, the tally from the start
};

// Fills a lazy sink that wants it: the stretch is read again up to `end`,
// the sink no longer lazy, so that the runs settled there go to its set in
// order (and the first that comes back is found, where it is wanted), as do
// the numbers it kept apart. Returns the run left open at `end`, as read
// again: with its first line, which the lazy reading did not keep.
PersonRun fill(RunSink& runs, const Stretch& stretch, std::uint64_t end) {
    stop_being_lazy(runs);
    SegmentTally tally;
    read_runs_again(stretch.input, reading_task(*stretch.plan, stretch.begin, end), stretch.from_start, false, tally,
                    runs);
    return tally.open;
}

// Reads records into `tally`, whose lines so far are `lines_before` (its
// reader counts from 1 again); where the zero list holds its lines, those of
// segment `index` of `run`, a full room goes to take_full_room() before the
// loop goes on. When they end, the segments after it, if any, are told to
// stop; when they end at a line that is not a record, it reads on, past the
// segment's end if need be, for a later line that has a record's form. A
// read that fails there ends the tally as one that fails among the records
// does: what the run says about the lines after the records would rest on
// part of them.
void read_segment(text::TextInput& input, SegmentTally& tally, ZeroList& zero_list, SegmentedRun* run, int index,
                  RunSink* runs, const Stretch* stretch = nullptr) {
    std::int64_t lines_before = tally.lines;
    for (;;) {
        const bool returned = read_records(input, tally, zero_list, runs);
        if (runs != nullptr && runs->wants_filling && stretch != nullptr) {
            // The open run goes on from here; where the first run that comes
            // back is wanted, with the line where it starts.
            const PersonRun open = fill(*runs, *stretch, input.position());
            if (runs->first_wanted) tally.open.line = lines_before + open.line;
            if (tally.end != RecordsEnd::not_yet) break;
            continue;
        }
        // Only a segment of a run has a zero list that holds its lines.
        if (!returned || run == nullptr) break;
        take_full_room(run->segments[index], zero_list);
    }
    if (run != nullptr) run->segments[index].read_end = input.position();
    if (run != nullptr && tally.end != RecordsEnd::not_yet) stop_after(*run, index);
    if (tally.end != RecordsEnd::not_a_record) return;
    input.read_on_to_the_end();
    std::int64_t first_other = tally.first_other_line;
    std::int64_t later = find_later_record(input, &first_other);
    if (input.read_failed()) {
        tally.end = RecordsEnd::read_failed;
        tally.read_error = input.read_error();
        return;
    }
    tally.later_record_line = later == 0 ? 0 : lines_before + later;
    tally.first_other_line = first_other == 0 ? 0 : lines_before + first_other;
}

// A segment after the first, read on a reader's thread: its tally starts at
// a cut, and its zero list holds its lines for take_full_room() until its
// turn.
void work_on_segment(Segment& segment, PersonSet* people, PersonTotals* totals) {
    SegmentedRun& run = *segment.run;
    const ReadPlan& plan = *run.plan;
    ZeroList zero_list;
    // A tally by person writes its zero list once the records have ended.
    text::OutputFile nowhere;
    if (totals != nullptr) {
        start_zero_list(zero_list, nowhere, drop_lines);
    } else {
        start_held_zero_list(zero_list, *run.zero_list->file);
    }
    segment.tally = tally_after_cut();
    segment.runs = RunSink{people, false, {}};
    segment.runs.lazy = people != nullptr;
    segment.runs.totals = totals;
    const Stretch stretch{run.input, &plan, plan.at[segment.index], false};
    {
        // The reading buffers live on this thread's stack.
        InputReader input(run.input,
                          reading_task(plan, plan.at[segment.index], plan.at[segment.index + 1], &segment.stop));
        read_segment(input.text, segment.tally, zero_list, &run, segment.index, &segment.runs, &stretch);
    }
    finish_turn(segment, zero_list);
    // A run settled where it meets the segments before may not have kept to
    // the segment's order.
    if (segment.runs.wants_filling) fill(segment.runs, stretch, segment.read_end);
}

// The next segment not taken yet, taken; -1 when none is left.
int take_next_segment(const MonitorHeld& /*held*/, SegmentedRun& run) {
    return run.segments_taken < run.plan->count ? run.segments_taken++ : -1;
}

// A reader's work: the segments not taken yet, in order, until none is left.
// A segment taken waits for no segment but those before it, which are all
// taken already and so are being read: the first one not written yet never
// waits, and every reader gets on.
void take_segments(void* argument) {
    Reader& reader = *static_cast<Reader*>(argument);
    SegmentedRun& run = *reader.run;
    for (;;) {
        int index = take_next_segment(MonitorHeld(run), run);
        if (index < 0) return;
        Segment& segment = run.segments[index];
        // Nothing of it matters once the records have ended before it.
        if (segment.stop.load(std::memory_order_relaxed)) continue;
        segment.held = reader.room;
        segment.held_used = 0;
        work_on_segment(segment, reader.people, reader.totals);
    }
}

// Reads the input from its start, up to `end`, into a tally that starts
// it: the whole file's or the first segment's.
InputTally read_from_start(platform::File input_file, ZeroList& zero_list, const text::ReadingTask& task,
                           SegmentedRun* run, RunSink* runs, const Stretch* stretch = nullptr,
                           std::uint64_t* read_end = nullptr) {
    InputReader input(input_file, task);
    InputTally read;
    read.mark = input.text.skip_byte_order_mark();
    read.tally = tally_from_start();
    read_segment(input.text, read.tally, zero_list, run, 0, runs, stretch);
    if (read_end != nullptr) *read_end = input.text.position();
    return read;
}

// The hook of the zero list of a second pass: the lines that the segment
// it starts from has put in the file already are not written again.
struct SecondPass {
    ZeroList* zero_list = nullptr;
    std::uint64_t in_the_file_already = 0;
};

void skip_lines_in_the_file(void* owner, ZeroList& zero_list) {
    SecondPass& pass = *static_cast<SecondPass*>(owner);
    ZeroLines lines = drain_zero_list(zero_list);
    std::size_t skipped =
        pass.in_the_file_already < lines.size ? static_cast<std::size_t>(pass.in_the_file_already) : lines.size;
    pass.in_the_file_already -= skipped;
    write_zero_lines(*pass.zero_list, lines.bytes + skipped, lines.size - skipped);
}

// The file from segment `from` on, in one pass that goes on from the tally
// of the segments before it.
void read_again(platform::File input_file, SegmentTally& tally, ZeroList& zero_list, const ReadPlan& plan,
                const Segment& from) {
    InputReader input(input_file, reading_task(plan, plan.at[from.index], text::kToTheEnd));
    SecondPass pass{&zero_list, from.bytes_in_file};
    // The runs from that segment on are in the sets already, some of them:
    // they are not added again, and the sets are no more to be trusted.
    ZeroList second;
    start_zero_list(second, *zero_list.file, skip_lines_in_the_file, &pass);
    read_segment(input.text, tally, second, nullptr, from.index, nullptr);
    hand_on(second);
}

// Sets the run up: its segments, and one reader per segment unless the
// plan says fewer (the calling thread is one of them), each with its share
// of the room to hold lines back. False when the threads cannot meet.
bool set_up(SegmentedRun& run, platform::File input_file, ZeroList& zero_list, const ReadPlan& plan, ThreadSets& sets,
            RunSink& runs, ThreadTotals* tables) {
    if (!platform::open_monitor(&run.monitor)) return false;
    run.plan = &plan;
    run.sets = &sets;
    run.people = runs.people;
    run.first_runs = RunSink{runs.people, false, {}};
    run.first_runs.lazy = runs.people != nullptr;
    run.first_runs.totals = runs.totals;
    run.tables = tables;
    run.totals = runs.totals;
    run.input = input_file;
    run.zero_list = &zero_list;
    for (int i = 0; i < plan.count; ++i) {
        run.segments[i].run = &run;
        run.segments[i].index = i;
    }
    int readers = plan.threads > 0 && plan.threads < plan.count ? plan.threads : plan.count;
    run.reader_count = readers;
    // The room's pages are only touched as lines come.
    std::size_t reading = static_cast<std::size_t>(readers) * kSegmentMemory;
    run.room = reading < plan.memory ? (plan.memory - reading) / static_cast<std::size_t>(readers) : 0;
    if (run.room > 0) run.held_back.reset(new (std::nothrow) char[run.room * static_cast<std::size_t>(readers)]);
    if (run.held_back == nullptr) run.room = 0;
    for (int i = 0; i < readers; ++i) {
        run.readers[i].run = &run;
        run.readers[i].room = run.held_back.get() + static_cast<std::size_t>(i) * run.room;
    }
    run.segments_taken = 1;  // the first is the calling thread's
    return true;
}

void start_readers(SegmentedRun& run) {
    run.readers[0].people = run.people;
    run.readers[0].totals = run.totals;
    ThreadSets& sets = *run.sets;
    for (int i = 1; i < run.reader_count && !run.plan->one_thread; ++i) {
        Reader& reader = run.readers[i];
        if (run.totals != nullptr) {
            // Likewise a table, in a tally by person.
            ThreadTotals& tables = *run.tables;
            std::unique_ptr<PersonTotals>& table = tables.tables[tables.count];
            table.reset(new (std::nothrow) PersonTotals());
            if (table == nullptr) continue;
            reader.totals = table.get();
            ++tables.count;
        }
        if (run.people != nullptr && run.people->complete()) {
            // A thread whose set cannot be had is not started: the others
            // read its share, and every number is still kept.
            std::unique_ptr<PersonSet>& set = sets.sets[sets.count];
            set.reset(new (std::nothrow) PersonSet());
            if (set == nullptr || !set->complete()) {
                set = nullptr;
                continue;
            }
            reader.people = set.get();
            ++sets.count;
        }
        reader.started = platform::start_thread(&reader.thread, take_segments, &reader);
    }
}

// Once every reader is done, their sets may be counted.
void join_readers(const SegmentedRun& run) {
    for (int i = 1; i < run.reader_count; ++i) {
        const Reader& reader = run.readers[i];
        if (reader.started) platform::join_thread(reader.thread);
    }
    platform::close_monitor(run.monitor);
}

// The first segment, on the calling thread, its lines straight into the
// zero list; it is the prefix the others join. Its read-ahead, if any,
// comes after the later segments are told to stop.
InputTally read_first_segment(SegmentedRun& run) {
    const ReadPlan& plan = *run.plan;
    const Stretch stretch{run.input, &plan, 0, true};
    InputTally read = read_from_start(run.input, *run.zero_list, reading_task(plan, plan.at[0], plan.at[1]), &run,
                                      &run.first_runs, &stretch);
    // No other segment's runs are in the first set yet.
    if (run.people != nullptr && run.people->complete()) run.first_splits = run.people->split_count();
    {
        const MonitorHeld held(run);
        run.prefix = read.tally;
        mark_written(held, run, 0);
    }
    return read;
}

// Whether the set holds runs that do not count: those of a segment after
// the one the records end in, read before they ended, or of a segment read
// again.
bool people_in_doubt(const SegmentedRun& run) {
    if (run.read_again_from > 0) return true;
    if (run.records_end_in < 0) return false;
    for (int i = run.records_end_in + 1; i < run.plan->count; ++i) {
        // A segment's first run is not added to the set before it meets the
        // segments before; the runs after it are.
        if (run.segments[i].tally.runs > 1) return true;
    }
    return false;
}

// The ranges that the lazy sinks of a run's segments kept of the numbers
// they were given, none of which is in a set; and, where asked, the
// segments as they were read, the first one's tally `first`.
void add_lazy_ranges(const SegmentedRun& run, const SegmentTally& first, LazyRanges& ranges, SegmentsAsRead* as_read) {
    add_lazy_range(run.first_runs, ranges);
    for (int i = 1; i < run.plan->count; ++i) add_lazy_range(run.segments[i].runs, ranges);
    if (as_read == nullptr) return;
    as_read->first_splits = run.first_splits;
    note_as_read(first, run.first_runs, 0, *as_read);
    for (int i = 1; i < run.plan->count; ++i) note_as_read(run.segments[i].tally, run.segments[i].runs, i, *as_read);
}

InputTally read_in_segments(platform::File input_file, ZeroList& zero_list, const ReadPlan& plan, ThreadSets& sets,
                            RunSink& runs, bool* in_doubt, LazyRanges& ranges, ThreadTotals* tables = nullptr,
                            SegmentsAsRead* as_read = nullptr) {
    SegmentedRun run;
    if (!set_up(run, input_file, zero_list, plan, sets, runs, tables)) {
        // In one pass, then, from the start: the search for the cuts may
        // have moved the file's position.
        return read_from_start(input_file, zero_list, reading_task(plan, 0, text::kToTheEnd), nullptr, &runs);
    }
    start_readers(run);
    InputTally read = read_first_segment(run);
    const SegmentTally first = read.tally;
    // Then whatever segments are left, as a reader like the others (all of
    // them, when no other reader could be started).
    take_segments(&run.readers[0]);
    join_readers(run);
    read.tally = run.prefix;
    if (run.read_again_from > 0) read_again(input_file, read.tally, zero_list, plan, run.segments[run.read_again_from]);
    *in_doubt = people_in_doubt(run);
    add_lazy_ranges(run, first, ranges, as_read);
    return read;
}

// The stack that reading a stretch takes at most, from a tally by person
// down: its reader's buffers, zero lists, the run's segments.
constexpr std::size_t kReadingStack = std::size_t{512} * 1024;

// Whether every table has the room it asked for.
bool tables_have_room(const ThreadTotals& tables) {
    for (int i = 0; i < tables.count; ++i) {
        if (tables.tables[i]->no_room()) return false;
    }
    return true;
}

// A tally by person: each thread that reads adds the sums of its runs to a
// table of its own, and the tables are added together at the end. Where
// the tables hold runs that do not count (see people_in_doubt()), or the
// room for several could not be had, the input is read again in one pass
// into one table.
InputTally tally_by_person(platform::File input, ZeroList& zero_list, const ReadPlan& plan) {
    // The tables of the other readers grow while this thread reads: its
    // stack takes the room of its reading first (the reader's buffers live
    // there), so that a limit reached by the tables fails a table's growth,
    // which is told, and never this stack's.
    platform::deepen_stack(kReadingStack);
    ThreadTotals tables;
    RunSink runs;
    auto start_tables = [&] {
        for (int i = 0; i < tables.count; ++i) tables.tables[i].reset();
        tables.tables[0].reset(new (std::nothrow) PersonTotals());
        tables.count = tables.tables[0] == nullptr ? 0 : 1;
        runs = RunSink{};
        runs.totals = tables.tables[0].get();
    };
    start_tables();
    InputTally read;
    read.by_person = true;
    if (tables.count == 0) {
        read.people.no_room = true;
        read.people.wanted_bytes = sizeof(PersonTotals);
        return read;
    }
    // The zero list is written at the end: the runs' own lines go nowhere.
    text::OutputFile nowhere;
    ZeroList runs_lines;
    start_zero_list(runs_lines, nowhere, drop_lines);
    const text::ReadingTask whole = as_planned(plan, text::whole_file());
    bool read_whole = plan.count == 1;
    if (!read_whole) {
        ThreadSets no_sets;
        bool in_doubt = false;
        LazyRanges ranges;
        read = read_in_segments(input, runs_lines, plan, no_sets, runs, &in_doubt, ranges, &tables);
        read.by_person = true;
        if (ended_ordinarily(read.tally.end) && (in_doubt || (tables.count > 1 && !tables_have_room(tables)))) {
            start_tables();
            read_whole = true;
        }
    }
    if (read_whole) {
        // Once in segments, the file is read again from its start (the
        // reads so far may have moved its position); else from where it
        // stands.
        const text::ReadingTask task = plan.count == 1 ? whole : reading_task(plan, 0, text::kToTheEnd);
        std::uint64_t read_end = 0;
        const InputTally again = read_from_start(input, runs_lines, task, nullptr, &runs, nullptr, &read_end);
        read.tally = again.tally;
        read.mark = again.mark;
    }
    if (!ended_ordinarily(read.tally.end)) return read;
    finish_tally(read.tally, runs_lines, &runs);
    read.people = total_by_person(tables, zero_list);
    return read;
}

}  // namespace

InputTally tally_input(platform::File input, ZeroList& zero_list, const ReadPlan& plan, bool by_person) {
    if (plan.read_failed) {
        // A tally of the part that could be read is no tally of the input.
        InputTally failed;
        failed.tally.end = RecordsEnd::read_failed;
        failed.tally.read_error = plan.read_error;
        failed.by_person = by_person;
        return failed;
    }
    if (by_person) return tally_by_person(input, zero_list, plan);
    // Each thread that reads adds its runs to a set of its own; the first
    // is the calling thread's. (Without the room for one, the tally is
    // done all the same, unchecked.)
    // One pass looks for the first number that comes back as it goes;
    // segments read side by side leave that to another pass.
    // While the numbers keep to one order, none goes to a set (see RunSink): one pass
    // reads the file again if they go back, and so only a file that can be
    // read again starts so.
    ThreadSets sets;
    sets.sets[0].reset(new (std::nothrow) PersonSet());
    sets.count = 1;
    RunSink runs{sets.sets[0].get(), plan.count == 1, {}};
    bool in_doubt = false;
    LazyRanges ranges;
    SegmentsAsRead as_read;
    const Stretch whole{input, &plan, 0, true};
    std::uint64_t read_end = 0;
    InputTally read;
    if (plan.count > 1) {
        read = read_in_segments(input, zero_list, plan, sets, runs, &in_doubt, ranges, nullptr, &as_read);
        // The last run, settled here, goes to the first set, unless no set
        // holds any number: then it is a range of one number.
        runs.lazy = runs.people != nullptr && !any_number_in(sets);
    } else {
        runs.lazy = runs.people != nullptr && plan.rereadable;
        read =
            read_from_start(input, zero_list, as_planned(plan, text::whole_file()), nullptr, &runs, &whole, &read_end);
    }
    if (!ended_ordinarily(read.tally.end)) return read;
    if (plan.count > 1 && !runs.lazy && runs.people != nullptr && runs.people->complete() && read.tally.runs > 0) {
        as_read.last_person = read.tally.open.person;
        as_read.last_runs_before = runs.people->runs_of(static_cast<std::uint32_t>(read.tally.open.person));
    }
    finish_tally(read.tally, zero_list, &runs);
    if (runs.wants_filling) {
        // In one pass, the last run did not keep to the order: every run before it goes
        // to the set, and then it.
        const PersonRun last = fill(runs, whole, read_end);
        add_settled_run(&runs, last);
    }
    add_lazy_range(runs, ranges);
    read.split =
        split_people_of(input, plan, runs.first_split, sets, in_doubt, ranges, plan.count > 1 ? &as_read : nullptr);
    return read;
}

}  // namespace tally
