// Cutting a file into segments and tallying them side by side: where the
// cuts fall, zero lists too long for a segment to hold back, segments whose
// lines no longer matter, a file that shrinks after it was cut, and reads
// that fail.
#include "tally/segments.h"

#include <gtest/gtest.h>

#ifdef __linux__
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#endif

#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "reference/reference_tally.h"
#include "support/large_text.h"
#include "support/memory_sink.h"
#include "support/record_path.h"
#include "support/test_files.h"
#include "text/text_input.h"

namespace {

TEST(Segments, CutsMoveOnToTheStartOfTheNextLine) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::uint64_t> wanted;
        std::vector<std::uint64_t> cuts;  // without the first (0) and the last (to the end)
    };
    const std::string big_line(10000, 'x');
    const std::string beyond_reach(tally::kCutSearchReach + 1000, 'x');
    const Case cases[] = {
        {"at a line start already", "1 *1\n2 *2\n", {5}, {5}},
        {"inside a line", "1 *1\n2 *2\n3 *3\n", {1, 6}, {5, 10}},
        {"at a line feed", "1 *1\n2 *2\n", {4}, {5}},
        {"at the start of the file: after the first line", "1 *1\n2 *2\n", {0}, {5}},
        {"in the last line, which has no line feed", "1 *1\n2 *2", {7}, {9}},
        {"past the end of the file", "1 *1\n", {99}, {5}},
        {"several in one line: empty segments", "1 *1\n2 *2\n", {1, 2, 3}, {5, 5, 5}},
        {"not in order: never before the cut before", "1 *1\n2 *2\n3 *3\n", {11, 2}, {15, 15}},
        {"a line longer than one look", big_line + "\n1 *1\n", {3}, {10001}},
        {"CR LF: after the line feed", "1 *1\r\n2 *2\r\n", {5}, {6}},
        // Stretches with no line feed: each cut in one lands where the next
        // cut does, the last at the end of the file.
        {"no line feed: every cut at the end", std::string(20, 'x'), {3, 10}, {20, 20}},
        {"CR alone ends no line", "1 *1\r2 *2\r3 *3\r", {5, 10}, {15, 15}},
        {"one line feed: the cuts before it just after it, the others at the end",
         "aaaaaaaaaa\nbbbbbbbbbb",
         {2, 5, 15},
         {11, 11, 21}},
        {"line feeds only at the start", "\n\n\n" + std::string(20, 'x'), {1, 2, 10}, {1, 2, 23}},
        {"line feeds only at the end", std::string(20, 'x') + "\n\n\n", {3, 21, 22}, {21, 21, 22}},
        {"a line longer than the search reads at once, across several cuts",
         big_line + big_line + "\n1 *1\n",
         {1000, 9000, 15000, 20001},
         {20001, 20001, 20001, 20001}},
        {"a line feed right before where the next cut is wanted", "aaaa\nbbbb\n", {2, 5}, {5, 5}},
        // A line longer than one cut's search is taken for one with no line
        // feed.
        {"beyond the search: the cut lands where the next one does",
         beyond_reach + "\nabc\n1 *1\n",
         {10, beyond_reach.size() + 3},
         {beyond_reach.size() + 5, beyond_reach.size() + 5}},
        {"beyond the search of the last cut: the end of the file",
         beyond_reach + "\n1 *1\n",
         {10},
         {beyond_reach.size() + 6}},
    };
    for (const Case& c : cases) {
        testing_support::InputFile input(c.bytes);
        tally::ReadPlan plan = tally::cut_at(input.file(), c.wanted.data(), static_cast<int>(c.wanted.size()) + 1);
        std::vector<std::uint64_t> cuts(plan.at + 1, plan.at + plan.count);
        EXPECT_EQ(cuts, c.cuts) << c.name;
        EXPECT_EQ(plan.at[0], 0U) << c.name;
        EXPECT_EQ(plan.at[plan.count], text::kToTheEnd) << c.name;
        EXPECT_FALSE(plan.read_failed) << c.name;  // the end of the file is no failure
    }
}

// Cuts at equal distances.
std::vector<std::uint64_t> even_cuts(std::size_t size, int segments) {
    std::vector<std::uint64_t> cuts;
    for (int i = 1; i < segments; ++i)
        cuts.push_back(size / static_cast<std::size_t>(segments) * static_cast<std::size_t>(i));
    return cuts;
}

std::string zero_runs(int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += "0 *" + std::to_string(i) + (i % 3 == 0 ? "\r\n" : "\n");
    return s;
}

// What the cut search reads, counted through the seam cut_at takes.
struct CutSearchReads {
    int calls = 0;
    std::uint64_t bytes_read = 0;
    // Whether two reads took the same byte.
    bool overlapping = false;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> taken;  // [from, to) of each read
};
CutSearchReads cut_search_reads;

