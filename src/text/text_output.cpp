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

// Writes `value` in decimal at the end of `digits`; returns how many bytes.
std::size_t put_number(char (&digits)[24], std::int64_t value) {
    char* p = digits + sizeof digits;
    // Work on the magnitude as unsigned so that the most negative value works too.
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) *--p = '-';
    return static_cast<std::size_t>(digits + sizeof digits - p);
}

bool is_wide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// One character of a text for a console: its bytes and its columns.
struct Character {
    std::size_t size;
    int columns;
};

// The character at `at` (before `end`): in the UTF-8 forms a code point, two
// columns when it is East Asian wide; in Shift_JIS a double-byte character
// (two columns) or a single byte (one, the half-width kana too).
Character character_at(const char* at, const char* end, Form form) {
    auto lead = static_cast<unsigned char>(*at);
    auto left = static_cast<std::size_t>(end - at);
    if (form == Form::shift_jis) {
        bool double_byte = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
        return double_byte && left >= 2 ? Character{2, 2} : Character{1, 1};
    }
    std::size_t size = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (size > left) return {1, 1};
    char32_t c = size == 1 ? lead : lead & (0x3FU >> (size - 1));
    for (std::size_t k = 1; k < size; ++k) c = c << 6 | (static_cast<unsigned char>(at[k]) & 0x3FU);
    return {size, is_wide(c) ? 2 : 1};
}

// The column after `size` bytes written from `column` on.
int column_after(int column, const char* bytes, std::size_t size, Form form) {
    const char* end = bytes + size;
    while (bytes < end) {
        if (*bytes == '\n') {
            column = 0;
            ++bytes;
            continue;
        }
        Character c = character_at(bytes, end, form);
        column += c.columns;
        bytes += c.size;
    }
    return column;
}

// An argument's text in the output's form.
const char* native_text(const TextOutput& out, const FormatArg& arg, char* buffer, std::size_t size) {
    if (out.form == Form::shift_jis) return arg.text;
    return platform::native_as_utf8(platform::FileName{arg.text, arg.wide}, buffer, size);
}

// Writes `text` from `column` on, going on to further lines where it would
// pass kMessageColumns; returns the column after it.
int put_wrapped(TextOutput& out, const char* text, int column) {
    constexpr int kIndent = 4;
    const char* end = text + std::strlen(text);
    for (const char* at = text; at < end;) {
        Character c = character_at(at, end, out.form);
        if (column + c.columns > kMessageColumns && column > kIndent) {
            write_text(out, "\n    ", 1 + kIndent);
            column = kIndent;
        }
        write_text(out, at, c.size);
        column += c.columns;
        at += c.size;
    }
    return column;
}

}  // namespace

int columns_of(const char* text, std::size_t size, Form form) { return column_after(0, text, size, form); }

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

void write_format(TextOutput& out, const char* format, const FormatArg* args, std::size_t count) {
    const FormatArg* arg = args;
    const FormatArg* const args_end = args + count;
    const char* literal = format;
    const char* p = format;
    int column = 0;  // where the line being written stands, for %p
    auto put = [&](const char* bytes, std::size_t size) {
        write_text(out, bytes, size);
        column = column_after(column, bytes, size, out.form);
    };
    // Long enough for any name a person reads on a screen.
    char utf8[4096];
    while (*p != '\0') {
        if (*p != '%') {
            ++p;
            continue;
        }
        put(literal, static_cast<std::size_t>(p - literal));
        const char* conversion = p + 1;
        if (*conversion == 'l') ++conversion;
        const bool known = *conversion == 'd' || *conversion == 's' || (*conversion == 'p' && conversion == p + 1);
        if (arg != args_end && known) {
            if (*conversion == 'd') {
                char digits[24];
                std::size_t size = put_number(digits, arg->number);
                put(digits + sizeof digits - size, size);
            } else if (*conversion == 's') {
                const char* text = native_text(out, *arg, utf8, sizeof utf8);
                put(text, std::strlen(text));
            } else {
                column = put_wrapped(out, native_text(out, *arg, utf8, sizeof utf8), column);
            }
            ++arg;
            p = conversion + 1;
        } else {
            // Not a conversion this writer knows: the bytes go out as they stand.
            put("%", 1);
            ++p;
        }
        literal = p;
    }
    put(literal, static_cast<std::size_t>(p - literal));
}

bool flush_output(TextOutput& out) {
    if (out.used > 0) hand_over(out, out.buffer, out.used);
    // Emptied even after a failure, so those bytes are dropped, not retried.
    out.used = 0;
    return !out.to->failed;
}

}  // namespace text
