// The message table holds Shift_JIS bytes typed in as escapes; here each
// entry is checked against iconv's conversion of the same text from UTF-8,
// and each text for a person against what a console can show.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "support/columns.h"
#include "text/messages.h"

namespace {

std::string to_cp932(const std::string& utf8) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << "iconv lacks CP932";
    std::string in = utf8;
    std::string out(in.size() * 2 + 16, '\0');
    char* in_p = in.data();
    char* out_p = out.data();
    size_t in_left = in.size();
    size_t out_left = out.size();
    size_t converted = iconv(cd, &in_p, &in_left, &out_p, &out_left);
    iconv_close(cd);
    EXPECT_NE(converted, static_cast<size_t>(-1)) << "cannot convert " << utf8;
    out.resize(out.size() - out_left);
    return out;
}

struct Entry {
    const char* bytes;
    const char* utf8;
};

// The format's own texts, typed in again: batch files and stored files rely
// on every byte.
const Entry kFormatTexts[] = {
    {text::kTooFewArguments, "引数が少なすぎます！！\n"},
    {text::kTooManyArguments, "引数が多すぎます！！\n"},
    {text::kWrongArguments, "引数が違います！！\n"},
    {text::kUsage, "main.exe 入力File ゾルベンout 一般out \n"},
    {text::kUnreadable, "入力ファイルが読めません>%s\n"},
    {text::kUncreatable, "出力ファイルが作れません>%s\n"},
    {text::kUnwritable, "出力ファイルに書けません>%s\n"},
    {text::kOutOfRange, "入力ファイルの数値が範囲外です>%s:%ld\n"},
    {text::kCompleted, "処理は終了しました\n"},
    {text::kReportPeople, "%ld 人が入れたようです。\n"},
    {text::kReportNonZeroPeople, "そのうち0円の人を除くと%ld 人が入れたようです。\n"},
    {text::kReportTopTotal, "最高金額 >>%d の人：\\%ld\n"},
    {text::kReportTopSingle, "1回の最高金額 >>%d の人：\\%ld\n"},
    {text::kReportGrandTotal, "合計金額 ：\\%ld\n"},
};

TEST(Messages, EachEntryIsTheCodePage932FormOfItsText) {
    for (const Entry& entry : kFormatTexts) {
        EXPECT_EQ(std::string(entry.bytes), to_cp932(entry.utf8)) << entry.utf8;
    }
    for (const text::MessageForms& forms : text::kMessageForms) {
        EXPECT_EQ(std::string(forms.shift_jis), to_cp932(forms.utf8)) << forms.utf8;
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
            if (format[c] == 'd' || format[c] == 's') found += format[c];
        }
        return found;
    };
    int english = 0;
    for (const text::MessageForms& forms : text::kMessageForms) {
        if (forms.english == nullptr) continue;
        ++english;
        for (const char* c = forms.english; *c != '\0'; ++c) {
            EXPECT_LT(static_cast<unsigned char>(*c), 0x80) << forms.english;
        }
        EXPECT_EQ(conversions(forms.english), conversions(forms.utf8)) << forms.english;
    }
    EXPECT_GE(english, 20);
    for (const char* format : {text::kCompleted, text::kUnreadable, text::kTooFewArguments, text::kUsage}) {
        EXPECT_EQ(text::english_form(format), nullptr) << text::utf8_form(format);
    }
}

// An 80-column console shows each line of a message whole: counted by East
// Asian width, with line numbers and the like at their widest and names
// aside, at most 79 columns (a line that fills all 80 leaves a Windows
// console's cursor on the next line, and its line end then adds a blank one).
TEST(Messages, EveryLineForAPersonFitsEightyColumns) {
    auto filled = [](std::string text) {
        for (auto [from, to] : {std::pair<const char*, const char*>{"%ld%", "100%"},
                                {"%ld", "9999999999"},
                                {"%d", "-2147483648"},
                                {"%s", ""}}) {
            for (std::size_t p = text.find(from); p != std::string::npos; p = text.find(from, p + 1)) {
                text.replace(p, std::string(from).size(), to);
            }
        }
        return text;
    };
    for (const text::MessageForms& forms : text::kMessageForms) {
        if (forms.english == nullptr) continue;
        for (const char* message : {forms.utf8, forms.english}) {
            for (const std::string& line : testing_support::lines_of(filled(message))) {
                EXPECT_LE(testing_support::columns(line), 79U) << line;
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
    for (const text::MessageForms& forms : text::kMessageForms) {
        check(forms.shift_jis, forms.utf8, forms.english == nullptr);
    }
}

}  // namespace
