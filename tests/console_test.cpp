// How messages reach a person: the choice of form for each kind of stream,
// and the bytes each form writes.
#include "text/console.h"

#include <gtest/gtest.h>

#include <string>

#include "support/expected_text.h"
#include "support/memory_sink.h"
#include "support/test_files.h"
#include "text/messages.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

using testing_support::ScratchDir;

TEST(Console, FormForEachKindOfStream) {
    struct Case {
        platform::StreamTraits traits;
        text::Form form;
    };
    const Case cases[] = {
        {{}, text::Form::shift_jis},                                            // a file or a pipe
        {{.shift_jis_locale = true}, text::Form::shift_jis},                    // the same, whatever the locale
        {{.terminal = true}, text::Form::utf8},                                 // a terminal reads UTF-8 ...
        {{.terminal = true, .shift_jis_locale = true}, text::Form::shift_jis},  // ... unless its locale says not
        {{.terminal = true, .console = true}, text::Form::utf16_console},  // a Windows console, whatever its code page
        {{.terminal = true, .console = true, .shift_jis_locale = true}, text::Form::utf16_console},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text::form_for(c.traits), c.form) << "terminal " << c.traits.terminal << ", console "
                                                    << c.traits.console << ", Shift_JIS " << c.traits.shift_jis_locale;
    }
}

// What only a person reads is in the locale's character set wherever it
// goes; Windows, which sets no utf8_locale, writes the ANSI code page's bytes
// to anything but a console.
TEST(Console, FormForPeopleOnEachKindOfStream) {
    struct Case {
        platform::StreamTraits traits;
        text::Form form;
    };
    const Case cases[] = {
        {{.utf8_locale = true}, text::Form::utf8},                    // a file or a pipe
        {{.terminal = true, .utf8_locale = true}, text::Form::utf8},  // a terminal
        // Windows: a file or a pipe, where UTF-8 is the ANSI code page
        {{.utf8_locale = true, .crlf_line_ends = true}, text::Form::utf8_crlf},
        {{.shift_jis_locale = true}, text::Form::shift_jis},                    // a Shift_JIS locale
        {{.terminal = true, .shift_jis_locale = true}, text::Form::shift_jis},  // ... at a terminal too
        {{}, text::Form::shift_jis},                                            // Windows: a file or a pipe
        {{.terminal = true, .console = true}, text::Form::utf16_console},       // a Windows console
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text::form_for_people(c.traits), c.form)
            << "terminal " << c.traits.terminal << ", console " << c.traits.console << ", Shift_JIS "
            << c.traits.shift_jis_locale << ", UTF-8 " << c.traits.utf8_locale;
    }
}

TEST(Console, LocaleNamesThatMeanShiftJis) {
    const std::pair<const char*, bool> names[] = {
        {"ja_JP.SJIS", true},
        {"ja_JP.Shift_JIS", true},
        {"SHIFT_JIS", true},
        {"ja_JP.sjis@euro", true},
        {"ja_JP.CP932", true},
        {"WINDOWS-31J", true},
        {"ja_JP.UTF-8", false},
        {"ja_JP", false},
        {"ja_JP.eucJP", false},
        {"C", false},
        {"", false},
        {"ANSI_X3.4-1968", false},
        {"ja_JP.SJISX", false},
        {"x.shift_jis_and_more_than_fits", false},
    };
    for (const auto& [name, shift_jis] : names) EXPECT_EQ(platform::names_shift_jis(name), shift_jis) << name;
}

// Files and pipes always get the bytes that scripts rely on.
TEST(Console, FilesAndPipesAreNoTerminal) {
    ScratchDir dir;
    const std::string name = (dir / "out").string();
    platform::Output output;
    ASSERT_EQ(platform::find_output({name.c_str()}, 0, &output), platform::OutputFound::found);
    ASSERT_EQ(platform::start_output(output), platform::OutputStart::started);
    text::Console console = text::console_on(output.file);
    EXPECT_EQ(console.form, text::Form::shift_jis);
    EXPECT_FALSE(console.terminal);
    platform::discard_output(output);
#ifndef _WIN32
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    console = text::console_on(platform::File{ends[1]});
    EXPECT_EQ(console.form, text::Form::shift_jis);
    EXPECT_FALSE(console.terminal);
    close(ends[0]);
    close(ends[1]);
#endif
}

std::string written(text::Form form, const text::Message& message, std::initializer_list<text::FormatArg> args,
                    bool english = false) {
    testing_support::MemorySink sink;
    text::write_message({sink.file(), form, true, english}, message, args);
    return sink.bytes();
}