std::ptrdiff_t counted_read_at(platform::File file, void* buffer, std::size_t size, std::uint64_t offset) {
    std::ptrdiff_t n = platform::read_at(file, buffer, size, offset);
    ++cut_search_reads.calls;
    if (n <= 0) return n;
    const std::uint64_t to = offset + static_cast<std::uint64_t>(n);
    for (const auto& [from, end] : cut_search_reads.taken) {
        if (offset < end && from < to) cut_search_reads.overlapping = true;
    }
    cut_search_reads.taken.emplace_back(offset, to);
    cut_search_reads.bytes_read += static_cast<std::uint64_t>(n);
    return n;
}

// The cuts of one pass over the bytes: each the first line start at or after
// where it was wanted (never at 0, never before the cut before), the end of
// the file when no line starts there.
std::vector<std::uint64_t> line_starts_at_or_after(const std::string& bytes, const std::vector<std::uint64_t>& wanted) {
    std::vector<std::uint64_t> cuts;
    std::uint64_t from = 1;
    for (std::uint64_t w : wanted) {
        if (w > from) from = w;
        std::uint64_t at = from;
        while (at < bytes.size() && bytes[at - 1] != '\n') ++at;
        cuts.push_back(at < bytes.size() ? at : bytes.size());
    }
    return cuts;
}

// Files of few line feeds, and files whose line feeds come in bunches, the
// shapes where a search that reads to the next line feed from every cut
// would read the same bytes once for every cut before them.
std::vector<std::pair<std::string, std::string>> few_line_feeds() {
    constexpr std::size_t kSize = 600000;
    std::string cr_alone;
    while (cr_alone.size() < kSize) cr_alone += "5 *" + std::to_string(cr_alone.size() % 977) + "\r";
    std::string records;
    while (records.size() < kSize) records += "5 *" + std::to_string(records.size() % 977) + "\n";
    std::string bunches;
    std::mt19937 rng(5);
    while (bunches.size() < kSize) {
        bunches += std::string(rng() % 150000, 'x');
        bunches += std::string(rng() % 3 + 1, '\n');
        bunches += "1 *" + std::to_string(rng() % 100) + "\n";
    }
    return {
        {"no line feed (a sparse file's bytes)", std::string(kSize, '\0')},
        {"CR alone as line ends", cr_alone},
        {"one line feed, in the middle", std::string(kSize / 2, ' ') + "\n" + std::string(kSize / 2, ' ')},
        {"line feeds only at the start", std::string(3, '\n') + std::string(kSize, 'x')},
        {"line feeds only at the end", std::string(kSize, 'x') + std::string(3, '\n')},
        {"long lines now and then", bunches},
        {"ordinary lines", records},
    };
}

// Each cut is a line start (or the end of the file), none before where it
// was wanted or the cut before it, and where no line is longer than one
// cut's search, the first line start at or after where it was wanted, as a
// search from each cut to its line feed would find. But no byte of the file
// is read twice, whatever its lines, nor more than kCutSearchReach bytes a
// cut: the reads, in 64 KiB pieces but the first of each search, are
// bounded by the file's size and by the cuts.
TEST(Segments, TheCutSearchReadsEveryByteOnceAtMost) {
    std::mt19937 rng(11);
    for (const auto& [name, bytes] : few_line_feeds()) {
        SCOPED_TRACE(name);
        testing_support::InputFile input(bytes);
        const std::uint64_t size = bytes.size();
        std::vector<std::uint64_t> in_disorder(tally::kMostSegments - 1);
        for (std::uint64_t& w : in_disorder) w = rng() % (size + 100);
        in_disorder.front() = 0;
        struct Wanted {
            std::vector<std::uint64_t> at;
            bool within_reach;  // every stretch between them (and the last one's to the end)
        };
        const Wanted wanted_ones[] = {
            {even_cuts(bytes.size(), 32), true},
            {even_cuts(bytes.size(), 3), true},
            {{size / 2}, false},
            {in_disorder, false},
        };
        ASSERT_LT(size / 3 + 10, tally::kCutSearchReach);
        for (const Wanted& wanted : wanted_ones) {
            SCOPED_TRACE(wanted.at.size());
            cut_search_reads = {};
            const int count = static_cast<int>(wanted.at.size()) + 1;
            tally::ReadPlan plan = tally::cut_at(input.file(), wanted.at.data(), count, counted_read_at);
            ASSERT_FALSE(plan.read_failed);
            const std::vector<std::uint64_t> cuts(plan.at + 1, plan.at + count);
            if (wanted.within_reach) {
                EXPECT_EQ(cuts, line_starts_at_or_after(bytes, wanted.at));
            }
            std::uint64_t from = 1;
            std::uint64_t before = 0;
            for (std::size_t i = 0; i < cuts.size(); ++i) {
                if (wanted.at[i] > from) from = wanted.at[i];
                const std::uint64_t cut = cuts[i];
                EXPECT_TRUE(cut == size || (cut > 0 && cut < size && bytes[cut - 1] == '\n')) << i << ": " << cut;
                EXPECT_GE(cut, from < size ? from : size) << i;
                EXPECT_GE(cut, before) << i;
                before = cut;
            }

            EXPECT_FALSE(cut_search_reads.overlapping);
            EXPECT_LE(cut_search_reads.bytes_read, size);
            EXPECT_LE(cut_search_reads.bytes_read, static_cast<std::uint64_t>(count - 1) * tally::kCutSearchReach);
            EXPECT_LE(cut_search_reads.calls, static_cast<int>(size / 65536) + 3 * (count - 1) + 1);
            EXPECT_LE(cut_search_reads.calls, (count - 1) * static_cast<int>(tally::kCutSearchReach / 65536 + 2));
        }
    }
}

