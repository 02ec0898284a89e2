// Where a regular file is cut into segments, whole lines each, that threads
// read side by side: the plan of a run's reading. Pure but for its reads,
// which go through a hook that tests count.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/platform.h"
#include "text/text_input.h"

namespace tally {

// Files from this size on are cut into segments.
inline constexpr std::uint64_t kSegmentedFrom = std::uint64_t{4} << 20;
// Below this many records no sum can leave 64 bits: amounts of at most 2^31
// each add up to less than 2^63. From there on a segment's sums, which
// start from zero, need not be those of one pass, and the file from that
// segment on is read again in one pass, which checks every sum as it goes.
inline constexpr std::int64_t kSumsFitBelowRecords = std::int64_t{1} << 32;
// A segment is at least this long ...
inline constexpr std::uint64_t kShortestSegment = std::uint64_t{1} << 20;
// ... and there are at most this many. Each thread that reads them has its
// own reading buffers and zero-list buffer, of at most kSegmentMemory bytes
// in all ...
inline constexpr int kMostSegments = 32;
inline constexpr std::size_t kSegmentMemory = std::size_t{200} * 1024;
// ... and what is left of kMemoryForSegments is shared out among the
// threads, for the segment each reads to hold back zero-list lines, so that
// memory stays under 8 MiB on any machine. (On a file of the common kind, a
// few lines in a hundred, a segment's lines fit, and the segments never wait
// for each other; only much larger zero lists make them take turns.)
inline constexpr std::size_t kMemoryForSegments = std::size_t{6} << 20;

// How the input is read: in `count` segments, segment i being the bytes
// from at[i] up to at[i + 1]; at[0] is 0 and at[count] is text::kToTheEnd.
// Every cut is the start of a line or the end of the file, and no cut comes
// before the one before it (a segment may be empty).
struct ReadPlan {
    int count = 1;
    std::uint64_t at[kMostSegments + 1] = {0, UINT64_MAX};
    bool plain_only = false;  // every line through the reader's plain path
    // The segments read one after another on the calling thread, in the
    // order and by the steps of a run whose threads could not be started:
    // what the fuzzer takes, to which starting threads is pure cost.
    bool one_thread = false;
    // The threads that read segments at once, the calling thread included;
    // 0: one per segment.
    int threads = 0;
    // The memory the segments may take (tests give less, so that segments
    // take turns on small inputs).
    std::size_t memory = kMemoryForSegments;
    text::BlockCallback blocks_read;  // told of every block read, when set
    // Tests lower it, so that small inputs are read again in one pass too.
    std::int64_t sums_fit_below_records = kSumsFitBelowRecords;
    // The input is a regular file read from its start, which can be read
    // again with positioned reads (segments always are).
    bool rereadable = false;
    // A read failed while the cuts were looked for (the plan is then one
    // segment): the input is not read at all, and its tally ends there.
    bool read_failed = false;
    int read_error = 0;  // the system's code for it
};

// The search for one cut reads this far at most: a line longer than that,
// rare as it is, is taken for one with no line feed, and the cut lands
// where the next one does. A file of few line feeds is then not read whole
// before the tally begins, which may stop at its first line.
inline constexpr std::uint64_t kCutSearchReach = std::uint64_t{256} << 10;

// How the cut search reads: platform::read_at, or what a test counts the
// reads with.
using ReadAt = std::ptrdiff_t (*)(platform::File file, void* buffer, std::size_t size, std::uint64_t offset);

// Cuts the input at `wanted` (count - 1 offsets, count at most
// kMostSegments), each moved on to the start of the next line (and none
// before the end of the first line); a cut past the end of the file is
// moved back to it. The search for each cut reads no further than where the
// next one is wanted, nor more than kCutSearchReach bytes, in 64 KiB pieces:
// a stretch with no line feed joins the cut to the next one (the segment
// between is empty; the last one lands at the end of the file), and no byte
// is read twice, whatever the file's lines. A failed read leaves no plan to
// read by: the one returned then says so.
ReadPlan cut_at(platform::File input, const std::uint64_t* wanted, int count, ReadAt read_at = platform::read_at);

// How this machine cuts the input: one segment unless it is a regular file
// of kSegmentedFrom bytes or more and more than one core is available.
ReadPlan plan_reading(platform::File input);

// `task` as the plan reads: on the plain path or not, and with progress.
inline text::ReadingTask as_planned(const ReadPlan& plan, text::ReadingTask task) {
    task.plain_only = plan.plain_only;
    task.blocks_read = plan.blocks_read;
    return task;
}

// What a reader of the plan reads from `begin` up to `end`.
inline text::ReadingTask reading_task(const ReadPlan& plan, std::uint64_t begin, std::uint64_t end,
                                      const std::atomic<bool>* stop = nullptr) {
    text::ReadingTask task = as_planned(plan, text::segment_of_file(begin, end));
    task.stop = stop;
    return task;
}

}  // namespace tally
