// Text written the way the program's files and console expect it: every line
// feed goes out as CR LF, every other byte exactly as given. Output is
// buffered; a failed write is remembered and reported by flush_output().
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "platform/platform.h"

namespace text {

inline constexpr std::size_t kOutputBufferSize = std::size_t{16} * 1024;

struct TextOutput {
    platform::File file;
    std::size_t used = 0;
    bool failed = false;
    char buffer[kOutputBufferSize];
};

// One value for a format: a string for %s, a number for %d and %ld.
struct FormatArg {
    // Implicit, so that a call reads write_format(out, format, {name, line}).
    // cppcheck-suppress noExplicitConstructor
    FormatArg(const char* s) : text(s) {}  // NOLINT(google-explicit-constructor)
    // cppcheck-suppress noExplicitConstructor
    FormatArg(std::int64_t n) : number(n) {}  // NOLINT(google-explicit-constructor)
    // cppcheck-suppress noExplicitConstructor
    FormatArg(std::int32_t n) : number(n) {}  // NOLINT(google-explicit-constructor)

    const char* text = "";
    std::int64_t number = 0;
};

void start_output(TextOutput& out, platform::File file);

void write_text(TextOutput& out, const char* bytes, std::size_t size);

// Writes `format` byte by byte, with %s, %d and %ld taking the next of
// `args` in turn.
void write_format(TextOutput& out, const char* format, std::initializer_list<FormatArg> args);

// Hands the buffered bytes to the file. False if this or any earlier write
// to the file failed.
bool flush_output(TextOutput& out);

}  // namespace text
