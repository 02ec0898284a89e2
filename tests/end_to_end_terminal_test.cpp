// The program as a person at a keyboard meets it: standard streams on a
// pseudo-terminal, in a UTF-8 locale or another one. What is written there is
// read back from the terminal's other side, after the terminal's own output
// processing (each LF shown as CR LF).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/columns.h"
#include "support/expected_text.h"
#include "support/run_program.h"
#include "support/test_files.h"
#include "text/messages.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ScratchDir;

constexpr int kOnTerminal = -1;

// A program whose standard streams are on a new pseudo-terminal, unless given
// other descriptors.
struct OnTerminal {
    pid_t pid = -1;
    int screen = -1;    // the person's side: shows what the program writes, takes the keys
    int terminal = -1;  // the program's side, kept open to see what is left unread in it

    OnTerminal() = default;
    OnTerminal(const OnTerminal&) = delete;
    OnTerminal& operator=(const OnTerminal&) = delete;
    ~OnTerminal() {
        close(screen);
        close(terminal);
    }
};

// The locale variables of a run, as "NAME=value"; the rest are unset.
using Locale = std::vector<std::string>;
const Locale kUtf8 = {"LC_ALL=ja_JP.UTF-8"};  // a reader of Japanese, in UTF-8 (installed or not)

void start_on_terminal(OnTerminal& t, const fs::path& dir, const std::vector<std::string>& args, const Locale& locale,
                       int in = kOnTerminal, int out = kOnTerminal, int err = kOnTerminal) {
    if (openpty(&t.screen, &t.terminal, nullptr, nullptr, nullptr) != 0) throw std::runtime_error("openpty failed");
    std::string program = fs::absolute(testing_support::program_path()).string();
    std::vector<std::string> copies = args;
    std::vector<char*> argv = {program.data()};
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> settings = locale;
    t.pid = fork();
    if (t.pid < 0) throw std::runtime_error("fork failed");
    if (t.pid == 0) {
        // A session of its own, with the terminal as its controlling terminal.
        if (setsid() < 0 || ioctl(t.terminal, TIOCSCTTY, 0) != 0) _exit(126);
        if (dup2(in == kOnTerminal ? t.terminal : in, 0) < 0 || dup2(out == kOnTerminal ? t.terminal : out, 1) < 0 ||
            dup2(err == kOnTerminal ? t.terminal : err, 2) < 0 || chdir(dir.c_str()) != 0) {
            _exit(127);
        }
        close(t.screen);
        close(t.terminal);
        for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LC_CTYPE", "LANG", "LANGUAGE"}) unsetenv(variable);
        for (std::string& setting : settings) putenv(setting.data());
        execv(program.c_str(), argv.data());
        _exit(127);
    }
}

// Reads what the screen shows for up to `wait_ms`, or until `wanted` has
// been shown when it is not empty.
void read_screen(const OnTerminal& t, std::string& screen, int wait_ms, const std::string& wanted = "") {
    for (int waited = 0; waited < wait_ms; waited += 10) {
        if (!wanted.empty() && screen.find(wanted) != std::string::npos) return;
        pollfd p{t.screen, POLLIN, 0};
        if (poll(&p, 1, 10) == 1) {
            char buffer[4096];
            ssize_t n = read(t.screen, buffer, sizeof buffer);
            if (n > 0) screen.append(buffer, static_cast<std::size_t>(n));
        }
    }
}

// Reads the screen until the program ends, and then what is left on it.
// Returns the exit status, -1 for a program that a signal ended; `how`, when
// given, gets waitpid()'s whole status.
int finish(OnTerminal& t, std::string& screen, int* how = nullptr) {
    int status = 0;
    for (int waited = 0; waitpid(t.pid, &status, WNOHANG) == 0; waited += 10) {
        if (waited > 60000) {
            kill(t.pid, SIGKILL);
            waitpid(t.pid, &status, 0);
            break;
        }
        read_screen(t, screen, 10);
    }
    read_screen(t, screen, 50);
    if (how != nullptr) *how = status;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Text as a terminal shows it: each LF as CR LF.
std::string shown(const std::string& text) { return testing_support::crlf(text); }

const std::string kExample = "100 *1\n0 *2\n50 *2\n0 *3\n300 *4\n200 *4\n";

TEST(EndToEndTerminal, MessagesReadRightOnAUtf8Terminal) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int status;
        std::string screen;
    };
    const Case cases[] = {
        {"the completion message", {"in", "z", "r"}, 0, "処理は終了しました\n"},
        {"a file that cannot be opened, and why",
         {"missing", "z", "r"},
         1,
         std::string("入力ファイルが読めません>missing\n理由: ") + std::strerror(ENOENT) + "\n  ファイル: missing\n"},
        {"too few arguments, and what is expected",
         {"in"},
         2,
         "引数が少なすぎます！！\nmain.exe 入力File ゾルベンout 一般out \n"
         "理由: 入力ファイル、ゼロ一覧、レポートの 3 つの名前が必要です。\n"
         "  使い方は main --help で確認できます。\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        testing_support::write_bytes(dir / "in", kExample);
        OnTerminal t;
        start_on_terminal(t, dir.path(), c.args, kUtf8);
        std::string screen;
        EXPECT_EQ(finish(t, screen), c.status);
        EXPECT_EQ(screen, shown(c.screen));
    }
}