TEST(Console, EachFormWritesItsOwnBytes) {
    const std::initializer_list<text::FormatArg> args = {std::int64_t{3}, "in.txt", std::int64_t{3}, std::int64_t{4}};
    EXPECT_EQ(written(text::Form::shift_jis, text::kRecordsEndEarly, args),
              testing_support::filled(text::kRecordsEndEarly.shift_jis, {"3", "in.txt", "3", "4"}));
    EXPECT_EQ(written(text::Form::utf8, text::kRecordsEndEarly, args),
              "警告: 3 行目が記録として読めないため、集計はそこで止まりました。\n"
              "  ファイル: in.txt\n"
              "  3 行目から後ろは数えていません (4 行目にも記録があります)。\n"
              "  止まった行を直すか削除して、もう一度実行してください。\n");
    EXPECT_EQ(written(text::Form::utf8_crlf, text::kRecordsEndEarly, args),
              "警告: 3 行目が記録として読めないため、集計はそこで止まりました。\r\n"
              "  ファイル: in.txt\r\n"
              "  3 行目から後ろは数えていません (4 行目にも記録があります)。\r\n"
              "  止まった行を直すか削除して、もう一度実行してください。\r\n");
    EXPECT_EQ(written(text::Form::utf8, text::kUsage, {}), "main.exe 入力File ゾルベンout 一般out \n");
    EXPECT_EQ(written(text::Form::shift_jis, text::kCompleted, {}), testing_support::crlf(text::kCompleted.shift_jis));
}

// A reader of English gets English in any form, with the form's line ends;
// the format's messages stay Japanese for everyone.
TEST(Console, EnglishForAReaderOfEnglish) {
    const std::string english =
        "Warning: line 3 is not a record, so the tally stopped there.\n"
        "  File: in.txt\n"
        "  Nothing from line 3 on was counted,\n"
        "  though line 4 holds a record.\n"
        "  Fix or delete that line, then run again.\n";
    const std::initializer_list<text::FormatArg> args = {std::int64_t{3}, "in.txt", std::int64_t{3}, std::int64_t{4}};
    EXPECT_EQ(written(text::Form::utf8, text::kRecordsEndEarly, args, true), english);
    EXPECT_EQ(written(text::Form::shift_jis, text::kRecordsEndEarly, args, true), testing_support::crlf(english));
    EXPECT_EQ(written(text::Form::utf8, text::kCompleted, {}, true), "処理は終了しました\n");
    EXPECT_EQ(written(text::Form::shift_jis, text::kUnreadable, {"x"}, true),
              testing_support::filled(text::kUnreadable.shift_jis, {"x"}));
}

// A name too long for the line goes on to further lines, indented, never
// splitting a double-byte character (寄付 in Shift_JIS, as a name comes on
// Japanese Windows).
TEST(Console, ALongNameGoesOnToFurtherLines) {
    std::string kifu;
    for (int i = 0; i < 5; ++i) kifu += "\x8a\xf1\x95\x74";
    const std::string name = std::string(60, 'a') + kifu;
    EXPECT_EQ(written(text::Form::shift_jis, text::kInputIsUtf16, {name.c_str()}, true),
              "Warning: the file is saved as UTF-16, which holds no records this program\r\n"
              "  reads.\r\n"
              "  File: " +
                  std::string(60, 'a') + "\x8a\xf1\x95\x74\x8a\xf1\x95\x74\x8a\xf1\r\n" +
                  "    \x95\x74\x8a\xf1\x95\x74\x8a\xf1\x95\x74\r\n"
                  "  In Notepad, use Save As with the encoding ANSI or UTF-8, then run again.\r\n");
}

#ifdef _WIN32
// Names on the command line come in the ANSI code page, which is 932 in the
// Japanese locale the tests run under.
// A name that the UTF-16 command line spells is shown as it spells it, even
// where the code page's bytes hold '?'.
TEST(Console, NamesBecomeUtf8ForATerminal) {
    char buffer[64];
    EXPECT_STREQ(platform::native_as_utf8({"\x93\xfc\x97\xcd.txt"}, buffer, sizeof buffer), "入力.txt");
    EXPECT_STREQ(platform::native_as_utf8({"plain.txt"}, buffer, sizeof buffer), "plain.txt");
    EXPECT_STREQ(platform::native_as_utf8({"??.txt", L"\uAE30\uBD80.txt"}, buffer, sizeof buffer), "기부.txt");
}
#else
// POSIX names are bytes, shown as they are: a UTF-8 terminal's names are UTF-8.
TEST(Console, NamesGoToATerminalAsTheyAre) {
    const char* name = "\xe5\x85\xa5\xe5\x8a\x9b.txt";
    char buffer[64];
    EXPECT_EQ(platform::native_as_utf8({name}, buffer, sizeof buffer), name);
}
#endif

}  // namespace
