// A self-updating line on a terminal while a long input is read: how much
// has been read, in percent and in megabytes, and how fast. It shows once the
// run has gone on for about a second and is redrawn a few times a second.
// The reader tells it the bytes read after each block it reads, never per
// line, so that it costs the record path nothing it could measure.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "text/console.h"

namespace text {

inline constexpr std::uint64_t kProgressDelayMs = 1000;
inline constexpr std::uint64_t kProgressIntervalMs = 200;

struct ProgressLine {
    Console console;
    std::uint64_t total_bytes = 0;
    std::uint64_t started_ms = 0;
    std::uint64_t drawn_ms = 0;
    std::size_t drawn_columns = 0;  // the line's width on the screen; 0 while none is shown
};

// What every reader of one input has read, for a progress line that one of
// them at a time draws.
struct ReadProgress {
    ProgressLine* line = nullptr;
    std::atomic<std::uint64_t> bytes_read{0};
    std::atomic<bool> drawing{false};
};

void start_progress(ProgressLine& line, const Console& console, std::uint64_t total_bytes, std::uint64_t now_ms);

// Draws the line anew, if it is due at `now_ms`.
void update_progress(ProgressLine& line, std::uint64_t bytes_read, std::uint64_t now_ms);

// update_progress() at the clock's present time.
void poll_progress(ProgressLine& line, std::uint64_t bytes_read);

// Adds a block's bytes to what every reader has read; a reader that finds
// nobody drawing the line draws it (it is written to one console).
void add_bytes_read(ReadProgress& progress, std::uint64_t bytes);

// Takes the line off the screen, if it is shown.
void clear_progress(ProgressLine& line);

}  // namespace text
