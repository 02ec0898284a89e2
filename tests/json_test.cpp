// JSON strings from any bytes: escapes, and U+FFFD for what is not UTF-8.
#include "text/json.h"

#include <gtest/gtest.h>

#include <string>

#include "support/memory_sink.h"

namespace {

TEST(Json, StringsFromAnyBytes) {
    const std::string fffd = "\xEF\xBF\xBD";
    const std::pair<std::string, std::string> cases[] = {
        {"in.txt", "\"in.txt\""},
        {"a\"b\\c/d", "\"a\\\"b\\\\c/d\""},
        {"\x01\t\n\x1f\x7f", "\"\\u0001\\u0009\\u000a\\u001f\\u007f\""},
        {"寄付 \xF0\x9F\x98\x80", "\"寄付 \xF0\x9F\x98\x80\""},                           // two, three and four bytes
        {"\x8a\xf1\x95\x74", "\"" + fffd + fffd + fffd + "t\""},                          // Shift_JIS
        {"\xC0\x80|\xE0\x80\xAF", "\"" + fffd + fffd + "|" + fffd + fffd + fffd + "\""},  // overlong
        {"\xED\xA0\x80", "\"" + fffd + fffd + fffd + "\""},                               // a surrogate
        {"\xF4\x90\x80\x80", "\"" + fffd + fffd + fffd + fffd + "\""},                    // past U+10FFFF
        {"\xE3\x81", "\"" + fffd + fffd + "\""},                                          // cut short at the end
        {"\xE3\x81x", "\"" + fffd + fffd + "x\""},                                        // cut short by another
        {"\xF4\x8F\xBF\xBF", "\"\xF4\x8F\xBF\xBF\""},                                     // U+10FFFF itself
    };
    for (const auto& [bytes, expected] : cases) {
        const char* text = bytes.c_str();
        EXPECT_EQ(testing_support::written([text](text::TextOutput& out) { text::write_json_string(out, text); }),
                  expected)
            << bytes;
    }
}

}  // namespace
