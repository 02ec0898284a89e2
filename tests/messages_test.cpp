// The message table holds Shift_JIS bytes typed in as escapes; here each
// entry is checked against iconv's conversion of the same text from UTF-8,
// and each text for a person against what a console can show.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "support/columns.h"
#include "support/memory_sink.h"
#include "text/console.h"
#include "text/messages.h"

namespace {

// `text` converted by iconv from the character set `from` to `to`.
std::string converted(const std::string& text, const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << "iconv lacks " << to << " or " << from;
    std::string in = text;
    std::string out(in.size() * 3 + 16, '\0');
    char* in_p = in.data();
    char* out_p = out.data();
    size_t in_left = in.size();
    size_t out_left = out.size();
    size_t done = iconv(cd, &in_p, &in_left, &out_p, &out_left);
    iconv_close(cd);
    EXPECT_NE(done, static_cast<size_t>(-1)) << "cannot convert " << text;
    out.resize(out.size() - out_left);
    return out;
}

std::string to_cp932(const std::string& utf8) { return converted(utf8, "CP932", "UTF-8"); }
std::string from_cp932(const std::string& bytes) { return converted(bytes, "UTF-8", "CP932"); }

struct Entry {
    const char* bytes;
    const char* utf8;
};

// The format's own texts, typed in again: batch files and stored files rely
// on every byte.
const Entry kFormatTexts[] = {
    {text::kTooFewArguments.shift_jis, "引数が少なすぎます！！\n"},
    {text::kTooManyArguments.shift_jis, "引数が多すぎます！！\n"},
    {text::kWrongArguments.shift_jis, "引数が違います！！\n"},
    {text::kUsage.shift_jis, "main.exe 入力File ゾルベンout 一般out \n"},
    {text::kUnreadable.shift_jis, "入力ファイルが読めません>%s\n"},
    {text::kUncreatable.shift_jis, "出力ファイルが作れません>%s\n"},
    {text::kUnwritable.shift_jis, "出力ファイルに書けません>%s\n"},
    {text::kOutOfRange.shift_jis, "入力ファイルの数値が範囲外です>%s:%ld\n"},
    {text::kCompleted.shift_jis, "処理は終了しました\n"},
    {text::kReportPeople.shift_jis, "%ld 人が入れたようです。\n"},
    {text::kReportNonZeroPeople.shift_jis, "そのうち0円の人を除くと%ld 人が入れたようです。\n"},
    {text::kReportTopTotal.shift_jis, "最高金額 >>%d の人：\\%ld\n"},
    {text::kReportTopSingle.shift_jis, "1回の最高金額 >>%d の人：\\%ld\n"},
    {text::kReportGrandTotal.shift_jis, "合計金額 ：\\%ld\n"},
};

TEST(Messages, EachEntryIsTheCodePage932FormOfItsText) {
    for (const Entry& entry : kFormatTexts) {
        EXPECT_EQ(std::string(entry.bytes), to_cp932(entry.utf8)) << entry.utf8;
    }
    for (const text::Message* message : text::kEveryMessage) {
        EXPECT_EQ(std::string(message->shift_jis), to_cp932(message->utf8)) << message->utf8;
    }
}

// The format's messages on standard output stay Japanese for everyone; every
// other message has an English text, in plain ASCII, whose conversions come
// in the same order as the Japanese one's, so that the same values fill it.
TEST(Messages, EachMessageForAPersonHasItsEnglishText) {
    auto conversions = [](const std::string& format) {
        std::string found;
        for (std::size_t p = format.find('%'); p != std::string::npos; p = format.find('%', p + 1)) {
            std::size_t c = p + 1 + (format[p + 1] == 'l' ? 1 : 0);
            if (format[c] == 'd' || format[c] == 's' || format[c] == 'p') found += format[c];
        }
        return found;
    };
    for (const text::Message* message : text::kEveryMessage) {
        if (message->english == nullptr) continue;
        for (const char* c = message->english; *c != '\0'; ++c) {
            EXPECT_LT(static_cast<unsigned char>(*c), 0x80) << message->english;
        }
        EXPECT_EQ(conversions(message->english), conversions(message->utf8)) << message->english;
    }
    for (const text::Message* format :
         {&text::kCompleted, &text::kUnreadable, &text::kTooFewArguments, &text::kUsage}) {
        EXPECT_EQ(format->english, nullptr) << format->utf8;
    }
}

// An 80-column console shows each line of a message whole: counted by East
// Asian width, with line numbers and the like at their widest and every name
// 200 bytes long, at most 79 columns (a line that fills all 80 leaves a
// Windows console's cursor on the next line, and its line end then adds a
// blank one). Each message is written through the program's own formatter,
// in Japanese as UTF-8 and as Shift_JIS, and in English.
TEST(Messages, EveryLineForAPersonFitsEightyColumnsWhateverTheNames) {
    const std::string ascii_path = "/home/someone/" + std::string(180, 'd') + "/in.txt";
    std::string japanese_path = "Z:\\";
    while (japanese_path.size() < 190) japanese_path += "寄付データ\\";
    japanese_path += "寄付.txt";
    for (const std::string& path : {ascii_path, japanese_path}) {
        for (const text::Message* message : text::kEveryMessage) {
            if (message->english == nullptr) continue;
            // The values in the order the conversions take them.
            std::vector<text::FormatArg> values;
            const std::string format = message->utf8;
            for (std::size_t p = format.find('%'); p != std::string::npos; p = format.find('%', p + 1)) {
                std::size_t c = p + 1 + (format[p + 1] == 'l' ? 1 : 0);
                if (format[c] == 'd') values.emplace_back(std::int64_t{-2147483648LL});
                if (format[c] == 'l' || (format[c] == 'd' && c == p + 2)) values.back() = std::int64_t{9999999999LL};
                if (format[c] == 's') values.emplace_back("x");
                if (format[c] == 'p') values.emplace_back("");
            }
            const std::string shift_jis_path = to_cp932(path);
            for (auto [form, english] : {std::pair{text::Form::utf8, false}, std::pair{text::Form::utf8, true},
                                         std::pair{text::Form::shift_jis, false}}) {
                // A name comes in the characters of the system: Shift_JIS where the messages are.
                std::size_t next = 0;
                for (std::size_t p = format.find('%'); p != std::string::npos; p = format.find('%', p + 1)) {
                    std::size_t c = p + 1 + (format[p + 1] == 'l' ? 1 : 0);
                    if (format[c] == 'd' || format[c] == 's') ++next;
                    if (format[c] == 'p') {
                        values[next++] = (form == text::Form::shift_jis ? shift_jis_path : path).c_str();
                    }
                }
                testing_support::MemorySink sink;
                text::TextOutput out;
                const text::Console console{sink.file(), form, false, english};
                text::write_format(out, text::start_message(out, console, *message), values.data(), values.size());
                text::flush_output(out);
                std::string written = sink.bytes();
                if (form == text::Form::shift_jis) written = from_cp932(written);
                for (const std::string& line : testing_support::lines_of(written)) {
                    EXPECT_LE(testing_support::columns(line), 79U) << line;
                }
            }
        }
    }
}

// A formatter that walks the bytes must not take a double-byte character's
// second byte for "%"; nor, in the format's texts, where the single byte 0x5C
// is the yen sign, for that. (A person's message may hold 表, 0x95 0x5C.)
TEST(Messages, NoDoubleByteCharacterHidesPercentOrBackslash) {
    auto check = [](const char* bytes, const char* shown, bool yen_matters = true) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes);
        for (; *p != 0; ++p) {
            bool lead = (*p >= 0x81 && *p <= 0x9F) || (*p >= 0xE0 && *p <= 0xFC);
            if (!lead) continue;
            ++p;
            ASSERT_NE(*p, 0) << shown;
            EXPECT_NE(*p, '%') << shown;
            if (yen_matters) {
                EXPECT_NE(*p, '\\') << shown;
            }
        }
    };
    for (const Entry& entry : kFormatTexts) check(entry.bytes, entry.utf8);
    for (const text::Message* message : text::kEveryMessage) {
        check(message->shift_jis, message->utf8, message->english == nullptr);
    }
}

}  // namespace
