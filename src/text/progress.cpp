#include "text/progress.h"

#include "text/messages.h"

namespace text {
namespace {

void write_spaces(TextOutput& out, std::size_t count) {
    static const char kSpaces[] = "                                ";
    while (count > 0) {
        std::size_t n = count < sizeof kSpaces - 1 ? count : sizeof kSpaces - 1;
        write_text(out, kSpaces, n);
        count -= n;
    }
}

}  // namespace

void start_progress(ProgressLine& line, const Console& console, std::uint64_t total_bytes, std::uint64_t now_ms) {
    line.console = console;
    line.total_bytes = total_bytes;
    line.started_ms = now_ms;
    line.drawn_ms = now_ms;
    line.drawn_columns = 0;
}

void update_progress(ProgressLine& line, std::uint64_t bytes_read, std::uint64_t now_ms) {
    std::uint64_t elapsed = now_ms - line.started_ms;
    if (elapsed < kProgressDelayMs) return;
    if (line.drawn_columns != 0 && now_ms - line.drawn_ms < kProgressIntervalMs) return;

    // A file that grew while it was read stops at 100 %.
    std::uint64_t percent = line.total_bytes == 0 ? 100 : bytes_read * 100 / line.total_bytes;
    if (percent > 100) percent = 100;
    std::uint64_t megabytes = bytes_read / 1000000;
    std::uint64_t megabytes_per_second = bytes_read / (elapsed * 1000);

    TextOutput out;
    const char* text = start_message(out, line.console, kProgress);
    write_text(out, "\r", 1);
    write_format(out, text,
                 {static_cast<std::int64_t>(percent), static_cast<std::int64_t>(megabytes),
                  static_cast<std::int64_t>(megabytes_per_second)});
    // A shorter line than the last one covers the rest of it with blanks.
    auto width = static_cast<std::size_t>(columns_of(out.buffer + 1, out.used - 1, out.form));
    if (width < line.drawn_columns) write_spaces(out, line.drawn_columns - width);
    flush_output(out);
    if (width > line.drawn_columns) line.drawn_columns = width;
    line.drawn_ms = now_ms;
}

void poll_progress(ProgressLine& line, std::uint64_t bytes_read) {
    update_progress(line, bytes_read, platform::monotonic_milliseconds());
}

void add_bytes_read(ReadProgress& progress, std::uint64_t bytes) {
    std::uint64_t all = progress.bytes_read.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    if (progress.drawing.exchange(true, std::memory_order_acquire)) return;
    poll_progress(*progress.line, all);
    progress.drawing.store(false, std::memory_order_release);
}

void clear_progress(ProgressLine& line) {
    if (line.drawn_columns == 0) return;
    TextOutput out;
    start_output(out, line.console.file, line.console.form);
    write_text(out, "\r", 1);
    write_spaces(out, line.drawn_columns);
    write_text(out, "\r", 1);
    flush_output(out);
    line.drawn_columns = 0;
}

}  // namespace text