// Who reads a person's messages: the locale variables, whether the locale
// reads Japanese, and whether its character set is Shift_JIS.
struct Reader {
    Locale locale;
    bool japanese;
    bool shift_jis;
};

// A message for a person as `reader` gets it: in Japanese or English, as
// Shift_JIS bytes with CR LF line ends or as UTF-8 with LF.
std::string for_reader(const text::Message& message, const Reader& reader,
                       const std::vector<std::string>& values = {}) {
    const char* format = !reader.japanese ? message.english : reader.shift_jis ? message.shift_jis : message.utf8;
    std::string filled = testing_support::filled(format, values);
    if (reader.shift_jis) return filled;
    std::string lf;
    for (std::size_t i = 0; i < filled.size(); ++i) {
        if (filled.compare(i, 2, "\r\n") != 0) lf += filled[i];
    }
    return lf;
}

// The format's messages on a terminal: UTF-8 unless the locale says
// Shift_JIS, Japanese for everyone.
std::string format_text(const text::Message& message, const Reader& reader) {
    return reader.shift_jis ? testing_support::crlf(message.shift_jis) : std::string(message.utf8);
}

// The language of a person's messages follows LC_ALL, LC_MESSAGES and LANG;
// their character set, on a terminal as anywhere, LC_ALL, LC_CTYPE and LANG:
// the locale when it is installed, else the variables as written, else UTF-8.
// The format's message on standard output stays Japanese.
TEST(EndToEndTerminal, TheLocaleChoosesLanguageAndCharacterSet) {
    const Reader readers[] = {
        {{"LC_ALL=C.UTF-8"}, false, false},
        {{"LANG=ja_JP.UTF-8"}, true, false},  // not installed here
        {{"LANG=en_US.UTF-8"}, false, false},
        {{}, false, false},
        {{"LC_ALL=C"}, false, false},
        {{"LANG=ja_JP.SJIS"}, true, true},
        {{"LC_CTYPE=ja_JP.CP932", "LANG=ja_JP.UTF-8"}, true, true},
        {{"LC_ALL=", "LC_CTYPE=ja_JP.Shift_JIS"}, false, true},
        {{"LC_ALL=ja_JP.UTF-8", "LANG=ja_JP.SJIS"}, true, false},
        {{"LC_MESSAGES=en_US.UTF-8", "LANG=ja_JP.UTF-8"}, false, false},
        {{"LC_MESSAGES=ja_JP.UTF-8", "LANG=en_US.UTF-8"}, true, false},
        {{"LC_ALL=ja"}, true, false},
        {{"LC_ALL=japanese"}, false, false},
    };
    for (const Reader& reader : readers) {
        SCOPED_TRACE(reader.locale.empty() ? "no locale variable" : reader.locale.front());
        ScratchDir dir;
        testing_support::write_bytes(dir / "in", "amount person\n");
        OnTerminal t;
        start_on_terminal(t, dir.path(), {"in", "z", "r"}, reader.locale);
        std::string screen;
        EXPECT_EQ(finish(t, screen), 0);
        EXPECT_EQ(screen,
                  shown(for_reader(text::kNoRecords, reader, {"in", "1"}) + format_text(text::kCompleted, reader)));
    }
}