// Where the cuts join for want of line feeds, the segments between are
// empty or hold parts of one line: the tally, the zero list and the lines
// counted are those of one pass.
TEST(Segments, FilesOfFewLineFeedsTallyAsInOnePass) {
    std::string zero_runs_cr;  // a zero run's amounts, the CRs dropped between lines
    while (zero_runs_cr.size() < 300000) zero_runs_cr += "0 *7\r";
    std::string records;
    for (int i = 0; i < 20000; ++i) records += std::to_string(i % 5) + " *" + std::to_string(i / 3) + "\n";
    const std::string inputs[] = {
        std::string(300000, '\0'),
        zero_runs_cr,
        "the end\n" + zero_runs_cr,
        records + std::string(300000, ' '),
        records + std::string(300000, 'x') + "\n" + records,
        "5 *1" + std::string(300000, ' ') + "\n\n\n",
        std::string(300000, '\n') + "-4 *2\n",
        // Records on both sides of a long one, which the records go on past:
        // a cut inside it would make a line of its end.
        records + "5 *1" + std::string(300000, ' ') + "\n" + records,
        records + "-7 *3" + std::string(300000, '\r') + "\n" + records,
    };
    for (const std::string& bytes : inputs) {
        reference::Outcome expected = reference::tally_bytes(bytes);
        for (int segments : {2, 7, 32}) {
            for (int threads : {0, 2}) {
                testing_support::ReadingWay way{.cuts = even_cuts(bytes.size(), segments), .threads = threads};
                std::string diff =
                    testing_support::differences(expected, testing_support::run_record_path(bytes, way).outcome);
                EXPECT_EQ(diff, "") << testing_support::describe(way) << ", " << bytes.size() << " bytes";
            }
        }
    }
}

// Each segment's zero list fills its buffer many times over: the later ones
// hold the lines back or, without room for them, wait for their turn and
// then write straight to the file, in order.
TEST(Segments, ZeroListsLongerThanASegmentsBuffer) {
    const std::string inputs[] = {
        zero_runs(300000),
        zero_runs(300000) + "5 *-1\nthe end\n" + zero_runs(1000),
        // The records end early; the later segments' lines are thrown away.
        "1 *1\n0 *2\nthe end\n" + zero_runs(300000),
        zero_runs(150000) + "99999999999 *1\n" + zero_runs(150000),
    };
    for (const std::string& bytes : inputs) {
        reference::Outcome expected = reference::tally_bytes(bytes);
        for (int segments : {2, 3, 7}) {
            for (bool no_room : {false, true}) {
                // A thread per segment, or two threads that take the
                // segments in turn.
                for (int threads : {0, 2}) {
                    testing_support::ReadingWay way{
                        .cuts = even_cuts(bytes.size(), segments), .no_room = no_room, .threads = threads};
                    std::string diff =
                        testing_support::differences(expected, testing_support::run_record_path(bytes, way).outcome);
                    EXPECT_EQ(diff, "") << testing_support::describe(way);
                }
            }
        }
    }
}

// From the record where sums may leave 64 bits on (lowered here to records
// of a small file), the file is read again in one pass from the segment that
// record falls in, behind whatever lines that segment wrote to the file
// before: the outcome is that of one pass.
TEST(Segments, ReadAgainInOnePassWhereSumsMayLeave64Bits) {
    const std::string inputs[] = {
        zero_runs(300000),
        zero_runs(200000) + "5 *-1\nthe end\n" + zero_runs(1000) + "7 *7\n",
        zero_runs(150000) + "99999999999 *1\n" + zero_runs(150000),
    };
    for (const std::string& bytes : inputs) {
        reference::Outcome expected = reference::tally_bytes(bytes);
        for (int segments : {2, 3, 7}) {
            for (bool no_room : {false, true}) {
                for (std::int64_t records : {1, 50000, 150000, 250000}) {
                    testing_support::ReadingWay way{.cuts = even_cuts(bytes.size(), segments),
                                                    .no_room = no_room,
                                                    .threads = segments == 7 ? 3 : 0,
                                                    .sums_fit_below_records = records};
                    std::string diff =
                        testing_support::differences(expected, testing_support::run_record_path(bytes, way).outcome);
                    EXPECT_EQ(diff, "") << testing_support::describe(way);
                }
            }
        }
    }
}

