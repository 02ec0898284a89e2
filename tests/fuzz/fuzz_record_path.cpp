// libFuzzer target: arbitrary bytes through the program's reader, scanner and
// tally, on the fast path and on the plain path, each held against the plain
// reference model. Any difference, or any sanitizer report, is a finding.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "reference/program_outcome.h"
#include "reference/reference_tally.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const int input_fd = memory_file("input");
    static const int zero_list_fd = memory_file("zero-list");
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const reference::Outcome expected = reference::tally_bytes(bytes);
    for (bool plain_only : {false, true}) {
        replace_contents(input_fd, bytes);
        replace_contents(zero_list_fd, "");
        reference::Outcome actual =
            reference::run_program_record_path(platform::File{input_fd}, platform::File{zero_list_fd}, plain_only);
        actual.zero_list = contents(zero_list_fd);
        std::string diff = reference::differences(expected, actual);
        if (!diff.empty()) {
            (void)std::fprintf(stderr, "%s path differs from the reference:\n%s", plain_only ? "plain" : "fast",
                               diff.c_str());
            std::abort();
        }
    }
    return 0;
}
