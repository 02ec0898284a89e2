// A reader of the input for one task: the whole file from where it stands,
// or a stretch of it read with positioned reads through a handle of its own,
// so that threads reading side by side need not wait for each other's
// reads. The handle is opened with the reader and closed with it.
#pragma once

#include "platform/platform.h"
#include "text/text_input.h"

namespace tally {

class InputReader {
public:
    InputReader(platform::File input, const text::ReadingTask& task)
        : input_(input), own_(task.segment), file_(own_ ? platform::open_reader_of(input) : input) {
        text.start(file_, task);
    }
    ~InputReader() {
        if (own_) platform::close_reader_of(file_, input_);
    }
    InputReader(const InputReader&) = delete;
    InputReader& operator=(const InputReader&) = delete;

    text::TextInput text;

private:
    platform::File input_;
    bool own_;  // a stretch, read through a handle of its own
    platform::File file_;
};

}  // namespace tally