// A later segment with no room to hold its lines back writes them straight
// to the file once its turn comes, and that write fails: the failure is
// kept for the file as in one pass.
TEST(Segments, AWriteFailureWhileASegmentWritesStraightToTheFile) {
    std::string records;
    for (int i = 0; i < 20000; ++i) records += "5 *" + std::to_string(i) + "\n";
    const std::string bytes = records + zero_runs(100000);
    reference::Outcome expected = reference::tally_bytes(bytes);
    ASSERT_GT(expected.zero_list.size(), 4 * tally::kZeroListBuffer);
    const testing_support::ReadingWay ways[] = {
        {},
        // The first segment has no zero-list line: only the later ones write.
        {.cuts = {records.size()}, .no_room = true},
        {.cuts = {records.size(), records.size() + 400000}, .no_room = true},
        {.cuts = {records.size(), records.size() + 400000}, .one_thread = true, .no_room = true},
    };
    int one_pass_error = 0;
    for (const testing_support::ReadingWay& way : ways) {
        SCOPED_TRACE(testing_support::describe(way));
        testing_support::InputFile input(bytes);
        testing_support::InputFile unwritable("");  // open for reading only: every write fails
        testing_support::RecordPathRun run = testing_support::run_record_path(
            input.file(), unwritable.file(), testing_support::plan_for(input.file(), way));
        EXPECT_FALSE(run.zero_list_flushed);
        EXPECT_NE(run.zero_list_error, 0);
        if (way.cuts.empty()) one_pass_error = run.zero_list_error;
        EXPECT_EQ(run.zero_list_error, one_pass_error);
        EXPECT_EQ(tally::summary_of(run.tally), expected.summary);
        EXPECT_EQ(run.tally.lines, expected.last_line);
    }
}

// The file is cut while it is whole, then shrinks before it is read: the
// records end where the data now ends, as in one pass over what is left,
// whatever segment that falls in.
TEST(Segments, AFileThatShrinksAfterItWasCut) {
    std::string bytes;
    for (int i = 0; i < 3000; ++i) bytes += std::to_string(i % 7 - 3) + " *" + std::to_string(i / 2) + "\n";
    for (std::size_t left :
         {bytes.size() - 1, bytes.size() / 2 + 3, bytes.size() / 3, std::size_t{4}, std::size_t{0}}) {
        SCOPED_TRACE(left);
        testing_support::InputFile input(bytes);
        std::vector<std::uint64_t> wanted = even_cuts(bytes.size(), 4);
        tally::ReadPlan plan = tally::cut_at(input.file(), wanted.data(), 4);
        std::filesystem::resize_file(input.path(), left);

        testing_support::MemorySink zero_list;
        testing_support::RecordPathRun run = testing_support::run_record_path(input.file(), zero_list.file(), plan);
        EXPECT_TRUE(run.zero_list_flushed);

        reference::Outcome expected = reference::tally_bytes(bytes.substr(0, left));
        EXPECT_TRUE(tally::ended_ordinarily(run.tally.end));
        EXPECT_EQ(run.tally.lines, expected.last_line);
        EXPECT_EQ(tally::summary_of(run.tally), expected.summary);
        EXPECT_EQ(testing_support::first_difference(expected.zero_list, zero_list.bytes()), "");
    }
}

#ifdef __linux__
// Reads that fail, on Linux: a process's own memory opens as a file,
// /proc/self/mem, whose offsets are addresses, and a read where nothing can
// be read fails with EIO (address 0 is never mapped).

// The test's bytes in memory, read through /proc/self/mem: they end right
// where a page begins whose reads fail, a page of a file mapped past that
// file's end.
class BytesBeforeAFailure {
public:
    explicit BytesBeforeAFailure(const std::string& bytes) {
        const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        const std::size_t pages = bytes.size() / page + 1;
        int backing = memfd_create("bytes", MFD_CLOEXEC);
        if (backing < 0 || ftruncate(backing, static_cast<off_t>(pages * page)) != 0) {
            throw std::runtime_error("no memory file");
        }
        mapped_size_ = (pages + 1) * page;
        void* mapped = mmap(nullptr, mapped_size_, PROT_READ | PROT_WRITE, MAP_SHARED, backing, 0);
        close(backing);
        if (mapped == MAP_FAILED) throw std::runtime_error("no mapping");
        mapped_ = static_cast<char*>(mapped);
        char* first = mapped_ + pages * page - bytes.size();
        bytes.copy(first, bytes.size());
        start_ = reinterpret_cast<std::uintptr_t>(first);
        if (!platform::open_input({"/proc/self/mem"}, &file_)) throw std::runtime_error("no /proc/self/mem");
    }
    ~BytesBeforeAFailure() {
        platform::close_file(file_);
        munmap(mapped_, mapped_size_);
    }
    BytesBeforeAFailure(const BytesBeforeAFailure&) = delete;
    BytesBeforeAFailure& operator=(const BytesBeforeAFailure&) = delete;

    platform::File file() const { return file_; }
    // The offset of the first byte in file().
    std::uint64_t start() const { return start_; }

private:
    char* mapped_ = nullptr;
    std::size_t mapped_size_ = 0;
    std::uint64_t start_ = 0;
    platform::File file_;
};

