// libFuzzer target: arbitrary bytes through the program's reader, scanner and
// tally, on the fast path and on the plain path, in one pass and in 2, 3 and
// 7 segments, each held against the plain reference model. Any difference,
// or any sanitizer report, is a finding. The cuts are read from the input's
// last bytes, so that the fuzzer chooses them along with the bytes; so is,
// for each cut, a second run with the count of records from which sums may
// leave 64 bits lowered into the input's, so that it is read again in one
// pass from the segment where that record falls. The
// segments are read on this thread, one after another, with no room to
// hold zero-list lines back: starting threads and setting that room aside
// would take most of the time, and inputs this small never fill a segment's
// own buffer (the unit and end-to-end tests, also under ThreadSanitizer,
// read segments on threads of their own and hold lines back).
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "reference/reference_tally.h"
#include "support/record_path.h"

namespace {

int memory_file(const char* name) {
    int fd = memfd_create(name, 0);
    if (fd < 0) std::abort();
    return fd;
}

void replace_contents(int fd, const std::string& bytes) {
    if (ftruncate(fd, 0) != 0) std::abort();
    if (!bytes.empty() && pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
        std::abort();
    }
    if (lseek(fd, 0, SEEK_SET) != 0) std::abort();
}

std::string contents(int fd) {
    std::string bytes;
    char buffer[4096];
    ssize_t n = 0;
    off_t at = 0;
    while ((n = pread(fd, buffer, sizeof buffer, at)) > 0) {
        bytes.append(buffer, static_cast<std::size_t>(n));
        at += n;
    }
    return bytes;
}

// `count` cut points between 0 and the input's size, from two bytes each
// counted back from the end of the input.
std::vector<std::uint64_t> cuts_from(const std::string& bytes, int count) {
    std::vector<std::uint64_t> cuts;
    std::size_t size = bytes.size();
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        std::uint64_t chosen = 0;
        if (size > 0) {
            auto byte = [&](std::size_t back) { return static_cast<unsigned char>(bytes[size - 1 - back % size]); };
            chosen = static_cast<std::uint64_t>(byte(2 * i) << 8 | byte(2 * i + 1));
        }
        cuts.push_back(chosen % (size + 1));
    }
    std::sort(cuts.begin(), cuts.end());
    return cuts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const int input_fd = memory_file("input");
    static const int zero_list_fd = memory_file("zero-list");
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // By person when the last byte is odd.
    const bool by_person = size > 0 && data[size - 1] % 2 == 1;
    const reference::Outcome expected = reference::tally_bytes(bytes, by_person);
    // 1 to 64, from the byte before the last.
    const std::int64_t doubt_from = size < 2 ? 1 : 1 + data[size - 2] % 64;
    for (int segments : {1, 2, 3, 7}) {
        for (auto [plain_only, sums_fit_below_records] :
             {std::pair{false, std::int64_t{0}}, {true, std::int64_t{0}}, {false, doubt_from}, {true, doubt_from}}) {
            if (segments == 1 && sums_fit_below_records != 0) continue;
            testing_support::ReadingWay way{.plain_only = plain_only,
                                            .cuts = cuts_from(bytes, segments - 1),
                                            .one_thread = true,
                                            .no_room = true,
                                            .sums_fit_below_records = sums_fit_below_records,
                                            .by_person = by_person};
            replace_contents(input_fd, bytes);
            replace_contents(zero_list_fd, "");
            const platform::File input{input_fd};
            const tally::ReadPlan plan = testing_support::plan_for(input, way);
            reference::Outcome actual =
                testing_support::run_record_path(input, platform::File{zero_list_fd}, plan, by_person).outcome;
            actual.zero_list = contents(zero_list_fd);
            std::string diff = testing_support::differences(expected, actual);
            if (!diff.empty()) {
                (void)std::fprintf(stderr, "%s differs from the reference:\n%s", testing_support::describe(way).c_str(),
                                   diff.c_str());
                std::abort();
            }
        }
    }
    return 0;
}