// Every message for a person, produced through the program, in Japanese and
// in English, at a terminal and into a file: the reader's language and
// character set wherever it goes, and each line within an 80-column console.
TEST(EndToEndTerminal, EveryMessageForAPersonInTheReadersLanguage) {
    const std::string long_line = "6 *2" + std::string(1018, ' ') + "7 *3\n";
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        std::vector<std::string> args;
        int status;
        const text::Message* message;
        std::vector<std::string> values;
        bool on_output = false;               // the help: on standard output
        const text::Message* then = nullptr;  // a message that follows, with no values
    };
    const Case cases[] = {
        {"records end early",
         {{"in", "5 *1\nx\n6 *2\n"}},
         {"in", "z", "r"},
         0,
         &text::kRecordsEndEarly,
         {"2", "in", "2", "3"}},
        {"UTF-16",
         {{"in", std::string("\xff\xfe"
                             "5\0 \0*\0"
                             "1\0\n\0",
                             12)}},
         {"in", "z", "r"},
         0,
         &text::kInputIsUtf16,
         {"in"}},
        {"UTF-16, with --strict",
         {{"in", std::string("\xff\xfe"
                             "5\0 \0*\0"
                             "1\0\n\0",
                             12)}},
         {"--strict", "in", "z", "r"},
         3,
         &text::kInputIsUtf16,
         {"in"}},
        {"no records", {{"in", "amount person\n"}}, {"in", "z", "r"}, 0, &text::kNoRecords, {"in", "1"}},
        {"not a record", {{"in", "5 *1\ntotal 5\n"}}, {"--strict", "in", "z", "r"}, 3, &text::kNotARecord, {"2", "in"}},
        {"a split person",
         {{"in", "5 *1\n6 *2\n7 *1\n"}},
         {"in", "z", "r"},
         0,
         &text::kSplitPerson,
         {"3", "1", "in", "1"}},
        {"a CR in a line", {{"in", "5 *1\r\n6 *2\r\n7 *\r3\n"}}, {"in", "z", "r"}, 0, &text::kCrInLine, {"3", "in"}},
        {"lines ending in CR alone", {{"in", "5 *1\r6 *2\r"}}, {"in", "z", "r"}, 0, &text::kCrInLine, {"1", "in"}},
        {"a long line", {{"in", "5 *1\n" + long_line}}, {"in", "z", "r"}, 0, &text::kLongLine, {"2", "in"}},
        {"a long line that the records end inside",
         {{"in", "5 *1\n6 *2" + std::string(1018, ' ') + "\n7 *3\n"}},
         {"in", "z", "r"},
         0,
         &text::kLongLineStopsInside,
         {"2", "in", "3"}},
        {"a long line whose start ends the records",
         {{"in", "5 *1\n" + std::string(1030, ' ') + "50 *7\n"}},
         {"in", "z", "r"},
         0,
         &text::kLongLineNotRead,
         {"2", "in", "2"}},
        {"a long line that the records end inside, at the end",
         {{"in", "5 *1\n6 *2" + std::string(1018, ' ') + "x\n"}},
         {"--strict", "in", "z", "r"},
         3,
         &text::kLongLineStopsInsideAtEnd,
         {"2", "in"}},
        {"a long line that is no record, at the end",
         {{"in", "5 *1\n" + std::string(1030, 'x') + "\n"}},
         {"--strict", "in", "z", "r"},
         3,
         &text::kLongLineNotReadAtEnd,
         {"2", "in"}},
        {"a footer after a long line",
         {{"in", "1 *1" + std::string(1018, ' ') + "   \n\ntotal 1\n"}},
         {"--strict", "in", "z", "r"},
         3,
         &text::kNotARecord,
         {"3", "in"}},
        {"a blank line ends the records",
         {{"in", "5 *1\n\n6 *2\n"}},
         {"in", "z", "r"},
         0,
         &text::kBlankLineEndsRecords,
         {"2", "in", "2", "3"}},
        {"out of range",
         {{"in", "5 *1\n99999999999 *2\n"}},
         {"in", "z", "r"},
         1,
         &text::kReasonOutOfRange,
         {"2", "in"}},
        {"a missing input",
         {},
         {"missing", "z", "r"},
         1,
         &text::kReason,
         {std::string(1, testing_support::kSystemWords), "missing"}},
        {"the input as an output", {{"in", "5 *1\n"}}, {"in", "in", "r"}, 1, &text::kReasonIsTheInput, {"in"}},
        {"the input by another name",
         {{"in", "5 *1\n"}},
         {"in", "z", "./in"},
         1,
         &text::kReasonSameAsInput,
         {"./in", "in"}},
        {"one name for both outputs", {{"in", "5 *1\n"}}, {"in", "z", "z"}, 1, &text::kReasonBothOutputs, {"z"}},
        {"one file for both outputs",
         {{"in", "5 *1\n"}},
         {"in", "z", "./z"},
         1,
         &text::kReasonSameAsOther,
         {"./z", "z"}},
        {"too few arguments", {}, {"in"}, 2, &text::kReasonTooFew, {"main"}},
        {"too many arguments", {}, {"a", "b", "c", "d", "e"}, 2, &text::kReasonTooMany, {"main"}},
        {"a bad mode", {{"in", "5 *1\n"}}, {"in", "z", "r", "x"}, 2, &text::kReasonWrongMode, {"x"}},
        {"an option after the names",
         {{"in", "5 *1\n"}},
         {"in", "z", "r", "--strict"},
         2,
         &text::kReasonOptionAfterNames,
         {"--strict"}},
        {"an unknown option",
         {},
         {"--stric", "in", "z", "r"},
         2,
         &text::kReasonUnknownOption,
         {"--stric", "main", "./"}},
        {"the help", {}, {"--help"}, 0, &text::kHelp, {"main", "./", "main"}, true, &text::kHelpEndPosix},
    };
    const Reader readers[] = {
        {{"LC_ALL=ja_JP.UTF-8"}, true, false},
        {{"LC_ALL=ja_JP.SJIS"}, true, true},
        {{"LC_ALL=en_US.UTF-8"}, false, false},
        {{"LC_ALL=C"}, false, false},
        {{}, false, false},
    };
    for (const Case& c : cases) {
        for (const Reader& reader : readers) {
            SCOPED_TRACE(std::string(c.what) + ", " + (reader.locale.empty() ? "no locale" : reader.locale.front()));
            std::string expected = for_reader(*c.message, reader, c.values);
            if (c.then != nullptr) expected += for_reader(*c.then, reader);
            if (!reader.shift_jis) {
                for (const std::string& line : testing_support::lines_of(expected)) {
                    EXPECT_LE(testing_support::columns(line), 79U) << line;
                }
            }

            // Into a file.
            ScratchDir dir;
            for (const auto& [name, bytes] : c.files) testing_support::write_bytes(dir / name, bytes);
            testing_support::set_run_locale(reader.locale.empty() ? nullptr : reader.locale.front().c_str() + 7);
            testing_support::ProgramResult result = testing_support::run_program(dir.path(), c.args);
            testing_support::set_run_locale(testing_support::kRunLocale);
            EXPECT_EQ(result.status, c.status);
            if (c.on_output) {
                EXPECT_EQ(result.output, expected);
            } else {
                EXPECT_TRUE(testing_support::errors_match(expected, result.errors)) << "expected:\n"
                                                                                    << expected << "\nwritten:\n"
                                                                                    << result.errors;
            }

            // At a terminal: the same text, each LF shown as CR LF.
            if (c.message == &text::kReason) continue;  // the system's words differ
            ScratchDir on_screen;
            for (const auto& [name, bytes] : c.files) testing_support::write_bytes(on_screen / name, bytes);
            OnTerminal t;
            start_on_terminal(t, on_screen.path(), c.args, reader.locale);
            std::string screen;
            EXPECT_EQ(finish(t, screen), c.status);
            EXPECT_NE(screen.find(shown(expected)), std::string::npos) << screen;
        }
    }
}