// A failed read in the search for a cut leaves no plan to read by: the
// tally ends at once, having read and written nothing, even where the
// input itself reads well.
TEST(Segments, AReadThatFailsInTheCutSearch) {
    BytesBeforeAFailure last_line_unended("1 *1\n2 *2");
    struct Case {
        const char* name;
        platform::File file;
        std::uint64_t wanted;
    };
    platform::File memory;
    ASSERT_TRUE(platform::open_input({"/proc/self/mem"}, &memory));
    const Case cases[] = {
        {"nothing can be read there", memory, 1},
        {"the search reads on from the last line into the failure", last_line_unended.file(),
         last_line_unended.start() + 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint64_t wanted[] = {c.wanted, c.wanted + 1};
        tally::ReadPlan plan = tally::cut_at(c.file, wanted, 3);
        EXPECT_TRUE(plan.read_failed);
        EXPECT_EQ(plan.read_error, EIO);

        testing_support::InputFile input(zero_runs(1000));
        testing_support::MemorySink zero_list;
        testing_support::RecordPathRun run = testing_support::run_record_path(input.file(), zero_list.file(), plan);
        EXPECT_EQ(run.tally.end, tally::RecordsEnd::read_failed);
        EXPECT_EQ(run.tally.read_error, EIO);
        EXPECT_EQ(run.tally.lines, 0);
        EXPECT_EQ(run.tally.records, 0);
        EXPECT_EQ(testing_support::first_difference("", zero_list.bytes()), "");
    }
    platform::close_file(memory);
}

// A read that fails ends the tally wherever it comes, in one pass and in
// every segment, as long as the run would have read that far in one pass:
// the records may end at a line that is not a record, and a failure in the
// look for a later record after it counts as well; one beyond where the look
// stops does not. '|' marks where a case's file is cut into segments (it is
// no byte of the file); every case is read in one pass too.
TEST(Segments, AReadThatFailsEndsTheTallyInTheOrderOfOnePass) {
    const std::string records = "1 *1\n-1 *1\n2 *2\n";
    std::string others;
    for (int i = 0; i < 1000; ++i) others += "no record here\n";
    struct Case {
        const char* name;
        std::string marked;
        bool fails;
    };
    const Case cases[] = {
        {"the records run into it", records + "|" + records, true},
        {"it cuts a number short, which is out of range then", records + "|5 *99999999999", true},
        {"it cuts a line short that the look takes for a later record", records + "x\n" + others + "0*0", true},
        {"it comes while a byte order mark is looked for", "\xEF\xBB", true},
        {"the look after the records, in the segment where they end", records + "|the end\n" + others, true},
        {"the look, across the segment after the one where they end", records + "the end\n" + others + "|" + others,
         true},
        {"beyond the later record that the look stops at, in the next segment",
         records + "the end\n" + others + "5 *5\n|" + others, false},
        {"beyond the later record, which the look reached across a cut",
         records + "the end\n|" + others + "5 *5\n|" + others, false},
        {"beyond a Ctrl-Z, which ends the look", records + "the end\n" + others + "\x1A\n|5 *5\n" + others, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes;
        std::vector<std::uint64_t> cuts;
        for (char ch : c.marked) {
            if (ch == '|') {
                cuts.push_back(bytes.size());
            } else {
                bytes += ch;
            }
        }
        const reference::Outcome whole = reference::tally_bytes(bytes);
        BytesBeforeAFailure memory(bytes);
        const std::uint64_t start = memory.start();
        std::vector<tally::ReadPlan> plans(1);  // one pass, from where the file stands
        if (!cuts.empty()) {
            // The file begins at the bytes' first, not at offset 0.
            tally::ReadPlan plan;
            plan.count = static_cast<int>(cuts.size()) + 1;
            plan.at[0] = start;
            for (std::size_t i = 0; i < cuts.size(); ++i) plan.at[i + 1] = start + cuts[i];
            plan.at[plan.count] = text::kToTheEnd;
            plans.push_back(plan);
            plan.one_thread = true;
            plans.push_back(plan);
        }
        for (const tally::ReadPlan& plan : plans) {
            SCOPED_TRACE(plan.count == 1 ? "one pass" : plan.one_thread ? "segments on one thread" : "segments");
            ASSERT_EQ(lseek(static_cast<int>(memory.file().handle), static_cast<off_t>(start), SEEK_SET),
                      static_cast<off_t>(start));
            testing_support::MemorySink zero_list;
            testing_support::RecordPathRun run =
                testing_support::run_record_path(memory.file(), zero_list.file(), plan);
            if (c.fails) {
                EXPECT_EQ(run.tally.end, tally::RecordsEnd::read_failed);
                EXPECT_EQ(run.tally.read_error, EIO);
            } else {
                run.outcome.zero_list = zero_list.bytes();
                EXPECT_EQ(testing_support::differences(whole, run.outcome), "");
            }
        }
    }
}
#endif

}  // namespace

namespace {

// Person numbers whose records are split, found as one pass finds them:
// the first run that comes back, its line and the count, wherever the cuts
// fall (at every byte, one cut; at every pair of line starts, two), however
// the threads take the segments, and when the set holds runs that do not
// count (the records end before a later segment, or the file is read again
// from one).
TEST(Segments, SplitPersonsAsOnePassFindsThem) {
    const std::string inputs[] = {
        "1 *10\n2 *5\n3 *11\n4 *12\n5 *13\n6 *5\n7 *14\n8 *11\n",
        "1 *5\n0 *0\n2 *6\n3 *0\n4 *5\n5 *0\n",
        "1 *1\n2 *2\nthe end\n3 *1\n4 *2\n5 *1\n",
        "1 *1\n2 *2\n3 *3\n\n4 *1\n",
        "1 *7\n1 *8\n1 *9\n1 *8\n1 *7\n1 *9\n1 *10\n",
        "1 *7\n2 *7\n3 *7\n",
    };
    for (const std::string& bytes : inputs) {
        const reference::Outcome expected = reference::tally_bytes(bytes);
        std::vector<std::vector<std::uint64_t>> cut_sets;
        std::vector<std::uint64_t> line_starts = {0};
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            cut_sets.push_back({i});
            if (bytes[i] == '\n') line_starts.push_back(i + 1);
        }
        for (std::uint64_t a : line_starts) {
            for (std::uint64_t b : line_starts) {
                if (a < b) cut_sets.push_back({a, b});
            }
        }
        for (const std::vector<std::uint64_t>& cuts : cut_sets) {
            for (int threads : {0, 2}) {
                for (std::int64_t doubt_from : {std::int64_t{0}, std::int64_t{3}}) {
                    testing_support::ReadingWay way{
                        .cuts = cuts, .threads = threads, .sums_fit_below_records = doubt_from};
                    std::string diff =
                        testing_support::differences(expected, testing_support::run_record_path(bytes, way).outcome);
                    ASSERT_EQ(diff, "") << testing_support::describe(way) << "\n" << testing::PrintToString(bytes);
                }
            }
        }
    }
}

// Ledgers whose numbers rise or fall (no set is filled while they keep to
// one order), rise or fall and then go back once (the runs read so far are
// read again into the set), fall and rise again without coming back,
// rise in each segment but overlap (the file is read once more), meet at
// the cuts with a run of either side, or go through zero and the negative
// numbers: the split numbers as one pass finds them, at every cut and every
// pair of line starts, however the threads take the segments, in one pass
// on both paths, and with no room to hold lines back.
TEST(Segments, SplitPersonsInLedgersThatRiseFallOrGoBack) {
    const std::string inputs[] = {
        "1 *1\n2 *2\n3 *3\n4 *4\n5 *5\n6 *6\n",
        "1 *1\n1 *1\n0 *0\n2 *3\n1 *4\n1 *4\n5 *9\n",
        "1 *9\n2 *8\n3 *7\n4 *6\n5 *5\n",
        "1 *1\n2 *2\n3 *3\n4 *4\n5 *2\n",
        "1 *1\n2 *5\n3 *6\n4 *3\n5 *8\n",
        "1 *5\n2 *3\n3 *5\n4 *7\n",
        "1 *1\n1 *2\n1 *3\n1 *1\n1 *2\n1 *3\n",
        "1 *-3\n1 *-1\n0 *2\n1 *2\n1 *-1\n",
        "1 *2\n1 *2\n1 *3\n1 *3\n1 *4\nx\n1 *1\n",
        "1 *9\n2 *8\n3 *7\n4 *8\n",
        "1 *5\n1 *3\n1 *1\n1 *2\n1 *4\n",
        "1 *1\n1 *3\n1 *5\n1 *4\n1 *3\n",
        "1 *3\n1 *0\n1 *3\n1 *1\n",
        "1 *2\n2 *2\n1 *0\n1 *-1\n1 *-4\n1 *2\n",
    };
    for (const std::string& bytes : inputs) {
        const reference::Outcome expected = reference::tally_bytes(bytes);
        std::vector<std::vector<std::uint64_t>> cut_sets = {{}};
        std::vector<std::uint64_t> line_starts = {0};
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n') line_starts.push_back(i + 1);
        }
        for (std::uint64_t a : line_starts) {
            cut_sets.push_back({a});
            for (std::uint64_t b : line_starts) {
                if (a < b) cut_sets.push_back({a, b});
            }
        }
        for (const std::vector<std::uint64_t>& cuts : cut_sets) {
            for (int threads : {0, 2}) {
                for (bool plain_only : {false, true}) {
                    testing_support::ReadingWay way{
                        .plain_only = plain_only, .cuts = cuts, .no_room = threads == 2, .threads = threads};
                    std::string diff =
                        testing_support::differences(expected, testing_support::run_record_path(bytes, way).outcome);
                    ASSERT_EQ(diff, "") << testing_support::describe(way) << "\n" << testing::PrintToString(bytes);
                }
            }
        }
    }
}

