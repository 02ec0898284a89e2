// Output caught in memory instead of a file on disk: the writer's and the
// tally's tests write through the program's own calls and read back every
// byte exactly as it went out.
#pragma once

#include <functional>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "text/text_output.h"

namespace testing_support {

// A pipe that no program the test starts inherits.
struct PipeEnds {
    platform::File read_end;
    platform::File write_end;
};
PipeEnds open_pipe();

// A platform::File that keeps what is written to it: the write end of a
// pipe, drained by a thread of its own so that no write ever waits for long.
class MemorySink {
public:
    MemorySink();
    ~MemorySink();
    MemorySink(const MemorySink&) = delete;
    MemorySink& operator=(const MemorySink&) = delete;

    platform::File file() const { return write_end_; }

    // Closes the write end, waits for the last byte and returns them all.
    const std::string& bytes();

private:
    platform::File write_end_;
    bool closed_ = false;
    std::string bytes_;
    std::thread drain_;
};

// What `write` writes through a TextOutput (in the form the files get),
// flushed. A failed write throws, and so fails the test.
std::string written(const std::function<void(text::TextOutput&)>& write);

}  // namespace testing_support
