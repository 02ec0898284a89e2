#include "support/memory_sink.h"

#include <memory>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace testing_support {
namespace {

// The read end, then the write end; neither is passed on to a program the
// test starts.
void make_pipe(platform::File* read_end, platform::File* write_end) {
#ifdef _WIN32
    HANDLE ends[2];
    if (!CreatePipe(&ends[0], &ends[1], nullptr, 0)) throw std::runtime_error("CreatePipe failed");
    *read_end = {reinterpret_cast<std::intptr_t>(ends[0])};
    *write_end = {reinterpret_cast<std::intptr_t>(ends[1])};
#else
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    *read_end = {ends[0]};
    *write_end = {ends[1]};
#endif
}

}  // namespace

MemorySink::MemorySink() {
    platform::File read_end;
    make_pipe(&read_end, &write_end_);
    drain_ = std::thread([this, read_end] {
        char buffer[4096];
        std::ptrdiff_t n = 0;
        while ((n = platform::read_some(read_end, buffer, sizeof buffer)) > 0) {
            bytes_.append(buffer, static_cast<std::size_t>(n));
        }
        platform::close_file(read_end);
    });
}

MemorySink::~MemorySink() { bytes(); }

const std::string& MemorySink::bytes() {
    if (!closed_) {
        closed_ = true;
        platform::close_file(write_end_);
        drain_.join();
    }
    return bytes_;
}

std::string written(const std::function<void(text::TextOutput&)>& write) {
    MemorySink sink;
    auto out = std::make_unique<text::TextOutput>();  // large for the stack
    text::start_output(*out, sink.file());
    write(*out);
    if (!text::flush_output(*out)) throw std::runtime_error("the text could not be written");
    return sink.bytes();
}

}  // namespace testing_support