// A Shift_JIS terminal gets the bytes it always got; so do the files.
TEST(EndToEndTerminal, AShiftJisTerminalGetsShiftJis) {
    ScratchDir dir;
    testing_support::write_bytes(dir / "in", kExample);
    OnTerminal t;
    start_on_terminal(t, dir.path(), {"in", "z", "r"}, {"LANG=ja_JP.SJIS"});
    std::string screen;
    EXPECT_EQ(finish(t, screen), 0);
    EXPECT_EQ(screen, shown(testing_support::crlf(text::kCompleted.shift_jis)));
    EXPECT_EQ(testing_support::read_bytes(dir / "z"), "*3\r\n");
    EXPECT_EQ(
        testing_support::read_bytes(dir / "r"),
        testing_support::report(
            {.people = 4, .others = 3, .top_person = 4, .top = 500, .single_person = 4, .single = 300, .total = 650}));
}

// Each stream is judged by itself: output to a file keeps its bytes while the
// warning on the terminal reads as UTF-8.
TEST(EndToEndTerminal, OutputToAFileWarningOnTheTerminal) {
    ScratchDir dir;
    testing_support::write_bytes(dir / "in", "1 *1\nx\n2 *2\n");
    int out = open((dir.path().string() + ".stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(out, 0);
    OnTerminal t;
    start_on_terminal(t, dir.path(), {"in", "z", "r"}, kUtf8, kOnTerminal, out);
    close(out);
    std::string screen;
    EXPECT_EQ(finish(t, screen), 0);
    EXPECT_EQ(screen, shown(for_reader(text::kRecordsEndEarly, {kUtf8, true, false}, {"2", "in", "2", "3"})));
    EXPECT_EQ(testing_support::read_bytes(dir.path().string() + ".stdout"),
              testing_support::crlf(text::kCompleted.shift_jis));
    fs::remove(dir.path().string() + ".stdout");
}

// What is typed after the key at the menu reaches no one after the program:
// the shell does not run it.
// A full-width digit, typed with the input method on, counts as its digit, in
// the terminal's own encoding.
TEST(EndToEndTerminal, MenuKeysNeverReachTheShell) {
    const Locale shift_jis = {"LANG=ja_JP.SJIS"};
    struct Key {
        std::string typed;
        int status;
        Locale locale = kUtf8;
    };
    const Key keys[] = {
        {"2date\n", 2},
        {"xyz\n", 99},
        {"\n", 0},
        {" \n", 0},
        {"\x1b\n", 0},  // Esc
        {"3\n", 3},
        {"\xEF\xBC\x92\n", 2},  // ２ in UTF-8
        {"\xEF\xBC\x93\xEF\xBC\x99"
         "date\n",
         3},                               // ３９date
        {"\xEF\xBC\x99\n", 99},            // ９
        {"\xE3\x81\x82\n", 0},             // あ
        {"\x82\x51\n", 2, shift_jis},      // ２ in Shift_JIS
        {"\x82\x4f\n", 0, shift_jis},      // ０
        {"\x82\xa0\n", 0, shift_jis},      // あ
        {"\xEF\xBC\x92\n", 0, shift_jis},  // UTF-8 on a Shift_JIS terminal: not a digit
    };
    for (const Key& key : keys) {
        SCOPED_TRACE(key.typed);
        ScratchDir dir;
        OnTerminal t;
        start_on_terminal(t, dir.path(), {"m", "m", "m", "m"}, key.locale);
        std::string screen;
        read_screen(t, screen, 10000, ">");
        ASSERT_EQ(screen, ">");
        ASSERT_EQ(write(t.screen, key.typed.data(), key.typed.size()), static_cast<ssize_t>(key.typed.size()));
        EXPECT_EQ(finish(t, screen), key.status);
        // The next reader of the terminal finds nothing waiting.
        ASSERT_EQ(fcntl(t.terminal, F_SETFL, O_NONBLOCK), 0);
        char rest[64];
        ssize_t n = read(t.terminal, rest, sizeof rest);
        EXPECT_EQ(n, -1) << "left for the shell: " << std::string(rest, n > 0 ? static_cast<std::size_t>(n) : 0);
        EXPECT_EQ(errno, EAGAIN);
    }
}

// Ctrl+C at the menu is no key, least of all 0 ("quit"): the terminal turns
// it into SIGINT, which ends the program; where the terminal's signals are
// off it comes as a byte, and the program ends with the status of an
// interruption, 128 + SIGINT, as shells give it.
TEST(EndToEndTerminal, CtrlCAtTheMenuIsAnInterruption) {
    for (bool signals : {true, false}) {
        SCOPED_TRACE(signals ? "the terminal's signals on" : "the terminal's signals off");
        ScratchDir dir;
        OnTerminal t;
        start_on_terminal(t, dir.path(), {"m", "m", "m", "m"}, kUtf8);
        std::string screen;
        read_screen(t, screen, 10000, ">");
        ASSERT_EQ(screen, ">");
        if (!signals) {
            termios mode{};
            ASSERT_EQ(tcgetattr(t.terminal, &mode), 0);
            mode.c_lflag &= ~static_cast<tcflag_t>(ISIG);
            ASSERT_EQ(tcsetattr(t.terminal, TCSANOW, &mode), 0);
        }
        ASSERT_EQ(write(t.screen, "\x03\n", 2), 2);
        int how = 0;
        int status = finish(t, screen, &how);
        if (signals) {
            EXPECT_TRUE(WIFSIGNALED(how) && WTERMSIG(how) == SIGINT) << "wait status " << how;
        } else {
            EXPECT_EQ(status, 128 + SIGINT);
        }
    }
}

// An input that the program reads for over a second: records whose zero list
// goes into a FIFO that nobody reads at first, so that the run waits there
// after its first block and only then reads the rest. With more people, a
// file large enough to be read in segments.
struct SlowRun {
    std::string input;
    explicit SlowRun(int people = 200000) {
        for (int person = 1; person <= people; ++person) input += "0 *" + std::to_string(person) + "\n";
    }
};

// The zero list's reader, there before the run starts (a FIFO with no
// reader keeps its writer waiting at the opening): it lets the run wait for
// 1.3 seconds, then reads the zero list to its end.
int open_reader(const fs::path& fifo) { return open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }

void hold_then_drain(const OnTerminal& t, int zero_list, std::string& screen) {
    ASSERT_GE(zero_list, 0);
    read_screen(t, screen, 1300);
    ASSERT_EQ(fcntl(zero_list, F_SETFL, 0), 0);
    char buffer[65536];
    while (read(zero_list, buffer, sizeof buffer) > 0) read_screen(t, screen, 0);
    close(zero_list);
}

// Runs the program on a terminal over `input` and checks the progress line.
void expect_progress_cleared(const std::string& input) {
    ScratchDir dir;
    testing_support::write_bytes(dir / "in", input);
    ASSERT_EQ(mkfifo((dir / "z").c_str(), 0644), 0);
    int zero_list = open_reader(dir / "z");
    OnTerminal t;
    start_on_terminal(t, dir.path(), {"in", "z", "r"}, kUtf8);
    std::string screen;
    hold_then_drain(t, zero_list, screen);
    EXPECT_EQ(finish(t, screen), 0);

    const std::string start = "\r読み込み中 ";
    const std::string completed = shown("処理は終了しました\n");
    ASSERT_EQ(screen.compare(0, start.size(), start), 0) << screen;
    EXPECT_NE(screen.find("% ("), std::string::npos) << screen;
    EXPECT_NE(screen.find(" MB/s)"), std::string::npos) << screen;
    // Blanks over the line, back to its start, and then the message.
    const std::string end = "\r" + completed;
    ASSERT_GT(screen.size(), end.size());
    ASSERT_EQ(screen.compare(screen.size() - end.size(), end.size(), end), 0) << screen;
    std::string before = screen.substr(0, screen.size() - end.size());
    std::string blanks = before.substr(before.rfind('\r') + 1);
    EXPECT_EQ(blanks, std::string(blanks.size(), ' '));
    EXPECT_GE(blanks.size(), 20U);
}

TEST(EndToEndTerminal, ProgressOnALongRunIsClearedBeforeTheLastMessage) {
    for (int people : {200000, 500000}) {
        SCOPED_TRACE(people);
        expect_progress_cleared(SlowRun(people).input);
    }
}

TEST(EndToEndTerminal, NoProgressWhenStandardErrorIsNoTerminal) {
    ScratchDir dir;
    testing_support::write_bytes(dir / "in", SlowRun().input);
    ASSERT_EQ(mkfifo((dir / "z").c_str(), 0644), 0);
    int zero_list = open_reader(dir / "z");
    std::string errors_file = dir.path().string() + ".stderr";
    int err = open(errors_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(err, 0);
    OnTerminal t;
    start_on_terminal(t, dir.path(), {"in", "z", "r"}, kUtf8, kOnTerminal, kOnTerminal, err);
    close(err);
    std::string screen;
    hold_then_drain(t, zero_list, screen);
    EXPECT_EQ(finish(t, screen), 0);
    EXPECT_EQ(screen, shown("処理は終了しました\n"));
    EXPECT_EQ(testing_support::read_bytes(errors_file), "");
    fs::remove(errors_file);
}

// Input from a pipe has no size to measure against.
TEST(EndToEndTerminal, NoProgressWhenTheInputIsNoRegularFile) {
    ScratchDir dir;
    const std::string input = SlowRun().input;
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    OnTerminal t;
    start_on_terminal(t, dir.path(), {"/dev/stdin", "z", "r"}, kUtf8, ends[0]);
    close(ends[0]);
    std::string screen;
    const std::size_t half = input.size() / 2;
    ASSERT_EQ(write(ends[1], input.data(), half), static_cast<ssize_t>(half));
    read_screen(t, screen, 1300);
    ASSERT_EQ(write(ends[1], input.data() + half, input.size() - half), static_cast<ssize_t>(input.size() - half));
    close(ends[1]);
    EXPECT_EQ(finish(t, screen), 0);
    EXPECT_EQ(screen, shown("処理は終了しました\n"));
}

}  // namespace
