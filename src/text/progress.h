// A self-updating line on a terminal while a long input is read: how much
// has been read, in percent and in megabytes, and how fast. It shows once the
// run has gone on for about a second and is redrawn a few times a second.
// The reader tells it the bytes read after each block it reads, never per
// line, so that it costs the record path nothing it could measure.
#pragma once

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

void start_progress(ProgressLine& line, const Console& console, std::uint64_t total_bytes, std::uint64_t now_ms);

// Draws the line anew, if it is due at `now_ms`.
void update_progress(ProgressLine& line, std::uint64_t bytes_read, std::uint64_t now_ms);

// update_progress() at the clock's present time.
void poll_progress(ProgressLine& line, std::uint64_t bytes_read);

// Takes the line off the screen, if it is shown.
void clear_progress(ProgressLine& line);

}  // namespace text