// A large ledger sorted by number, rising and falling, each going back
// once near its end, and the same records shuffled: in one pass and in
// segments alike.
TEST(Segments, LargeLedgersRisingGoingBackAndShuffled) {
    std::vector<std::string> runs;
    for (int person = 1; person <= 20000; ++person) {
        std::string run;
        for (int k = 0; k < 1 + person % 3; ++k)
            run += std::to_string(person % 7 - 3) + " *" + std::to_string(person) + "\n";
        runs.push_back(run);
    }
    std::string rising;
    for (const std::string& run : runs) rising += run;
    std::string going_back = rising + "5 *19000\n5 *20001\n";
    std::string falling;
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) falling += *run;
    std::string falling_back = falling + "5 *0\n5 *-3\n5 *1000\n";
    std::vector<std::string> shuffled = runs;
    std::uint64_t state = 12345;
    for (std::size_t i = shuffled.size() - 1; i > 0; --i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        std::swap(shuffled[i], shuffled[(state >> 33) % (i + 1)]);
    }
    std::string shuffled_bytes;
    for (const std::string& run : shuffled) shuffled_bytes += run;
    for (const std::string* bytes : {&rising, &going_back, &falling, &falling_back, &shuffled_bytes}) {
        const reference::Outcome expected = reference::tally_bytes(*bytes);
        for (int segments : {1, 2, 7}) {
            testing_support::ReadingWay way{.cuts = even_cuts(bytes->size(), segments), .threads = 2};
            EXPECT_EQ(testing_support::differences(expected, testing_support::run_record_path(*bytes, way).outcome), "")
                << testing_support::describe(way) << ", " << expected.split_people << " split";
        }
    }
}

