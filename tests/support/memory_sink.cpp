/*
 * Catches what is written to a pipe in a string, which a thread of its own fills while the caller
 * writes. That thread stops only at the end of the pipe's data, which comes once the write end is
 * closed, and joining it is what makes the string ready to read. So the close comes first, then
 * the join, then the read.
 */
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

PipeEnds open_pipe() {
#ifdef _WIN32
    HANDLE ends[2];
    if (!CreatePipe(&ends[0], &ends[1], nullptr, 0)) throw std::runtime_error("CreatePipe failed");
    return {{reinterpret_cast<std::intptr_t>(ends[0])}, {reinterpret_cast<std::intptr_t>(ends[1])}};
#else
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    return {{ends[0]}, {ends[1]}};
#endif
}

MemorySink::MemorySink() {
    PipeEnds ends = open_pipe();
    platform::File read_end = ends.read_end;
    write_end_ = ends.write_end;
    // The thread outlives the constructor, so read_end is captured by copy.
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
    // Later calls, such as the destructor's after written(), skip the close and the join, neither
    // of which can be done twice.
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
