#include "text/json.h"

#include <cstddef>
#include <cstdint>

namespace text {
namespace {

// The length of the well-formed UTF-8 sequence at p, or 0 when none starts
// there (a stray continuation byte, a sequence cut short, an overlong form,
// a surrogate, or a code point past U+10FFFF).
std::size_t utf8_sequence_length(const unsigned char* p) {
    unsigned char c = p[0];
    if (c < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0) low = 0xA0;   // overlong
        if (c == 0xED) high = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0) low = 0x90;   // overlong
        if (c == 0xF4) high = 0x8F;  // past U+10FFFF
    } else {
        return 0;
    }
    if (p[1] < low || p[1] > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (p[i] < 0x80 || p[i] > 0xBF) return 0;
    }
    return length;
}

}  // namespace

void write_json_string(TextOutput& out, const char* text) {
    static constexpr char kHex[] = "0123456789abcdef";
    write_text(out, "\"", 1);
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0) {
        std::size_t length = utf8_sequence_length(p);
        if (length == 0) {
            write_text(out, "\xEF\xBF\xBD", 3);
            ++p;
        } else if (*p == '"' || *p == '\\') {
            const char escaped[2] = {'\\', static_cast<char>(*p)};
            write_text(out, escaped, 2);
            ++p;
        } else if (*p < 0x20 || *p == 0x7F) {
            const char escaped[6] = {'\\', 'u', '0', '0', kHex[*p >> 4], kHex[*p & 0xF]};
            write_text(out, escaped, 6);
            ++p;
        } else {
            write_text(out, reinterpret_cast<const char*>(p), length);
            p += length;
        }
    }
    write_text(out, "\"", 1);
}

}  // namespace text