// More split numbers than the segments read side by side can sight, none of
// them coming back within the first segment, which is read alone first:
// the first is found in one pass from the start.
TEST(Segments, SplitPersonsBeyondWhatTheSegmentsCanSight) {
    constexpr int kNumbers = 70000;
    std::string once;
    std::string again;
    for (int i = 0; i < kNumbers; ++i) {
        once += "1 *" + std::to_string(1 + (i * 7919) % kNumbers) + "\n";
        again += "2 *" + std::to_string(1 + (i * 4801) % kNumbers) + "\n";
    }
    const std::string bytes = once + again;
    const reference::Outcome expected = reference::tally_bytes(bytes);
    ASSERT_EQ(expected.split_people, kNumbers);
    for (const std::vector<std::uint64_t>& cuts :
         {std::vector<std::uint64_t>{once.size()}, even_cuts(bytes.size(), 5)}) {
        testing_support::ReadingWay way{.cuts = cuts, .threads = 2};
        EXPECT_EQ(testing_support::differences(expected, testing_support::run_record_path(bytes, way).outcome), "")
            << testing_support::describe(way);
    }
}

// Split numbers that come back late, each had by two runs (the segments
// are then read from the last back, only as far as needed) or by more: the
// last line coming back to an early one, two numbers coming back, the first
// late, and a number with three runs, the last of them on the last line.
TEST(Segments, SplitPersonsComingBackLate) {
    std::vector<std::string> lines(900);
    for (int i = 0; i < 900; ++i)
        lines[static_cast<std::size_t>(i)] = "1 *" + std::to_string(1000 + (i * 7919) % 900) + "\n";
    auto with = [&](std::initializer_list<std::pair<int, int>> copies) {
        // Each pair: the line whose record is written again, and after which.
        std::vector<std::string> out = lines;
        for (auto [from, after] : copies) {
            std::string copy = lines[static_cast<std::size_t>(from)];
            copy[0] = '2';
            out.insert(out.begin() + after + 1, copy);
        }
        std::string bytes;
        for (const std::string& line : out) bytes += line;
        return bytes;
    };
    const std::string inputs[] = {
        with({{100, 899}}),
        with({{5, 899}}),
        with({{100, 899}, {300, 850}}),
        with({{100, 899}, {100, 400}}),
        with({{100, 899}, {700, 899}, {100, 20}}),
        with({{880, 899}, {890, 895}}),
    };
    for (const std::string& bytes : inputs) {
        const reference::Outcome expected = reference::tally_bytes(bytes);
        ASSERT_GT(expected.split_people, 0);
        for (int segments : {2, 5, 9}) {
            for (int threads : {2, 3}) {
                testing_support::ReadingWay way{.cuts = even_cuts(bytes.size(), segments), .threads = threads};
                EXPECT_EQ(testing_support::differences(expected, testing_support::run_record_path(bytes, way).outcome),
                          "")
                    << testing_support::describe(way);
            }
            testing_support::ReadingWay way{.cuts = even_cuts(bytes.size(), segments), .one_thread = true};
            EXPECT_EQ(testing_support::differences(expected, testing_support::run_record_path(bytes, way).outcome), "")
                << testing_support::describe(way);
        }
    }
}

