// Text written the way the program's files and console expect it: every line
// feed goes out as CR LF, every other byte exactly as given. Output is
// buffered; a failed write is remembered in the file's OutputFile and
// reported by flush_output().
//
// A person's terminal is the one exception (see text/console.h): there the
// text is UTF-8, with the line ends that terminal expects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "platform/platform.h"

namespace text {

inline constexpr std::size_t kOutputBufferSize = std::size_t{16} * 1024;

// How the text reaches its reader.
enum class Form {
    shift_jis,      // the bytes as given, LF written as CR LF: files, pipes, and any other reader
    utf8,           // UTF-8 text, LF left as it is: a POSIX terminal (which moves to a new line), JSON
    utf8_crlf,      // UTF-8 text, LF written as CR LF: a Windows file or pipe where UTF-8 is the ANSI code page
    utf16_console,  // UTF-8 text handed to a Windows console as UTF-16, LF written as CR LF
};

// An output file and the first failure of a write to it. Every writer of one
// file (the text writer, the zero list and each segment's share of it)
// reports into the same record, so that closing the file sees them all.
struct OutputFile {
    platform::File file;
    bool failed = false;
    int error = 0;  // the system's code for the first failure
};

// Writes `size` bytes, unless a write to the file has failed before. False
// when this or an earlier write failed.
bool write_out(OutputFile& out, const char* bytes, std::size_t size);

// Takes note of a write done some other way (a console's): a failure is kept
// if it is the first.
void note_write(OutputFile& out, bool written);

struct TextOutput {
    OutputFile own;         // the record of a writer that has none of its caller's
    OutputFile* to = &own;  // where writes go, and their failures are kept
    Form form = Form::shift_jis;
    std::size_t used = 0;
    char buffer[kOutputBufferSize];
};

// One value for a format: a string for %s, a number for %d and %ld.
struct FormatArg {
    // Implicit, so that a call reads write_format(out, format, {name, line}).
    // cppcheck-suppress noExplicitConstructor
    FormatArg(const char* s) : text(s) {}  // NOLINT(google-explicit-constructor)
    // cppcheck-suppress noExplicitConstructor
    // NOLINTNEXTLINE(google-explicit-constructor)
    FormatArg(const platform::FileName& name) : text(name.bytes), wide(name.wide) {}
    // cppcheck-suppress noExplicitConstructor
    FormatArg(std::int64_t n) : number(n) {}  // NOLINT(google-explicit-constructor)
    // cppcheck-suppress noExplicitConstructor
    FormatArg(std::int32_t n) : number(n) {}  // NOLINT(google-explicit-constructor)

    const char* text = "";
    const wchar_t* wide = nullptr;  // a name's other spelling, shown to a person
    std::int64_t number = 0;
};

void start_output(TextOutput& out, platform::File file, Form form = Form::shift_jis);

// A writer into a file whose failures are kept in the caller's `record`.
void start_output(TextOutput& out, OutputFile& record);

void write_text(TextOutput& out, const char* bytes, std::size_t size);

// The widest line a message for a person may take, in console columns (East
// Asian wide characters take two): one less than a console's 80, whose last
// column would move the cursor to the next line.
inline constexpr int kMessageColumns = 79;

// The columns that a line of text in `form` takes on a console.
int columns_of(const char* text, std::size_t size, Form form);

// Writes `format` byte by byte, with %s, %p, %d and %ld taking the next of
// `args` in turn. A %s or %p text is in the platform's own characters (a
// name from the command line, a system message); in the UTF-8 forms it is
// written as UTF-8. A %p text that would pass kMessageColumns goes on to
// further lines, indented by four spaces.
void write_format(TextOutput& out, const char* format, const FormatArg* args, std::size_t count);
inline void write_format(TextOutput& out, const char* format, std::initializer_list<FormatArg> args) {
    write_format(out, format, args.begin(), args.size());
}

// Hands the buffered bytes to the file. False if this or any earlier write
// to the file failed.
bool flush_output(TextOutput& out);

}  // namespace text
