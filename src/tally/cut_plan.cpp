#include "tally/cut_plan.h"

#include <cstring>

namespace tally {
namespace {

// The cut search reads a file of ordinary lines a little at a time, since
// the line feed is near; where it is not, it reads on in larger pieces.
constexpr std::size_t kFirstCutLook = 4096;
constexpr std::size_t kCutSearchPiece = std::size_t{64} << 10;

enum class LineStart {
    found,
    not_before_bound,  // none in the stretch searched
    read_failed,
};

// Looks for the first line that begins at `offset` (at least 1) or after it
// and before `bound`: the byte after a line feed, or the end of the file,
// into *start. Only the bytes from offset - 1 up to bound - 1 are read, so
// that searches up to each other's offsets read every byte once. A failed
// read leaves the system's code in *read_error: the cut could fall
// anywhere then, even inside a line.
LineStart line_start_from(platform::File input, std::uint64_t offset, std::uint64_t bound, ReadAt read_at,
                          std::uint64_t* start, int* read_error) {
    char window[kCutSearchPiece];
    std::size_t look = kFirstCutLook;
    for (std::uint64_t at = offset - 1; at + 1 < bound;) {
        std::uint64_t left = bound - 1 - at;
        std::size_t size = left < look ? static_cast<std::size_t>(left) : look;
        std::ptrdiff_t n = read_at(input, window, size, at);
        if (n < 0) {
            *read_error = platform::last_error();
            return LineStart::read_failed;
        }
        if (n == 0) {
            std::int64_t file_size = platform::regular_file_size(input);
            *start = file_size >= 0 && static_cast<std::uint64_t>(file_size) < at
                         ? static_cast<std::uint64_t>(file_size)
                         : at;
            return LineStart::found;
        }
        const void* line_feed = std::memchr(window, '\n', static_cast<std::size_t>(n));
        if (line_feed != nullptr) {
            *start = at + static_cast<std::uint64_t>(static_cast<const char*>(line_feed) - window) + 1;
            return LineStart::found;
        }
        at += static_cast<std::uint64_t>(n);
        look = kCutSearchPiece;
    }
    return LineStart::not_before_bound;
}

}  // namespace

ReadPlan cut_at(platform::File input, const std::uint64_t* wanted, int count, ReadAt read_at) {
    // Where each cut is looked for from: never at the very start (the first
    // segment is the one that starts the input, where a byte order mark is
    // looked for), nor before where the cut before it was wanted.
    std::uint64_t from[kMostSegments + 1] = {};
    for (int i = 1; i < count; ++i) {
        std::uint64_t previous = i == 1 ? 1 : from[i - 1];
        from[i] = wanted[i - 1] < previous ? previous : wanted[i - 1];
    }
    from[count] = text::kToTheEnd;
    ReadPlan plan;
    plan.count = count;
    plan.at[0] = 0;
    // Each cut's search stops where the next cut is looked for from (the
    // last one's at the end of the file), so that no byte is read twice,
    // and after kCutSearchReach bytes. A stretch with no line feed is part
    // of a line that began before it: its cut lands where the next one
    // does, which leaves segments empty, and the last one at the end of the
    // file. (Where the file's size is not known, there is no such bound,
    // and the last search goes on to the end of the file.)
    const std::int64_t size = platform::regular_file_size(input);
    int placed = 1;  // the first cut not placed yet
    for (int i = 1; i < count; ++i) {
        std::uint64_t bound = from[i + 1];
        if (size >= 0 && bound - from[i] > kCutSearchReach) bound = from[i] + kCutSearchReach;
        std::uint64_t at = 0;
        int read_error = 0;
        LineStart found = line_start_from(input, from[i], bound, read_at, &at, &read_error);
        if (found == LineStart::read_failed) {
            ReadPlan failed;
            failed.read_failed = true;
            failed.read_error = read_error;
            return failed;
        }
        if (found == LineStart::not_before_bound) continue;
        for (; placed <= i; ++placed) plan.at[placed] = at < plan.at[placed - 1] ? plan.at[placed - 1] : at;
    }
    for (; placed < count; ++placed) {
        auto end = static_cast<std::uint64_t>(size);
        plan.at[placed] = end < plan.at[placed - 1] ? plan.at[placed - 1] : end;
    }
    plan.at[count] = text::kToTheEnd;
    return plan;
}

ReadPlan plan_reading(platform::File input) {
    std::int64_t file_size = platform::regular_file_size(input);
    if (file_size < 0) return {};
    ReadPlan one_pass;
    one_pass.rereadable = true;
    auto size = static_cast<std::uint64_t>(file_size);
    if (size < kSegmentedFrom) return one_pass;
    int cores = platform::available_cores();
    if (cores < 2) return one_pass;
    // More segments than cores, so that a segment holds back the lines of a
    // smaller part of the file while the one before it is read.
    std::uint64_t count = size / kShortestSegment;
    if (count > kMostSegments) count = kMostSegments;
    std::uint64_t wanted[kMostSegments] = {};
    for (std::uint64_t i = 1; i < count; ++i) wanted[i - 1] = size / count * i;
    ReadPlan plan = cut_at(input, wanted, static_cast<int>(count));
    plan.threads = cores < plan.count ? cores : plan.count;
    plan.rereadable = !plan.read_failed;
    return plan;
}

}  // namespace tally