// Person numbers spread over all of 32 bits, each in a page of its own, some
// of them coming back: the same as one pass, in one pass and in segments.
TEST(Segments, SplitPersonsSpreadOverAllOf32Bits) {
    std::string bytes;
    std::uint32_t person = 0;
    for (int i = 0; i < 3000; ++i) {
        person += 2654435761U;  // a step that visits the range evenly
        std::uint32_t written = i % 7 == 6 ? person - 5 * 2654435761U : person;
        bytes += "1 *" + std::to_string(static_cast<std::int32_t>(written)) + "\n";
    }
    const reference::Outcome expected = reference::tally_bytes(bytes);
    ASSERT_GT(expected.split_people, 400);
    for (int segments : {1, 2, 7}) {
        testing_support::ReadingWay way{.cuts = even_cuts(bytes.size(), segments), .threads = 2};
        EXPECT_EQ(testing_support::differences(expected, testing_support::run_record_path(bytes, way).outcome), "")
            << testing_support::describe(way);
    }
}

}  // namespace

namespace {

// Split numbers found as one pass finds them where their marks share the
// set's blocks of numbers or lie at the blocks' edges (0, 511 and 512, the
// ends of 32 bits), and where the first comes back only after many full
// batches of closed runs, some of them closed by lines of another form (a
// CR inside a number): in one pass, on both paths, and in segments.
TEST(Segments, SplitPersonsInSharedBlocksAndAtTheirEdges) {
    std::string bytes;
    for (int i = 0; i < 3000; ++i) {
        std::string person = std::to_string(100000 + 7 * i);
        bytes += (i % 97 == 0 ? "3\r0 *" : "1 *") + person + "\n";
    }
    const std::int64_t edges[] = {0, 511, 512, 1023, 1024, -1, -512, -513, 2147483647, -2147483647 - 1};
    for (int round = 0; round < 2; ++round) {
        for (std::int64_t person : edges) bytes += "2 *" + std::to_string(person) + "\n2 *77777\n";
        // Every number of one block, and a few of the next, twice over.
        for (int person = 1536; person < 2100; ++person) bytes += "3 *" + std::to_string(person) + "\n";
    }
    const reference::Outcome expected = reference::tally_bytes(bytes);
    ASSERT_GT(expected.split_people, 500);
    const testing_support::ReadingWay ways[] = {
        {},
        {.plain_only = true},
        {.cuts = even_cuts(bytes.size(), 2), .threads = 2},
        {.cuts = even_cuts(bytes.size(), 7), .threads = 2},
        {.cuts = even_cuts(bytes.size(), 7), .one_thread = true},
    };
    for (const testing_support::ReadingWay& way : ways) {
        EXPECT_EQ(testing_support::differences(expected, testing_support::run_record_path(bytes, way).outcome), "")
            << testing_support::describe(way);
    }
}

}  // namespace

// By person, one number's records in every segment, at every pair of cuts
// of a small file, with person 0 and zero runs among them, with two threads
// and one per segment, and where sums come into doubt (the file is read
// again in one pass): the reference model's tally by person.
TEST(Segments, ByPersonAtEveryCut) {
    const std::string bytes =
        "5 *7\n1 *3\n-5 *7\n0 *0\n2 *7\n-2 *7\n4 *0\n-4 *9\n7 *-2\n-1 *3\n1 *7\n-1 *7\n-7 *-2\n3 *0\n";
    for (bool doubt : {false, true}) {
        const reference::Outcome expected = reference::tally_bytes(bytes, true);
        for (std::uint64_t first = 0; first <= bytes.size(); ++first) {
            for (std::uint64_t second = first; second <= bytes.size(); second += 3) {
                testing_support::ReadingWay way{.cuts = {first, second},
                                                .threads = first % 2 == 0 ? 0 : 2,
                                                .sums_fit_below_records = doubt ? 6 : 0,
                                                .by_person = true};
                std::string diff =
                    testing_support::differences(expected, testing_support::run_record_path(bytes, way).outcome);
                ASSERT_EQ(diff, "") << testing_support::describe(way);
            }
        }
    }
}

// The file read again by person after segments in doubt is read from its
// start, wherever the reads before left the file's position (positioned
// reads move it on some systems): here, at its end.
TEST(Segments, ByPersonReadAgainFromTheStartWhereverThePositionStands) {
    const std::string bytes = "5 *7\n1 *3\n-5 *7\n2 *7\n-2 *7\n4 *0\n-4 *9\n-1 *3\n";
    testing_support::InputFile input(bytes);
    testing_support::ReadingWay way{.cuts = {10, 20}, .sums_fit_below_records = 2, .by_person = true};
    const tally::ReadPlan plan = testing_support::plan_for(input.file(), way);
    char rest[256];
    while (platform::read_some(input.file(), rest, sizeof rest) > 0) {
    }
    testing_support::MemorySink zero_list;
    reference::Outcome actual = testing_support::run_record_path(input.file(), zero_list.file(), plan, true).outcome;
    actual.zero_list = zero_list.bytes();
    EXPECT_EQ(testing_support::differences(reference::tally_bytes(bytes, true), actual), "");
}
