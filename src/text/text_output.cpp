/*
 * Collects text in a fixed buffer and passes it to a file or console, writing line feeds as the
 * chosen form needs. write_format() splits a format into literals and values, which reach
 * put_raw() through write_text() or, for numbers, directly. Full buffers leave through
 * flush_output() and hand_over(); nothing flushes at the end of a writer's life, so its user must.
 * The first failure stays in the OutputFile, and later writes are skipped.
 */
#include "text/text_output.h"

#include <cstring>

namespace text {
namespace {

void hand_over(TextOutput& out, const char* bytes, std::size_t size) {
    if (out.form == Form::utf16_console) {
        if (!out.to->failed) note_write(*out.to, platform::write_console(out.to->file, bytes, size));
        return;
    }
    write_out(*out.to, bytes, size);
}

void put_raw(TextOutput& out, const char* bytes, std::size_t size) {
    // An exact fit stays buffered: 16380 bytes used plus 4 makes 16384, while 5 more would flush
    // first. The flush also keeps an oversized piece behind the bytes before it.
    if (out.used + size > kOutputBufferSize) {
        flush_output(out);
        if (size > kOutputBufferSize) {
            hand_over(out, bytes, size);
            return;
        }
    }
    std::memcpy(out.buffer + out.used, bytes, size);
    out.used += size;
}

void put_number(TextOutput& out, std::int64_t value) {
    // The longest value, the most negative one, takes 19 digits and a sign, 20 bytes.
    char digits[24];
    char* p = digits + sizeof digits;
    // Work on the magnitude as unsigned so that the most negative value works too.
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // Digits fill from the end backwards; testing after the step lets 0 give "0".
    do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) *--p = '-';
    put_raw(out, p, static_cast<std::size_t>(digits + sizeof digits - p));
}

void put_native_text(TextOutput& out, const FormatArg& arg) {
    if (out.form == Form::shift_jis) {
        write_text(out, arg.text, std::strlen(arg.text));
        return;
    }
    // Long enough for any name a person reads on a screen.
    char utf8[4096];
    // The result may be the name itself rather than `utf8`, so only the returned pointer is used.
    const char* text = platform::native_as_utf8(platform::FileName{arg.text, arg.wide}, utf8, sizeof utf8);
    write_text(out, text, std::strlen(text));
}

}  // namespace

bool write_out(OutputFile& out, const char* bytes, std::size_t size) {
    if (!out.failed) note_write(out, platform::write_all(out.file, bytes, size));
    return !out.failed;
}

void note_write(OutputFile& out, bool written) {
    if (written || out.failed) return;
    out.failed = true;
    // Read at once, before another system call can replace the code.
    out.error = platform::last_error();
}

void start_output(TextOutput& out, platform::File file, Form form) {
    out.own = OutputFile{file};
    // Points into `out` itself, so a copied TextOutput would still report to the original's
    // record.
    out.to = &out.own;
    out.form = form;
    out.used = 0;
}

void start_output(TextOutput& out, OutputFile& record) {
    // The record is not reset: a failure already in it stops this writer too. It must outlive the
    // writer.
    out.to = &record;
    out.form = Form::shift_jis;
    out.used = 0;
}

void write_text(TextOutput& out, const char* bytes, std::size_t size) {
    const char* end = bytes + size;
    while (bytes < end) {
        // No Shift_JIS or UTF-8 multi-byte character contains the LF byte, so a plain byte search
        // cannot split one.
        const char* lf = static_cast<const char*>(std::memchr(bytes, '\n', static_cast<std::size_t>(end - bytes)));
        if (lf == nullptr) {
            put_raw(out, bytes, static_cast<std::size_t>(end - bytes));
            return;
        }
        put_raw(out, bytes, static_cast<std::size_t>(lf - bytes));
        if (out.form == Form::utf8) {
            put_raw(out, "\n", 1);
        } else {
            put_raw(out, "\r\n", 2);
        }
        bytes = lf + 1;
    }
}

void write_format(TextOutput& out, const char* format, std::initializer_list<FormatArg> args) {
    const FormatArg* arg = args.begin();
    const char* literal = format;
    const char* p = format;
    while (*p != '\0') {
        if (*p != '%') {
            ++p;
            continue;
        }
        write_text(out, literal, static_cast<std::size_t>(p - literal));
        const char* conversion = p + 1;
        if (*conversion == 'l') ++conversion;
        // Once the arguments run out, "%d" is written literally. "%%" is no escape: both signs go
        // out.
        if (arg != args.end() && (*conversion == 'd' || *conversion == 's')) {
            if (*conversion == 'd') {
                put_number(out, arg->number);
            } else {
                put_native_text(out, *arg);
            }
            ++arg;
            p = conversion + 1;
        } else {
            // Not a conversion this writer knows: the bytes go out as they stand.
            write_text(out, "%", 1);
            ++p;
        }
        literal = p;
    }
    write_text(out, literal, static_cast<std::size_t>(p - literal));
}

bool flush_output(TextOutput& out) {
    if (out.used > 0) hand_over(out, out.buffer, out.used);
    // Emptied even after a failure, so those bytes are dropped, not retried.
    out.used = 0;
    return !out.to->failed;
}

}  // namespace text
