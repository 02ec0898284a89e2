// The message table holds Shift_JIS bytes typed in as escapes; here each
// entry is checked against iconv's conversion of the same text from UTF-8.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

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

const Entry kEntries[] = {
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
    {text::kRecordsEndEarly, text::utf8_form(text::kRecordsEndEarly)},
    {text::kInputIsUtf16, "警告: %s は UTF-16 で保存されています。Shift_JIS か UTF-8 で保存し直してください\n"},
    {text::kNoRecords, text::utf8_form(text::kNoRecords)},
    {text::kNotARecord, text::utf8_form(text::kNotARecord)},
    {text::kReasonTooFew, text::utf8_form(text::kReasonTooFew)},
    {text::kReasonTooMany, text::utf8_form(text::kReasonTooMany)},
    {text::kReasonWrongMode, text::utf8_form(text::kReasonWrongMode)},
    {text::kReasonOutOfRange, text::utf8_form(text::kReasonOutOfRange)},
    {text::kReason, "理由: %s: %s\n"},
    {text::kReasonSameFile, text::utf8_form(text::kReasonSameFile)},
    {text::kProgress, "読み込み中 %ld% (%ld MB, %ld MB/s)"},
    {text::kVersionLine, "main %s\n"},
    {text::kHelp, text::utf8_form(text::kHelp)},
};

TEST(Messages, EachEntryIsTheCodePage932FormOfItsText) {
    for (const Entry& entry : kEntries) {
        EXPECT_EQ(std::string(entry.bytes), to_cp932(entry.utf8)) << entry.utf8;
    }
}

// A terminal that reads UTF-8, and a Windows console, get the same text.
TEST(Messages, EachTerminalTextIsTheSameTextAsItsBytes) {
    for (const text::TerminalForm& form : text::kTerminalForms) {
        EXPECT_EQ(std::string(form.shift_jis), to_cp932(form.utf8)) << form.utf8;
    }
}

TEST(Messages, EveryMessageForAPersonHasItsTerminalText) {
    for (const Entry& entry : kEntries) {
        bool report_line = entry.bytes == text::kReportPeople || entry.bytes == text::kReportNonZeroPeople ||
                           entry.bytes == text::kReportTopTotal || entry.bytes == text::kReportTopSingle ||
                           entry.bytes == text::kReportGrandTotal;
        if (!report_line) {
            EXPECT_NE(text::utf8_form(entry.bytes), nullptr) << entry.utf8;
        }
    }
}

// A formatter that walks the bytes must not take a double-byte character's
// second byte for "%" or for the yen sign.
TEST(Messages, NoDoubleByteCharacterHidesPercentOrBackslash) {
    for (const Entry& entry : kEntries) {
        const auto* p = reinterpret_cast<const unsigned char*>(entry.bytes);
        for (; *p != 0; ++p) {
            bool lead = (*p >= 0x81 && *p <= 0x9F) || (*p >= 0xE0 && *p <= 0xFC);
            if (!lead) continue;
            ++p;
            ASSERT_NE(*p, 0) << entry.utf8;
            EXPECT_NE(*p, '%') << entry.utf8;
            EXPECT_NE(*p, '\\') << entry.utf8;
        }
    }
}

}  // namespace
