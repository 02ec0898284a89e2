// Every text the program writes. Each message has its UTF-8 text (written
// once, here), the Shift_JIS (code page 932) bytes that it is written in where
// a reader takes those (tools/refresh-messages writes them from the UTF-8
// text; a test holds the two together), and, for what a person reads, an
// English text. Each "\n" is written as CR LF where the reader's line ends
// are CR LF. In the formats, %s is a string written byte for byte, %p a file's
// name or another argument of any length, wrapped so that no line passes 79
// columns, and %d and %ld are signed decimal numbers; in the report lines the
// backslash is the single byte 0x5C, which Japanese fonts show as the yen
// sign.
//
// The first part is the format's own: the messages on standard output that
// batch files read, the report and the zero list. They are Japanese for
// everyone and stay byte for byte as they are. The second part is what a
// person reads beside them (warnings, reasons, progress, the help), and no
// line of it fills an 80-column console.
#pragma once

namespace text {

// A text: its Shift_JIS bytes, its UTF-8 text and its English one. A message
// for a person is made with all three; format_text() makes one of the
// format's own, which has no English.
struct Message {
    // Stores the three pointers and copies no text, so what they point to must outlive the
    // Message; string literals do. All three parameters have the same type, so the compiler can't
    // catch two texts passed in the wrong order: Shift_JIS comes first, then UTF-8, then English.
    // Because this constructor takes exactly three arguments, a message written with only two
    // texts doesn't compile. Without it, brace initialization would accept two and leave `english`
    // null, which marks a message as the format's own. It is constexpr so that the messages below
    // can be constants.
    constexpr Message(const char* shift_jis_bytes, const char* utf8_text, const char* english_text)
        : shift_jis(shift_jis_bytes), utf8(utf8_text), english(english_text) {}

    // Written as hex escapes, so the bytes don't depend on the encoding the compiler uses for
    // literals. A hex escape takes in every hex digit after it, so a literal is closed and
    // reopened wherever the next character is 0-9, A-F or a-f: "\x83" "C" is the two bytes 0x83
    // 0x43, while "\x83C" would be one escape too large for a byte. The second byte of a character
    // can be an ASCII letter or even 0x5C, as in "\x95\\", so a byte-wise search for a backslash
    // can hit half a character. '%' and '\n' are never second bytes.
    const char* shift_jis;
    // Has the same conversions in the same order as the Shift_JIS text, and as the English one
    // where there is one, so a single list of arguments fits whichever text is chosen. In
    // kSplitPerson, for example, each text takes %ld, %d, %p, %ld. A translation that needs
    // another word order must still keep that sequence. These are ordinary literals and not u8
    // ones, so the compiler has to both read the source and encode literals as UTF-8, which MSVC
    // does only when told to (/utf-8).
    const char* utf8;
    // Check for null before using it, since each message made by format_text() has none. A message
    // for a person needs a text here even when it reads the same in both languages: kVersionLine
    // gives "main %s\n" three times for that reason.
    const char* english;  // nullptr: the format's own, Japanese for everyone
};

// Formats nothing, despite its name: the conversions such as %s and %ld stay in the texts as they
// are, to be filled in when the message is written. It passes nullptr as the third text, so that a
// missing English text is a stated choice and not a forgotten argument. The order is Shift_JIS
// first, then UTF-8, as in the constructor, and a swap would compile. It must stay constexpr,
// because the constants below are initialized from its result.
constexpr Message format_text(const char* shift_jis, const char* utf8) { return Message(shift_jis, utf8, nullptr); }

// --- The format's own

// (too few arguments)
inline constexpr Message kTooFewArguments = format_text(
    "\x88\xf8\x90\x94\x82\xaa\x8f\xad\x82\xc8\x82\xb7\x82\xac\x82\xdc\x82\xb7\x81I\x81I\n", "引数が少なすぎます！！\n");

// (too many arguments)
inline constexpr Message kTooManyArguments = format_text(
    "\x88\xf8\x90\x94\x82\xaa\x91\xbd\x82\xb7\x82\xac\x82\xdc\x82\xb7\x81I\x81I\n", "引数が多すぎます！！\n");

// (the arguments are wrong)
inline constexpr Message kWrongArguments =
    format_text("\x88\xf8\x90\x94\x82\xaa\x88\xe1\x82\xa2\x82\xdc\x82\xb7\x81I\x81I\n", "引数が違います！！\n");

// (the usage line, shown after each of the three above; it ends in a space)
inline constexpr Message kUsage = format_text(
    "main.exe \x93\xfc\x97\xcd"
    "File \x83]\x83\x8b\x83x\x83\x93out \x88\xea\x94\xcaout \n",
    "main.exe 入力File ゾルベンout 一般out \n");

// (the input file cannot be read)
inline constexpr Message kUnreadable = format_text(
    "\x93\xfc\x97\xcd\x83t\x83@\x83"
    "C\x83\x8b\x82\xaa\x93\xc7\x82\xdf\x82\xdc\x82\xb9\x82\xf1>%s\n",
    "入力ファイルが読めません>%s\n");

// (an output file cannot be created)
inline constexpr Message kUncreatable = format_text(
    "\x8fo\x97\xcd\x83t\x83@\x83"
    "C\x83\x8b\x82\xaa\x8d\xec\x82\xea\x82\xdc\x82\xb9\x82\xf1>%s\n",
    "出力ファイルが作れません>%s\n");

// (an output file cannot be written)
inline constexpr Message kUnwritable = format_text(
    "\x8fo\x97\xcd\x83t\x83@\x83"
    "C\x83\x8b\x82\xc9\x8f\x91\x82\xaf\x82\xdc\x82\xb9\x82\xf1>%s\n",
    "出力ファイルに書けません>%s\n");

// (a number in the input is out of range: file name, line number)
inline constexpr Message kOutOfRange = format_text(
    "\x93\xfc\x97\xcd\x83t\x83@\x83"
    "C\x83\x8b\x82\xcc\x90\x94\x92l\x82\xaa\x94\xcd\x88\xcd\x8aO\x82\xc5\x82\xb7>%s:%ld\n",
    "入力ファイルの数値が範囲外です>%s:%ld\n");

// (processing has finished)
inline constexpr Message kCompleted =
    format_text("\x8f\x88\x97\x9d\x82\xcd\x8fI\x97\xb9\x82\xb5\x82\xdc\x82\xb5\x82\xbd\n", "処理は終了しました\n");

// The report's lines: people; people - zero_people; top_total_person,
// top_total; top_single_person, top_single; grand_total.
inline constexpr Message kReportPeople = format_text(
    "%ld \x90l\x82\xaa\x93\xfc\x82\xea\x82\xbd\x82\xe6\x82\xa4\x82\xc5\x82\xb7\x81"
    "B\n",
    "%ld 人が入れたようです。\n");
// Takes one number, the count of people left once those with a zero sum are taken out: with 10
// people of whom 3 come to zero, it is given 7 and not 3. The literal is split before "0\x89~"
// because the 0 is a hex digit and would otherwise join the escape \xbf before it. The '~' there
// is no punctuation but the second byte (0x7E) of the character 円. There is no space before %ld
// and one after it, and both are part of the fixed bytes.
inline constexpr Message kReportNonZeroPeople = format_text(
    "\x82\xbb\x82\xcc\x82\xa4\x82\xbf"
    "0\x89~\x82\xcc\x90l\x82\xf0\x8f\x9c\x82\xad\x82\xc6%ld "
    "\x90l\x82\xaa\x93\xfc\x82\xea\x82\xbd\x82\xe6\x82\xa4\x82\xc5\x82\xb7\x81"
    "B\n",
    "そのうち0円の人を除くと%ld 人が入れたようです。\n");
// Takes the person number (%d) first and that person's total (%ld) second; the two differ in type
// as well as meaning, so the arguments can't trade places. Person 12 with a total of 5000 gives
// "最高金額 >>12 の人：\5000". The full-width colon is the pair 0x81 0x46, written "\x81" "F" because F
// is a hex digit. The backslash after it is therefore a character of its own and not the second
// half of one, and it must stay doubled in the source to come out as a single byte.
inline constexpr Message kReportTopTotal = format_text(
    "\x8d\xc5\x8d\x82\x8b\xe0\x8az >>%d \x82\xcc\x90l\x81"
    "F\\%ld\n",
    "最高金額 >>%d の人：\\%ld\n");
// Has the same argument order as kReportTopTotal, but is about the largest single amount and not
// the largest sum, so the two lines can name different people. If person 1 has records of 300 and
// 400 and person 2 has one of 500, the line above shows person 1 with 700 and this one shows
// person 2 with 500. The leading 1 is a plain ASCII digit and belongs to the wording ("1回の", of
// one time); it is not a number to be filled in.
inline constexpr Message kReportTopSingle = format_text(
    "1\x89\xf1\x82\xcc\x8d\xc5\x8d\x82\x8b\xe0\x8az >>%d \x82\xcc\x90l\x81"
    "F\\%ld\n",
    "1回の最高金額 >>%d の人：\\%ld\n");
// Takes only the amount, with no person number before it: a grand total of 1200 gives "合計金額
// ：\1200". Unlike the two lines above, this one has an ASCII space before the full-width colon. It
// looks like a slip in spacing, but it is part of the bytes that must not change, so keep it in
// both the Shift_JIS and the UTF-8 text. The split before F is again there to keep that letter out
// of the escape \x81.
inline constexpr Message kReportGrandTotal = format_text(
    "\x8d\x87\x8cv\x8b\xe0\x8az \x81"
    "F\\%ld\n",
    "合計金額 ：\\%ld\n");

// A zero-list line: the person number of a run whose sum is zero.
inline constexpr char kZeroListLine[] = "*%d\n";

// The choice prompt, written without a line end.
inline constexpr char kPrompt[] = ">";

// --- For a person: standard error, and the help

// (the version)
inline constexpr Message kVersionLine{"main %s\n", "main %s\n", "main %s\n"};

// Warnings. Each names the file on a line of its own.

// (the records end at a line that is not a record, yet a later line is one:
// the line that ended them, the file, that line again, the later line)
inline constexpr Message kRecordsEndEarly{
    "\x8cx\x8d\x90: %ld "
    "\x8ds\x96\xda\x82\xaa\x8bL\x98^\x82\xc6\x82\xb5\x82\xc4\x93\xc7\x82\xdf\x82\xc8\x82\xa2\x82\xbd\x82\xdf\x81"
    "A\x8fW\x8cv\x82\xcd\x82\xbb\x82\xb1\x82\xc5\x8e~\x82\xdc\x82\xe8\x82\xdc\x82\xb5\x82\xbd\x81"
    "B\n  \x83t\x83@\x83"
    "C\x83\x8b: %p\n  %ld "
    "\x8ds\x96\xda\x82\xa9\x82\xe7\x8c\xe3\x82\xeb\x82\xcd\x90\x94\x82\xa6\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1 "
    "(%ld \x8ds\x96\xda\x82\xc9\x82\xe0\x8bL\x98^\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb7)\x81"
    "B\n  \x8e~\x82\xdc\x82\xc1\x82\xbd\x8ds\x82\xf0\x92\xbc\x82\xb7\x82\xa9\x8d\xed\x8f\x9c\x82\xb5\x82\xc4\x81"
    "A\x82\xe0\x82\xa4\x88\xea\x93x\x8e\xc0\x8ds\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n",
    "警告: %ld 行目が記録として読めないため、集計はそこで止まりました。\n"
    "  ファイル: %p\n"
    "  %ld 行目から後ろは数えていません (%ld 行目にも記録があります)。\n"
    "  止まった行を直すか削除して、もう一度実行してください。\n",
    "Warning: line %ld is not a record, so the tally stopped there.\n"
    "  File: %p\n"
    "  Nothing from line %ld on was counted,\n"
    "  though line %ld holds a record.\n"
    "  Fix or delete that line, then run again.\n"};

// (the same, at a blank line)
inline constexpr Message kBlankLineEndsRecords{
    "\x8cx\x8d\x90: %ld \x8ds\x96\xda\x82\xaa\x8b\xf3\x8ds\x82\xcc\x82\xbd\x82\xdf\x81"
    "A\x8fW\x8cv\x82\xcd\x82\xbb\x82\xb1\x82\xc5\x8e~\x82\xdc\x82\xe8\x82\xdc\x82\xb5\x82\xbd\x81"
    "B\n  \x83t\x83@\x83"
    "C\x83\x8b: %p\n  %ld "
    "\x8ds\x96\xda\x82\xa9\x82\xe7\x8c\xe3\x82\xeb\x82\xcd\x90\x94\x82\xa6\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1 "
    "(%ld \x8ds\x96\xda\x82\xc9\x82\xe0\x8bL\x98^\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb7)\x81"
    "B\n  \x8b\xf3\x8ds\x82\xf0\x8d\xed\x8f\x9c\x82\xb5\x82\xc4\x81"
    "A\x82\xe0\x82\xa4\x88\xea\x93x\x8e\xc0\x8ds\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n",
    "警告: %ld 行目が空行のため、集計はそこで止まりました。\n"
    "  ファイル: %p\n"
    "  %ld 行目から後ろは数えていません (%ld 行目にも記録があります)。\n"
    "  空行を削除して、もう一度実行してください。\n",
    "Warning: line %ld is blank, so the tally stopped there.\n"
    "  File: %p\n"
    "  Nothing from line %ld on was counted,\n"
    "  though line %ld holds a record.\n"
    "  Delete the blank line, then run again.\n"};

// (the records end inside a line too long to read whole, after its first
// part was counted, and a later part or line is a record: the long line,
// the file, the line of the later record)
inline constexpr Message kLongLineStopsInside{
    "\x8cx\x8d\x90: %ld \x8ds\x96\xda\x82\xaa\x92\xb7\x82\xb7\x82\xac\x82\xe9\x82\xbd\x82\xdf\x81"
    "A\x8fW\x8cv\x82\xcd\x82\xbb\x82\xcc\x8ds\x82\xcc\x93r\x92\x86\x82\xc5\x8e~"
    "\x82\xdc\x82\xe8\x82\xdc\x82\xb5\x82\xbd\x81"
    "B\n  \x83t\x83@\x83"
    "C\x83\x8b: %p\n  1 \x8ds\x82\xcd\x94\xbc\x8ap 1021 \x95\xb6\x8e\x9a (\x91S\x8ap 510 \x95\xb6\x8e\x9a) "
    "\x82\xdc\x82\xc5\x82\xc5\x81"
    "A\x92\xb4\x82\xa6\x82\xbd\x95\xaa\x82\xcd\x8e\x9f\x82\xcc\x8ds\x82\xc6\x82\xb5\x82\xc4\n  "
    "\x93\xc7\x82\xdd\x82\xdc\x82\xb7\x81"
    "B%ld \x8ds\x96\xda\x82\xcc\x8bL\x98^\x82\xc8\x82\xc7\x81"
    "A\x8e~"
    "\x82\xdc\x82\xc1\x82\xbd\x82\xc6\x82\xb1\x82\xeb\x82\xa9\x82\xe7\x8c\xe3\x82\xeb\x82\xcd\x90\x94\x82\xa6\x82\xc4"
    "\x82\xa2\x82\xdc\x82\xb9\x82\xf1\x81"
    "B\n  \x92\xb7\x82\xa2\x8ds\x82\xf0\x92Z\x82\xad\x82\xb5\x82\xc4 (\x8bL\x98^\x82\xcd 1 \x8ds\x82\xc9 1 "
    "\x8c\x8f)\x81"
    "A\x82\xe0\x82\xa4\x88\xea\x93x\x8e\xc0\x8ds\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n",
    "警告: %ld 行目が長すぎるため、集計はその行の途中で止まりました。\n"
    "  ファイル: %p\n"
    "  1 行は半角 1021 文字 (全角 510 文字) までで、超えた分は次の行として\n"
    "  読みます。%ld 行目の記録など、止まったところから後ろは数えていません。\n"
    "  長い行を短くして (記録は 1 行に 1 件)、もう一度実行してください。\n",
    "Warning: line %ld is too long, so the tally stopped in the middle of it.\n"
    "  File: %p\n"
    "  A line holds at most 1021 half-width characters (510 full-width); the rest\n"
    "  is read as the next line. Nothing after the stop was counted, though\n"
    "  line %ld holds a record.\n"
    "  Make the line shorter (one record a line), then run again.\n"};

// (the records end at the start of a line too long to read whole, and a
// later part or line is a record: the long line, the file, the later record)
inline constexpr Message kLongLineNotRead{
    "\x8cx\x8d\x90: %ld "
    "\x8ds\x96\xda\x82\xcd\x92\xb7\x82\xb7\x82\xac\x82\xc4\x8bL\x98^"
    "\x82\xc6\x82\xb5\x82\xc4\x93\xc7\x82\xdf\x82\xb8\x81"
    "A\x8fW\x8cv\x82\xcd\x82\xbb\x82\xb1\x82\xc5\x8e~\x82\xdc\x82\xe8\x82\xdc\x82\xb5\x82\xbd\x81"
    "B\n  \x83t\x83@\x83"
    "C\x83\x8b: %p\n  1 \x8ds\x82\xcd\x94\xbc\x8ap 1021 \x95\xb6\x8e\x9a (\x91S\x8ap 510 \x95\xb6\x8e\x9a) "
    "\x82\xdc\x82\xc5\x82\xc5\x82\xb7\x81"
    "B\n  %ld \x8ds\x96\xda\x82\xcc\x8bL\x98^\x82\xc8\x82\xc7\x81"
    "A\x8e~"
    "\x82\xdc\x82\xc1\x82\xbd\x82\xc6\x82\xb1\x82\xeb\x82\xa9\x82\xe7\x8c\xe3\x82\xeb\x82\xcd\x90\x94\x82\xa6\x82\xc4"
    "\x82\xa2\x82\xdc\x82\xb9\x82\xf1\x81"
    "B\n  \x92\xb7\x82\xa2\x8ds\x82\xf0\x92Z\x82\xad\x82\xb5\x82\xc4 (\x8bL\x98^\x82\xcd 1 \x8ds\x82\xc9 1 "
    "\x8c\x8f)\x81"
    "A\x82\xe0\x82\xa4\x88\xea\x93x\x8e\xc0\x8ds\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n",
    "警告: %ld 行目は長すぎて記録として読めず、集計はそこで止まりました。\n"
    "  ファイル: %p\n"
    "  1 行は半角 1021 文字 (全角 510 文字) までです。\n"
    "  %ld 行目の記録など、止まったところから後ろは数えていません。\n"
    "  長い行を短くして (記録は 1 行に 1 件)、もう一度実行してください。\n",
    "Warning: line %ld is too long to be read as a record, so the tally\n"
    "  stopped there.\n"
    "  File: %p\n"
    "  A line holds at most 1021 half-width characters (510 full-width).\n"
    "  Nothing after the stop was counted, though line %ld holds a record.\n"
    "  Make the line shorter (one record a line), then run again.\n"};

// (with --strict, where no record follows: the first line after the records
// that is not blank, the file)
inline constexpr Message kNotARecord{
    "\x8cx\x8d\x90: %ld \x8ds\x96\xda\x82\xcd\x8bL\x98^\x82\xc5\x82\xcd\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81"
    "B\n  \x83t\x83@\x83"
    "C\x83\x8b: %p\n  \x8bL\x98^\x82\xcd\x81"
    "A\x82\xbb\x82\xcc\x91O\x82\xcc\x8ds\x82\xdc\x82\xc5\x82\xb7\x82\xd7\x82\xc4\x90\x94\x82\xa6\x82\xdc\x82\xb5\x82"
    "\xbd\x81"
    "B\n  \x8d\x87\x8cv\x82\xe2\x83\x81\x83\x82\x82\xcc\x8ds\x82\xc8\x82\xe7\x8d\xed\x8f\x9c\x82\xb5\x81"
    "A\x8f\x91\x82\xab\x8a\xd4\x88\xe1\x82\xa2\x82\xc8\x82\xe7\x92\xbc\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2"
    "\x81"
    "B\n",
    "警告: %ld 行目は記録ではありません。\n"
    "  ファイル: %p\n"
    "  記録は、その前の行まですべて数えました。\n"
    "  合計やメモの行なら削除し、書き間違いなら直してください。\n",
    "Warning: line %ld is not a record.\n"
    "  File: %p\n"
    "  Every record before it was counted.\n"
    "  Delete it if it is a total or a note; fix it if it is a mistyped record.\n"};

// (with --strict, where no record follows: the records end inside a line
// too long to read whole, after its first part was counted: the line, the
// file)
inline constexpr Message kLongLineStopsInsideAtEnd{
    "\x8cx\x8d\x90: %ld \x8ds\x96\xda\x82\xaa\x92\xb7\x82\xb7\x82\xac\x82\xe9\x82\xbd\x82\xdf\x81"
    "A\x8fW\x8cv\x82\xcd\x82\xbb\x82\xcc\x8ds\x82\xcc\x93r\x92\x86\x82\xc5\x8e~"
    "\x82\xdc\x82\xe8\x82\xdc\x82\xb5\x82\xbd\x81"
    "B\n  \x83t\x83@\x83"
    "C\x83\x8b: %p\n  1 \x8ds\x82\xcd\x94\xbc\x8ap 1021 \x95\xb6\x8e\x9a (\x91S\x8ap 510 \x95\xb6\x8e\x9a) "
    "\x82\xdc\x82\xc5\x82\xc5\x82\xb7\x81"
    "B\x8e~\x82\xdc\x82\xc1\x82\xbd\x82\xc6\x82\xb1\x82\xeb\x82\xe6\x82\xe8\x91O\x82\xcc\n  "
    "\x8bL\x98^\x82\xcd\x82\xb7\x82\xd7\x82\xc4\x90\x94\x82\xa6\x82\xdc\x82\xb5\x82\xbd\x82\xaa\x81"
    "A\x82\xbb\x82\xcc\x8ds\x82\xcc\x8e"
    "c\x82\xe8\x82\xcd\x8bL\x98^\x82\xc6\x82\xb5\x82\xc4\x93\xc7\x82\xdf\x82\xdc\x82\xb9\x82\xf1\x81"
    "B\n  \x92\xb7\x82\xa2\x8ds\x82\xf0\x92Z\x82\xad\x82\xb7\x82\xe9\x82\xa9\x81"
    "A\x8bL\x98^"
    "\x82\xc5\x82\xc8\x82\xa2\x95\x94\x95\xaa\x82\xf0\x8d\xed\x8f\x9c\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2"
    "\x81"
    "B\n",
    "警告: %ld 行目が長すぎるため、集計はその行の途中で止まりました。\n"
    "  ファイル: %p\n"
    "  1 行は半角 1021 文字 (全角 510 文字) までです。止まったところより前の\n"
    "  記録はすべて数えましたが、その行の残りは記録として読めません。\n"
    "  長い行を短くするか、記録でない部分を削除してください。\n",
    "Warning: line %ld is too long, so the tally stopped in the middle of it.\n"
    "  File: %p\n"
    "  A line holds at most 1021 half-width characters (510 full-width). Every\n"
    "  record before the stop was counted; the rest of the line is no record.\n"
    "  Make the line shorter, or delete what is not a record.\n"};

// (with --strict, where no record follows: the records end at the start of
// a line too long to read whole: the line, the file)
inline constexpr Message kLongLineNotReadAtEnd{
    "\x8cx\x8d\x90: %ld \x8ds\x96\xda\x82\xaa\x92\xb7\x82\xb7\x82\xac\x82\xc4\x81"
    "A\x8bL\x98^\x82\xc6\x82\xb5\x82\xc4\x93\xc7\x82\xdf\x82\xdc\x82\xb9\x82\xf1\x81"
    "B\n  \x83t\x83@\x83"
    "C\x83\x8b: %p\n  1 \x8ds\x82\xcd\x94\xbc\x8ap 1021 \x95\xb6\x8e\x9a (\x91S\x8ap 510 \x95\xb6\x8e\x9a) "
    "\x82\xdc\x82\xc5\x82\xc5\x82\xb7\x81"
    "B\x8bL\x98^\x82\xcd\x81"
    "A\x82\xbb\x82\xcc\x91O\x82\xcc\x8ds\x82\xdc\x82\xc5\n  "
    "\x82\xb7\x82\xd7\x82\xc4\x90\x94\x82\xa6\x82\xdc\x82\xb5\x82\xbd\x81"
    "B\x8bL\x98^\x82\xc5\x82\xc8\x82\xa2\x8ds\x82\xc8\x82\xe7\x8d\xed\x8f\x9c\x82\xb5\x81"
    "A\x8bL\x98^\x82\xc8\x82\xe7\x92Z\x82\xad\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n",
    "警告: %ld 行目が長すぎて、記録として読めません。\n"
    "  ファイル: %p\n"
    "  1 行は半角 1021 文字 (全角 510 文字) までです。記録は、その前の行まで\n"
    "  すべて数えました。記録でない行なら削除し、記録なら短くしてください。\n",
    "Warning: line %ld is too long to be read as a record.\n"
    "  File: %p\n"
    "  A line holds at most 1021 half-width characters (510 full-width). Every\n"
    "  record before it was counted. Delete the line if it is no record;\n"
    "  make it shorter if it is one.\n"};

// (a line too long to read whole was read in parts, and a later part was
// counted as a record of its own: the line, the file)
inline constexpr Message kLongLine{
    "\x8cx\x8d\x90: %ld \x8ds\x96\xda\x82\xaa\x92\xb7\x82\xb7\x82\xac\x82\xe9\x82\xbd\x82\xdf\x81"
    "A\x93r\x92\x86\x82\xc5\x8b\xe6\x90\xd8\x82\xc1\x82\xc4\x95\xca\x81X\x82\xcc\x8ds\x82\xc6\x82\xb5\x82\xc4\x93\xc7"
    "\x82\xdd\x82\xdc\x82\xb5\x82\xbd\x81"
    "B\n  \x83t\x83@\x83"
    "C\x83\x8b: %p\n  1 \x8ds\x82\xcd\x94\xbc\x8ap 1021 \x95\xb6\x8e\x9a (\x91S\x8ap 510 \x95\xb6\x8e\x9a) "
    "\x82\xdc\x82\xc5\x82\xc5\x82\xb7\x81"
    "B\x8b\xe6\x90\xd8\x82\xc1\x82\xbd\x82\xa0\x82\xc6\x82\xcc\x95\x94\x95\xaa\x82\xe0\x81"
    "A\n  \x95\xca\x82\xcc\x8bL\x98^\x82\xc6\x82\xb5\x82\xc4\x90\x94\x82\xa6\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81"
    "B\x8bL\x98^\x82\xcd 1 \x8ds\x82\xc9 1 "
    "\x8c\x8f\x82\xb8\x82\xc2\x8f\x91\x82\xa2\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n",
    "警告: %ld 行目が長すぎるため、途中で区切って別々の行として読みました。\n"
    "  ファイル: %p\n"
    "  1 行は半角 1021 文字 (全角 510 文字) までです。区切ったあとの部分も、\n"
    "  別の記録として数えています。記録は 1 行に 1 件ずつ書いてください。\n",
    "Warning: line %ld is too long, so it was read in parts, each as a line.\n"
    "  File: %p\n"
    "  A line holds at most 1021 half-width characters (510 full-width). The\n"
    "  later parts were counted as records of their own. Write one record a line.\n"};

// (no record was read from a file that holds other lines: the file, the
// first line that is not blank)
inline constexpr Message kNoRecords{
    "\x8cx\x8d\x90: \x8bL\x98^\x82\xf0 1 "
    "\x8c\x8f\x82\xe0\x93\xc7\x82\xdd\x8e\xe6\x82\xea\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81"
    "B\n  \x83t\x83@\x83"
    "C\x83\x8b: %p\n  %ld \x8ds\x96\xda\x82\xaa\x8bL\x98^\x82\xc5\x82\xcd\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81"
    "B\x8bL\x98^\x82\xcd\x81u100 *1\x81v\x82\xcc\x82\xe6\x82\xa4\x82\xc9\x81"
    "A\n  \x8b\xe0\x8az\x81"
    "A*\x81"
    "A\x94\xd4\x8d\x86\x82\xf0\x94\xbc\x8ap\x82\xc5\x81"
    "A1 \x8ds\x82\xc9 1 \x8c\x8f\x82\xb8\x82\xc2\x8f\x91\x82\xab\x82\xdc\x82\xb7\n  "
    "(\x8a\xd4\x82\xcc\x8b\xf3\x94\x92\x82\xcd\x82\xa0\x82\xc1\x82\xc4\x82\xe0\x82\xc8\x82\xad\x82\xc4\x82\xe0\x82\xa9"
    "\x82\xdc\x82\xa2\x82\xdc\x82\xb9\x82\xf1)\x81"
    "B\n",
    "警告: 記録を 1 件も読み取れませんでした。\n"
    "  ファイル: %p\n"
    "  %ld 行目が記録ではありません。記録は「100 *1」のように、\n"
    "  金額、*、番号を半角で、1 行に 1 件ずつ書きます\n"
    "  (間の空白はあってもなくてもかまいません)。\n",
    "Warning: no record could be read.\n"
    "  File: %p\n"
    "  Line %ld is not a record. Write one record a line, such as \"100 *1\":\n"
    "  the amount, * and the person's number, in half-width digits (blanks\n"
    "  between them or not).\n"};

// (the input was saved as UTF-16: the file)
inline constexpr Message kInputIsUtf16{
    "\x8cx\x8d\x90: \x83t\x83@\x83"
    "C\x83\x8b\x82\xaa UTF-16 \x82\xc5\x95\xdb\x91\xb6\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xe9\x82\xbd\x82\xdf\x81"
    "A\x8bL\x98^\x82\xf0\x93\xc7\x82\xdd\x8e\xe6\x82\xea\x82\xdc\x82\xb9\x82\xf1\x81"
    "B\n  \x83t\x83@\x83"
    "C\x83\x8b: %p\n  \x83\x81\x83\x82\x92\xa0\x82\xc5\x8aJ\x82\xab\x81"
    "A\x81u\x96\xbc\x91O\x82\xf0\x95t\x82\xaf\x82\xc4\x95\xdb\x91\xb6\x81v\x82\xc5\x95\xb6\x8e\x9a\x83R\x81["
    "\x83h\x82\xf0\x81uANSI\x81v\x82\xa9\x81uUTF-8\x81v\x82\xc9\n  "
    "\x82\xb5\x82\xc4\x95\xdb\x91\xb6\x82\xb5\x92\xbc\x82\xb5\x82\xc4\x82\xa9\x82\xe7\x81"
    "A\x82\xe0\x82\xa4\x88\xea\x93x\x8e\xc0\x8ds\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n",
    "警告: ファイルが UTF-16 で保存されているため、記録を読み取れません。\n"
    "  ファイル: %p\n"
    "  メモ帳で開き、「名前を付けて保存」で文字コードを「ANSI」か「UTF-8」に\n"
    "  して保存し直してから、もう一度実行してください。\n",
    "Warning: the file is saved as UTF-16, which holds no records this program\n"
    "  reads.\n"
    "  File: %p\n"
    "  In Notepad, use Save As with the encoding ANSI or UTF-8, then run again.\n"};

// (a person number's records start again after another number's: the line
// where they start again, the number, the file, how many numbers are split)
inline constexpr Message kSplitPerson{
    "\x8cx\x8d\x90: %ld \x8ds\x96\xda\x82\xa9\x82\xe7\x81"
    "A\x94\xd4\x8d\x86 %d "
    "\x82\xcc\x8bL\x98^\x82\xaa\x82\xdc\x82\xbd\x8en\x82\xdc\x82\xc1\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81"
    "B\n  \x83t\x83@\x83"
    "C\x83\x8b: %p\n  "
    "\x97\xa3\x82\xea\x82\xbd\x8bL\x98^"
    "\x82\xcd\x95\xca\x82\xcc\x90l\x82\xc6\x82\xb5\x82\xc4\x90\x94\x82\xa6\x82\xbd\x82\xbd\x82\xdf\x81"
    "A\x82\xbb\x82\xcc\x90l\x82\xcc\x8d\x87\x8cv\x82\xcd\x81"
    "A\x83[\x83\x8d\x88\xea\x97\x97\x82\xc9\x82\xe0\n  "
    "\x83\x8c\x83|\x81[\x83g\x82\xc9\x82\xe0\x90\xb3\x82\xb5\x82\xad\x8fo\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1 "
    "(\x8bL\x98^\x82\xaa\x97\xa3\x82\xea\x82\xc4\x82\xa2\x82\xe9\x94\xd4\x8d\x86\x82\xcd\x91S\x95\x94\x82\xc5 %ld "
    "\x8c\xc2)\x81"
    "B\n  \x93\xaf\x82\xb6\x94\xd4\x8d\x86\x82\xcc\x8bL\x98^\x82\xf0\x91\xb1\x82\xaf\x82\xc4\x95\xc0\x82\xd7\x82\xc4 "
    "(\x83\x81\x83\x82\x92\xa0\x82\xc8\x82\xe7\x90\xd8\x82\xe8\x8e\xe6\x82\xc1\x82\xc4\x93\\\x82\xe8\x95t\x82\xaf\x82"
    "\xdc\x82\xb7)\x81"
    "A\n  \x82\xe0\x82\xa4\x88\xea\x93x\x8e\xc0\x8ds\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n  "
    "\x95\xc0\x82\xd7\x91\xd6\x82\xa6\x82\xb8\x82\xc9\x94\xd4\x8d\x86\x82\xb2\x82\xc6\x82\xc9\x8d\x87\x8cv\x82\xb7\x82"
    "\xe9\x82\xc8\x82\xe7\x81"
    "A--by-person \x82\xf0\x95t\x82\xaf\x82\xc4\x8e\xc0\x8ds\x82\xb5\x82\xdc\x82\xb7\x81"
    "B\n",
    "警告: %ld 行目から、番号 %d の記録がまた始まっています。\n"
    "  ファイル: %p\n"
    "  離れた記録は別の人として数えたため、その人の合計は、ゼロ一覧にも\n"
    "  レポートにも正しく出ていません (記録が離れている番号は全部で %ld 個)。\n"
    "  同じ番号の記録を続けて並べて (メモ帳なら切り取って貼り付けます)、\n"
    "  もう一度実行してください。\n"
    "  並べ替えずに番号ごとに合計するなら、--by-person を付けて実行します。\n",
    "Warning: from line %ld, the records of number %d start again.\n"
    "  File: %p\n"
    "  Records apart were counted as different people, so their totals are wrong\n"
    "  in the zero list and the report (split numbers: %ld).\n"
    "  Move each person's records together (cut and paste in Notepad), then run\n"
    "  again; or run again with --by-person, which totals each number's records\n"
    "  wherever they stand.\n"};

// (the person numbers could not be checked for records apart, for want of
// memory or of a second read of the file: the file)
inline constexpr Message kSplitUnchecked{
    "\x8cx\x8d\x90: "
    "\x93\xaf\x82\xb6\x94\xd4\x8d\x86\x82\xcc\x8bL\x98^"
    "\x82\xaa\x91\xb1\x82\xaf\x82\xc4\x95\xc0\x82\xf1\x82\xc5\x82\xa2\x82\xe9\x82\xa9\x82\xf0\x8am\x82\xa9\x82\xdf\x82"
    "\xe7\x82\xea\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81"
    "B\n  \x83t\x83@\x83"
    "C\x83\x8b: %p\n  \x83\x81\x83\x82\x83\x8a\x82\xaa\x91\xab\x82\xe8\x82\xc8\x82\xa2\x82\xa9\x81"
    "A\x83t\x83@\x83"
    "C\x83\x8b\x82\xf0\x93\xc7\x82\xdd\x92\xbc\x82\xb9\x82\xc8\x82\xa9\x82\xc1\x82\xbd\x82\xbd\x82\xdf\x82\xc5\x82\xb7"
    "\x81"
    "B\x8fW\x8cv\x82\xcd\x82\xc5\x82\xab\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81"
    "B\n  \x8am\x82\xa9\x82\xdf\x82\xe9\x82\xc9\x82\xcd\x81"
    "A\x82\xd9\x82\xa9\x82\xcc\x83v\x83\x8d\x83O\x83\x89\x83\x80\x82\xf0\x95\xc2\x82\xb6\x82\xc4\x81"
    "A\x82\xe0\x82\xa4\x88\xea\x93x\x8e\xc0\x8ds\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n",
    "警告: 同じ番号の記録が続けて並んでいるかを確かめられませんでした。\n"
    "  ファイル: %p\n"
    "  メモリが足りないか、ファイルを読み直せなかったためです。集計はできています。\n"
    "  確かめるには、ほかのプログラムを閉じて、もう一度実行してください。\n",
    "Warning: it could not be checked that each person's records stand together\n"
    "  (too little memory, or the file could not be read again). The tally is done.\n"
    "  File: %p\n"
    "  To check, close other programs, then run again.\n"};

// (a line holds a CR anywhere but right before its line feed: the line, the
// file)
inline constexpr Message kCrInLine{
    "\x8cx\x8d\x90: %ld \x8ds\x96\xda\x82\xc9\x81"
    "A\x89\xfc\x8ds\x82\xc9\x82\xc8\x82\xc1\x82\xc4\x82\xa2\x82\xc8\x82\xa2 CR (\x95\x9c\x8b"
    "A) \x82\xcc\x95\xb6\x8e\x9a\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb7\x81"
    "B\n  \x83t\x83@\x83"
    "C\x83\x8b: %p\n  CR \x82\xcd\x93\xc7\x82\xdd\x94\xf2\x82\xce\x82\xb7\x82\xbd\x82\xdf\x81"
    "A\x82\xbb\x82\xcc\x91O\x8c\xe3\x82\xcd\x82\xc2\x82\xc8\x82\xaa\x82\xc1\x82\xc4\x93\xc7\x82\xdc\x82\xea\x82\xc4\x82"
    "\xa2\x82\xdc\x82\xb7\x81"
    "B\x89\xfc\x8ds\x82\xaa CR \x82\xbe\x82\xaf\x82\xcc\n  \x83t\x83@\x83"
    "C\x83\x8b\x82\xc8\x82\xe7\x91S\x91\xcc\x82\xaa 1 \x8ds\x82\xc9\x82\xc8\x82\xe8\x81"
    "A\x94\xd4\x8d\x86\x82\xe2\x8b\xe0\x8az\x82\xaa\x82\xc2\x82\xc8\x82\xaa\x82\xc1\x82\xc4\x90\x94\x82\xa6\x82\xe7\x82"
    "\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81"
    "B\n  \x83\x81\x83\x82\x92\xa0\x82\xcc\x89"
    "E\x89\xba\x82\xc9\x81uMacintosh (CR)\x81v\x82\xc6\x8fo\x82\xc4\x82\xa2\x82\xbd\x82\xe7\x81"
    "A\x89\xfc\x8ds\x82\xf0\x81uWindows (CRLF)\x81v\x82\xc9\n  "
    "\x82\xb5\x82\xc4\x95\xdb\x91\xb6\x82\xb5\x92\xbc\x82\xb5\x82\xc4\x82\xa9\x82\xe7\x81"
    "A\x82\xe0\x82\xa4\x88\xea\x93x\x8e\xc0\x8ds\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n",
    "警告: %ld 行目に、改行になっていない CR (復帰) の文字があります。\n"
    "  ファイル: %p\n"
    "  CR は読み飛ばすため、その前後はつながって読まれています。改行が CR だけの\n"
    "  ファイルなら全体が 1 行になり、番号や金額がつながって数えられています。\n"
    "  メモ帳の右下に「Macintosh (CR)」と出ていたら、改行を「Windows (CRLF)」に\n"
    "  して保存し直してから、もう一度実行してください。\n",
    "Warning: line %ld holds a CR (carriage return) that ends no line.\n"
    "  File: %p\n"
    "  CRs are skipped, so what stands on either side was read as one. In a file\n"
    "  whose lines end in CR alone, all is one line, its numbers run together.\n"
    "  If Notepad shows \"Macintosh (CR)\" at its lower right, save the file with\n"
    "  \"Windows (CRLF)\" line ends, then run again.\n"};

// Reasons: why a run failed, after the message on standard output that
// names the file.

// (the system's own words for a failure, the file)
inline constexpr Message kReason{
    "\x97\x9d\x97R: %s\n  \x83t\x83@\x83"
    "C\x83\x8b: %p\n",
    "理由: %s\n  ファイル: %p\n", "Reason: %s\n  File: %p\n"};

// (another program holds the file open, as Excel does: the file)
inline constexpr Message kReasonInUse{
    "\x97\x9d\x97R: \x82\xd9\x82\xa9\x82\xcc\x83v\x83\x8d\x83O\x83\x89\x83\x80 (Excel \x82\xc8\x82\xc7) "
    "\x82\xaa\x82\xb1\x82\xcc\x83t\x83@\x83"
    "C\x83\x8b\x82\xf0\x8aJ\x82\xa2\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81"
    "B\n  \x83t\x83@\x83"
    "C\x83\x8b: %p\n  \x82\xbb\x82\xcc\x83v\x83\x8d\x83O\x83\x89\x83\x80\x82\xc5\x83t\x83@\x83"
    "C\x83\x8b\x82\xf0\x95\xc2\x82\xb6\x82\xc4\x82\xa9\x82\xe7\x81"
    "A\x82\xe0\x82\xa4\x88\xea\x93x\x8e\xc0\x8ds\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n",
    "理由: ほかのプログラム (Excel など) がこのファイルを開いています。\n"
    "  ファイル: %p\n"
    "  そのプログラムでファイルを閉じてから、もう一度実行してください。\n",
    "Reason: another program (Excel, say) has the file open.\n"
    "  File: %p\n"
    "  Close it there, then run again.\n"};

// (an output was refused: it is the input, by the same name)
inline constexpr Message kReasonIsTheInput{
    "\x97\x9d\x97R: \x8fo\x97\xcd\x82\xc9\x93\xfc\x97\xcd\x83t\x83@\x83"
    "C\x83\x8b\x82\xcc\x96\xbc\x91O\x82\xaa\x8ew\x92\xe8\x82\xb3\x82\xea\x82\xbd\x82\xbd\x82\xdf\x81"
    "A\x8f\x91\x82\xab\x8d\x9e\x82\xdd\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81"
    "B\n  \x83t\x83@\x83"
    "C\x83\x8b: %p\n  "
    "\x8fo\x97\xcd\x82\xc9\x82\xcd\x95\xca\x82\xcc\x96\xbc\x91O\x82\xf0\x8ew\x92\xe8\x82\xb5\x82\xc4\x82\xad\x82\xbe"
    "\x82\xb3\x82\xa2\x81"
    "B\n",
    "理由: 出力に入力ファイルの名前が指定されたため、書き込みませんでした。\n"
    "  ファイル: %p\n"
    "  出力には別の名前を指定してください。\n",
    "Reason: an output was given the input's name, so nothing was written to it.\n"
    "  File: %p\n"
    "  Give the output another name.\n"};

// (an output was refused: it is the input under another name: the output,
// the input)
inline constexpr Message kReasonSameAsInput{
    "\x97\x9d\x97R: \x8fo\x97\xcd\x82\xcc\x83t\x83@\x83"
    "C\x83\x8b\x82\xaa\x93\xfc\x97\xcd\x83t\x83@\x83"
    "C\x83\x8b\x82\xc6\x93\xaf\x82\xb6\x82\xc8\x82\xcc\x82\xc5\x81"
    "A\x8f\x91\x82\xab\x8d\x9e\x82\xdd\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81"
    "B\n  \x8fo\x97\xcd: %p\n  \x93\xfc\x97\xcd: %p\n  \x8fo\x97\xcd\x82\xc9\x82\xcd\x95\xca\x82\xcc\x83t\x83@\x83"
    "C\x83\x8b\x82\xf0\x8ew\x92\xe8\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n",
    "理由: 出力のファイルが入力ファイルと同じなので、書き込みませんでした。\n"
    "  出力: %p\n"
    "  入力: %p\n"
    "  出力には別のファイルを指定してください。\n",
    "Reason: an output is the same file as the input, so nothing was written to it.\n"
    "  Output: %p\n"
    "  Input: %p\n"
    "  Give the output another file.\n"};

// (an output was refused: the zero list and the report have one name)
inline constexpr Message kReasonBothOutputs{
    "\x97\x9d\x97R: "
    "\x83[\x83\x8d\x88\xea\x97\x97\x82\xc6\x83\x8c\x83|\x81["
    "\x83g\x82\xc9\x93\xaf\x82\xb6\x96\xbc\x91O\x82\xaa\x8ew\x92\xe8\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb7"
    "\x81"
    "B\n  \x83t\x83@\x83"
    "C\x83\x8b: %p\n  "
    "\x95\xca\x81X\x82\xcc\x96\xbc\x91O\x82\xf0\x8ew\x92\xe8\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n",
    "理由: ゼロ一覧とレポートに同じ名前が指定されています。\n"
    "  ファイル: %p\n"
    "  別々の名前を指定してください。\n",
    "Reason: the zero list and the report were given the same name.\n"
    "  File: %p\n"
    "  Give them different names.\n"};

// (an output was refused: the report is the zero list under another name:
// the report, the zero list)
inline constexpr Message kReasonSameAsOther{
    "\x97\x9d\x97R: \x83[\x83\x8d\x88\xea\x97\x97\x82\xc6\x83\x8c\x83|\x81[\x83g\x82\xaa\x93\xaf\x82\xb6\x83t\x83@\x83"
    "C\x83\x8b\x82\xf0\x8ew\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81"
    "B\n  \x83\x8c\x83|\x81[\x83g: %p\n  \x83[\x83\x8d\x88\xea\x97\x97: %p\n  \x95\xca\x81X\x82\xcc\x83t\x83@\x83"
    "C\x83\x8b\x82\xf0\x8ew\x92\xe8\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n",
    "理由: ゼロ一覧とレポートが同じファイルを指しています。\n"
    "  レポート: %p\n"
    "  ゼロ一覧: %p\n"
    "  別々のファイルを指定してください。\n",
    "Reason: the zero list and the report are the same file.\n"
    "  Report: %p\n"
    "  Zero list: %p\n"
    "  Give them different files.\n"};

// (an output was refused: another run is writing it)
inline constexpr Message kReasonBeingWritten{
    "\x97\x9d\x97R: \x95\xca\x82\xcc\x8fW\x8cv\x82\xaa\x81"
    "A\x82\xa2\x82\xdc\x82\xb1\x82\xcc\x83t\x83@\x83"
    "C\x83\x8b\x82\xc9\x8f\x91\x82\xab\x8d\x9e\x82\xf1\x82\xc5\x82\xa2\x82\xdc\x82\xb7\x81"
    "B\n  \x83t\x83@\x83"
    "C\x83\x8b: %p\n  \x82\xbb\x82\xcc\x8fW\x8cv\x82\xaa\x8fI\x82\xed\x82\xc1\x82\xc4\x82\xa9\x82\xe7\x81"
    "A\x82\xe0\x82\xa4\x88\xea\x93x\x8e\xc0\x8ds\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n",
    "理由: 別の集計が、いまこのファイルに書き込んでいます。\n"
    "  ファイル: %p\n"
    "  その集計が終わってから、もう一度実行してください。\n",
    "Reason: another run is writing this file.\n"
    "  File: %p\n"
    "  Run again once it has finished.\n"};

// (a file was refused: its name is empty)
inline constexpr Message kReasonEmptyName{
    "\x97\x9d\x97R: \x96\xbc\x91O\x82\xaa\x8b\xf3\x82\xc5\x82\xb7 (\"\")\x81"
    "B\x83t\x83@\x83"
    "C\x83\x8b\x82\xcc\x96\xbc\x91O\x82\xf0\x8ew\x92\xe8\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n",
    "理由: 名前が空です (\"\")。ファイルの名前を指定してください。\n",
    "Reason: the name is empty (\"\"). Give the file a name.\n"};

// (an output was refused: it is a link that another user made in a folder
// that everyone may write, such as /tmp)
inline constexpr Message kReasonForeignLink{
    "\x97\x9d\x97R: "
    "\x82\xd9\x82\xa9\x82\xcc\x83\x86\x81[\x83U\x81[\x82\xaa\x8b\xa4\x97L\x83t\x83H\x83\x8b\x83_\x81["
    "\x82\xc9\x8d\xec\x82\xc1\x82\xbd\x83\x8a\x83\x93\x83N\x82\xc8\x82\xcc\x82\xc5\x81"
    "A\x82\xbd\x82\xc7\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\n  "
    "(\x92N\x82\xc5\x82\xe0\x8f\x91\x82\xaf\x82\xe9\x83t\x83H\x83\x8b\x83_\x81[\x82\xc5\x82\xcd\x81"
    "A\x91\xbc\x90l\x82\xcc\x83\x8a\x83\x93\x83N\x82\xcd\x8eg\x82\xa2\x82\xdc\x82\xb9\x82\xf1)\x81"
    "B\n  \x83t\x83@\x83"
    "C\x83\x8b: %p\n  \x83\x8a\x83\x93\x83N\x82\xf0\x8d\xed\x8f\x9c\x82\xb7\x82\xe9\x82\xa9\x81"
    "A\x95\xca\x82\xcc\x96\xbc\x91O\x82\xf0\x8ew\x92\xe8\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n",
    "理由: ほかのユーザーが共有フォルダーに作ったリンクなので、たどりませんでした\n"
    "  (誰でも書けるフォルダーでは、他人のリンクは使いません)。\n"
    "  ファイル: %p\n"
    "  リンクを削除するか、別の名前を指定してください。\n",
    "Reason: this is a link that another user made in a folder that everyone may\n"
    "  write, so it was not followed.\n"
    "  File: %p\n"
    "  Delete the link, or give another name.\n"};

// (an output was refused: the lock that keeps two runs apart could not be
// made in a folder of the user's own)
inline constexpr Message kReasonNoLock{
    "\x97\x9d\x97R: \x93\xf1\x82\xc2\x82\xcc\x8fW\x8cv\x82\xaa\x93\xaf\x82\xb6\x83t\x83@\x83"
    "C\x83\x8b\x82\xc9\x93\xaf\x8e\x9e\x82\xc9\x8f\x91\x82\xa9\x82\xc8\x82\xa2\x82\xbd\x82\xdf\x82\xcc\x8c\xae\x82\xf0"
    "\x8d\xec\x82\xea\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81"
    "B\n  \x83t\x83@\x83"
    "C\x83\x8b: %p\n  "
    "\x8c\xae\x82\xcd\x8e\xa9\x95\xaa\x82\xbe\x82\xaf\x82\xaa\x8f\x91\x82\xaf\x82\xe9\x83t\x83H\x83\x8b\x83_\x81[ "
    "($XDG_RUNTIME_DIR\x81"
    "A~/.cache\x81"
    "A$TMPDIR \x82\xa9\n  /tmp) \x82\xc9\x8d\xec\x82\xe8\x82\xdc\x82\xb7\x81"
    "B\x82\xbb\x82\xcc\x83t\x83H\x83\x8b\x83_\x81["
    "\x82\xcc\x8e\x9d\x82\xbf\x8e\xe5\x82\xc6\x8c\xa0\x8c\xc0\x82\xf0\x8am\x82\xa9\x82\xdf\x82\xc4\x82\xad\x82\xbe\x82"
    "\xb3\x82\xa2\x81"
    "B\n",
    "理由: 二つの集計が同じファイルに同時に書かないための鍵を作れませんでした。\n"
    "  ファイル: %p\n"
    "  鍵は自分だけが書けるフォルダー ($XDG_RUNTIME_DIR、~/.cache、$TMPDIR か\n"
    "  /tmp) に作ります。そのフォルダーの持ち主と権限を確かめてください。\n",
    "Reason: the lock that keeps two runs apart could not be made.\n"
    "  File: %p\n"
    "  It goes in a folder that only you can write ($XDG_RUNTIME_DIR, ~/.cache,\n"
    "  $TMPDIR or /tmp): check that folder's owner and permissions.\n"};

// (the same on Windows, where the lock is no file)
inline constexpr Message kReasonNoLockWindows{
    "\x97\x9d\x97R: \x93\xf1\x82\xc2\x82\xcc\x8fW\x8cv\x82\xaa\x93\xaf\x82\xb6\x83t\x83@\x83"
    "C\x83\x8b\x82\xc9\x93\xaf\x8e\x9e\x82\xc9\x8f\x91\x82\xa9\x82\xc8\x82\xa2\x82\xbd\x82\xdf\x82\xcc\x8c\xae\x82\xf0"
    "\x8d\xec\x82\xea\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81"
    "B\n  \x83t\x83@\x83"
    "C\x83\x8b: %p\n  \x82\xb5\x82\xce\x82\xe7\x82\xad\x91\xd2\x82\xc1\x82\xc4\x82\xa9\x82\xe7\x81"
    "A\x82\xe0\x82\xa4\x88\xea\x93x\x8e\xc0\x8ds\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n",
    "理由: 二つの集計が同じファイルに同時に書かないための鍵を作れませんでした。\n"
    "  ファイル: %p\n"
    "  しばらく待ってから、もう一度実行してください。\n",
    "Reason: the lock that keeps two runs apart could not be made.\n"
    "  File: %p\n"
    "  Wait a moment, then run again.\n"};

// (the input was not tallied: it changed while it was read)
inline constexpr Message kReasonInputChanged{
    "\x97\x9d\x97R: \x93\xc7\x82\xf1\x82\xc5\x82\xa2\x82\xe9\x8a\xd4\x82\xc9\x81"
    "A\x83t\x83@\x83"
    "C\x83\x8b\x82\xaa\x95\xcf\x82\xed\x82\xe8\x82\xdc\x82\xb5\x82\xbd\x81"
    "B\n  \x83t\x83@\x83"
    "C\x83\x8b: %p\n  \x83t\x83@\x83"
    "C\x83\x8b\x82\xaa\x8f\x91\x82\xab\x8fI\x82\xed\x82\xc1\x82\xc4\x82\xa9\x82\xe7\x81"
    "A\x82\xe0\x82\xa4\x88\xea\x93x\x8e\xc0\x8ds\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n",
    "理由: 読んでいる間に、ファイルが変わりました。\n"
    "  ファイル: %p\n"
    "  ファイルが書き終わってから、もう一度実行してください。\n",
    "Reason: the file changed while it was being read.\n"
    "  File: %p\n"
    "  Run again when it is complete.\n"};

// (standard output could not take the result: the system's words)
inline constexpr Message kReasonStandardOutput{
    "\x97\x9d\x97R: "
    "\x8c\x8b\x89\xca\x82\xf0\x95W\x8f\x80\x8fo\x97\xcd\x82\xc9\x8f\x91\x82\xaf\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5"
    "\x82\xbd: %s\n",
    "理由: 結果を標準出力に書けませんでした: %s\n", "Reason: the result could not be written to standard output: %s\n"};

// (fewer than three names: the program's name)
inline constexpr Message kReasonTooFew{
    "\x97\x9d\x97R: \x93\xfc\x97\xcd\x83t\x83@\x83"
    "C\x83\x8b\x81"
    "A\x83[\x83\x8d\x88\xea\x97\x97\x81"
    "A\x83\x8c\x83|\x81[\x83g\x82\xcc 3 \x82\xc2\x82\xcc\x96\xbc\x91O\x82\xaa\x95K\x97v\x82\xc5\x82\xb7\x81"
    "B\n  \x8eg\x82\xa2\x95\xfb\x82\xcd %s --help \x82\xc5\x8am\x94"
    "F\x82\xc5\x82\xab\x82\xdc\x82\xb7\x81"
    "B\n",
    "理由: 入力ファイル、ゼロ一覧、レポートの 3 つの名前が必要です。\n"
    "  使い方は %s --help で確認できます。\n",
    "Reason: three names are needed: the input, the zero list and the report.\n"
    "  See %s --help.\n"};

// (more than four arguments: the program's name)
inline constexpr Message kReasonTooMany{
    "\x97\x9d\x97R: \x88\xf8\x90\x94\x82\xcd\x81"
    "A\x93\xfc\x97\xcd\x83t\x83@\x83"
    "C\x83\x8b\x81"
    "A\x83[\x83\x8d\x88\xea\x97\x97\x81"
    "A\x83\x8c\x83|\x81[\x83g\x82\xcc\x96\xbc\x91O\x82\xc6\x83\x82\x81[\x83h\x82\xcc 4 "
    "\x82\xc2\x82\xdc\x82\xc5\x82\xc5\x82\xb7\x81"
    "B\n  \x96\xbc\x91O\x82\xc9\x8b\xf3\x94\x92\x82\xaa\x93\xfc\x82\xe9\x82\xc6\x82\xab\x82\xcd \"...\" "
    "\x82\xc5\x88\xcd\x82\xf1\x82\xc5\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n  \x8eg\x82\xa2\x95\xfb\x82\xcd %s --help \x82\xc5\x8am\x94"
    "F\x82\xc5\x82\xab\x82\xdc\x82\xb7\x81"
    "B\n",
    "理由: 引数は、入力ファイル、ゼロ一覧、レポートの名前とモードの 4 つまでです。\n"
    "  名前に空白が入るときは \"...\" で囲んでください。\n"
    "  使い方は %s --help で確認できます。\n",
    "Reason: at most four arguments: the input, the zero list, the report and the\n"
    "  mode. Put a name that holds spaces in \"...\". See %s --help.\n"};

// (the mode is neither 0 nor 1: the argument)
inline constexpr Message kReasonWrongMode{
    "\x97\x9d\x97R: \x82\xb1\x82\xcc\x83\x82\x81[\x83h\x82\xcd\x8eg\x82\xa6\x82\xdc\x82\xb9\x82\xf1\x81"
    "B\x83\x82\x81[\x83h\x82\xcd 0 \x82\xa9 1 \x82\xc5\x82\xb7 "
    "(\x8f\xc8\x97\xaa\x82\xe0\x82\xc5\x82\xab\x82\xdc\x82\xb7)\x81"
    "B\n  \x83\x82\x81[\x83h: %p\n",
    "理由: このモードは使えません。モードは 0 か 1 です (省略もできます)。\n"
    "  モード: %p\n",
    "Reason: the mode is neither 0 nor 1 (it may be left out).\n"
    "  Mode: %p\n"};

// (an option after the names, where the mode stands: the argument)
inline constexpr Message kReasonOptionAfterNames{
    "\x97\x9d\x97R: "
    "\x82\xb1\x82\xcc\x88\xf8\x90\x94\x82\xcd\x83\x82\x81["
    "\x83h\x82\xc6\x82\xb5\x82\xc4\x8eg\x82\xa6\x82\xdc\x82\xb9\x82\xf1\x81"
    "B\n  \x88\xf8\x90\x94: %p\n  \x83I\x83v\x83V\x83\x87\x83\x93\x82\xcd\x83t\x83@\x83"
    "C\x83\x8b\x96\xbc\x82\xe6\x82\xe8\x91O\x82\xc9\x8f\x91\x82\xa2\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n",
    "理由: この引数はモードとして使えません。\n"
    "  引数: %p\n"
    "  オプションはファイル名より前に書いてください。\n",
    "Reason: this argument is not a mode. Options go before the names.\n"
    "  Argument: %p\n"};

// (no such option: the argument, the program's name, the prefix of a name in
// this folder)
inline constexpr Message kReasonUnknownOption{
    "\x97\x9d\x97R: \x82\xb1\x82\xcc\x83I\x83v\x83V\x83\x87\x83\x93\x82\xcd\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81"
    "B\n  \x83I\x83v\x83V\x83\x87\x83\x93: %p\n  \x8eg\x82\xa6\x82\xe9\x82\xcc\x82\xcd --strict\x81"
    "A--json\x81"
    "A--by-person \x82\xc5\x81"
    "A\x83t\x83@\x83"
    "C\x83\x8b\x96\xbc\x82\xe6\x82\xe8\x91O\x82\xc9\x8f\x91\x82\xab\x82\xdc\x82\xb7\n  (%s --help)\x81"
    "B\n  - \x82\xc5\x8en\x82\xdc\x82\xe9\x96\xbc\x91O\x82\xcc\x83t\x83@\x83"
    "C\x83\x8b\x82\xcd %s-\x96\xbc\x91O "
    "\x82\xcc\x82\xe6\x82\xa4\x82\xc9\x8f\x91\x82\xa2\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n",
    "理由: このオプションはありません。\n"
    "  オプション: %p\n"
    "  使えるのは --strict、--json、--by-person で、ファイル名より前に書きます\n"
    "  (%s --help)。\n"
    "  - で始まる名前のファイルは %s-名前 のように書いてください。\n",
    "Reason: there is no such option.\n"
    "  Option: %p\n"
    "  The options are --strict, --json and --by-person, before the names\n"
    "  (see %s --help).\n"
    "  Give a file whose name begins with - as %s-name.\n"};

// (a number out of range: the line, the file)
inline constexpr Message kReasonOutOfRange{
    "\x97\x9d\x97R: %ld \x8ds\x96\xda\x82\xc5\x81"
    "A\x90\x94\x92l\x82\xaa\x94\xcd\x88\xcd\x8aO\x82\xa9\x81"
    "A\x8d\x87\x8cv\x82\xaa\x91\xe5\x82\xab\x82\xad\x82\xc8\x82\xe8\x82\xb7\x82\xac\x82\xdc\x82\xb5\x82\xbd\x81"
    "B\n  \x83t\x83@\x83"
    "C\x83\x8b: %p\n  \x90\x94\x92l\x82\xcd -2147483648 \x82\xa9\x82\xe7 2147483647 "
    "\x82\xdc\x82\xc5\x82\xc5\x82\xb7\x81"
    "B\n  "
    "\x83[\x83\x8d\x88\xea\x97\x97\x82\xc6\x83\x8c\x83|\x81["
    "\x83g\x82\xcd\x91O\x82\xcc\x82\xdc\x82\xdc\x82\xc5\x82\xb7\x81"
    "B\n  \x90\x94\x92l\x82\xf0\x92\xbc\x82\xb5\x82\xc4\x82\xa9\x82\xe7\x81"
    "A\x82\xe0\x82\xa4\x88\xea\x93x\x8e\xc0\x8ds\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n",
    "理由: %ld 行目で、数値が範囲外か、合計が大きくなりすぎました。\n"
    "  ファイル: %p\n"
    "  数値は -2147483648 から 2147483647 までです。\n"
    "  ゼロ一覧とレポートは前のままです。\n"
    "  数値を直してから、もう一度実行してください。\n",
    "Reason: at line %ld, a number is out of range or a total is too large.\n"
    "  File: %p\n"
    "  Numbers go from -2147483648 to 2147483647. The zero list and the report\n"
    "  are as they were. Fix the number, then run again.\n"};

// (a tally by person could not have the memory for its table: the file,
// how many numbers at least, the MiB it asked for)
inline constexpr Message kReasonByPersonMemory{
    "\x97\x9d\x97R: "
    "\x94\xd4\x8d\x86\x82\xb2\x82\xc6\x82\xc9\x8fW\x8cv\x82\xb7\x82\xe9\x82\xbd\x82\xdf\x82\xcc\x83\x81\x83\x82\x83\x8a"
    "\x82\xaa\x91\xab\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81"
    "B\n  \x83t\x83@\x83"
    "C\x83\x8b: %p\n  \x94\xd4\x8d\x86\x82\xcd %ld \x8c\xc2\x88\xc8\x8f\xe3\x82\xa0\x82\xe8\x81"
    "A%ld MiB \x88\xc8\x8f\xe3\x82\xcc\x83\x81\x83\x82\x83\x8a\x82\xaa\x95K\x97v\x82\xc5\x82\xb7\x81"
    "B\n  "
    "\x83[\x83\x8d\x88\xea\x97\x97\x82\xc6\x83\x8c\x83|\x81["
    "\x83g\x82\xcd\x91O\x82\xcc\x82\xdc\x82\xdc\x82\xc5\x82\xb7\x81"
    "B\n  "
    "\x82\xd9\x82\xa9\x82\xcc\x83v\x83\x8d\x83O\x83\x89\x83\x80\x82\xf0\x95\xc2\x82\xb6\x82\xc4\x82\xa9\x82\xe7\x81"
    "A\x82\xe0\x82\xa4\x88\xea\x93x\x8e\xc0\x8ds\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n",
    "理由: 番号ごとに集計するためのメモリが足りません。\n"
    "  ファイル: %p\n"
    "  番号は %ld 個以上あり、%ld MiB 以上のメモリが必要です。\n"
    "  ゼロ一覧とレポートは前のままです。\n"
    "  ほかのプログラムを閉じてから、もう一度実行してください。\n",
    "Reason: not enough memory to total the records by number.\n"
    "  File: %p\n"
    "  There are %ld different numbers or more,\n"
    "  which need %ld MiB of memory or more.\n"
    "  The zero list and the report are as they were.\n"
    "  Close other programs, then run again.\n"};

// (in a tally by person, a number's total left the 64-bit range: the
// number, the file)
inline constexpr Message kReasonPersonTotalOutOfRange{
    "\x97\x9d\x97R: \x94\xd4\x8d\x86 %d "
    "\x82\xcc\x8d\x87\x8cv\x82\xaa\x91\xe5\x82\xab\x82\xad\x82\xc8\x82\xe8\x82\xb7\x82\xac\x82\xdc\x82\xb5\x82\xbd\x81"
    "B\n  \x83t\x83@\x83"
    "C\x83\x8b: %p\n  \x94\xd4\x8d\x86\x82\xb2\x82\xc6\x82\xcc\x8d\x87\x8cv\x82\xcd -9223372036854775808 "
    "\x82\xa9\x82\xe7 9223372036854775807 \x82\xdc\x82\xc5\x82\xc5\x82\xb7\x81"
    "B\n  "
    "\x83[\x83\x8d\x88\xea\x97\x97\x82\xc6\x83\x8c\x83|\x81["
    "\x83g\x82\xcd\x91O\x82\xcc\x82\xdc\x82\xdc\x82\xc5\x82\xb7\x81"
    "B\n",
    "理由: 番号 %d の合計が大きくなりすぎました。\n"
    "  ファイル: %p\n"
    "  番号ごとの合計は -9223372036854775808 から 9223372036854775807 までです。\n"
    "  ゼロ一覧とレポートは前のままです。\n",
    "Reason: the total of number %d is too large.\n"
    "  File: %p\n"
    "  A number's total goes from -9223372036854775808 to 9223372036854775807.\n"
    "  The zero list and the report are as they were.\n"};

// (progress on a terminal, without a line end: percent, megabytes read,
// megabytes a second)
inline constexpr Message kProgress{"\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x92\x86 %ld% (%ld MB, %ld MB/s)",
                                   "読み込み中 %ld% (%ld MB, %ld MB/s)", "Reading %ld% (%ld MB, %ld MB/s)"};

// (the help: the program's name, the prefix of a name in this folder, the
// program's name; then the part of the platform)
inline constexpr Message kHelp{
    "\x8eg\x82\xa2\x95\xfb: %s [--strict] [--json] [--by-person] [--]\n       \x93\xfc\x97\xcd "
    "\x83[\x83\x8d\x88\xea\x97\x97 \x83\x8c\x83|\x81[\x83g [\x83\x82\x81[\x83h]\n  \x93\xfc\x97\xcd\x83t\x83@\x83"
    "C\x83\x8b\x82\xcc\x8bL\x98^\x82\xf0\x90l\x82\xb2\x82\xc6\x82\xc9\x8fW\x8cv\x82\xb5\x81"
    "A\x8d\x87\x8cv\x82\xaa 0 \x82\xcc\x90l\x82\xcc\x94\xd4\x8d\x86\x82\xcc\x88\xea\x97\x97 "
    "(\x83[\x83\x8d\x88\xea\x97\x97) \x82\xc6\n  5 "
    "\x8ds\x82\xcc\x83\x8c\x83|\x81[\x83g\x82\xf0\x8f\x91\x82\xab\x8fo\x82\xb5\x82\xdc\x82\xb7\x81"
    "B\n  \x8bL\x98^\x82\xcd\x81u100 *1\x81v\x82\xcc\x82\xe6\x82\xa4\x82\xc9\x8b\xe0\x8az\x81"
    "A*\x81"
    "A\x94\xd4\x8d\x86\x82\xf0\x94\xbc\x8ap\x82\xc5 1 \x8ds\x82\xc9 1 "
    "\x8c\x8f\x82\xb8\x82\xc2\x8f\x91\x82\xab\x82\xdc\x82\xb7\n  "
    "(\x8a\xd4\x82\xcc\x8b\xf3\x94\x92\x82\xcd\x82\xa0\x82\xc1\x82\xc4\x82\xe0\x82\xc8\x82\xad\x82\xc4\x82\xe0\x82\xa9"
    "\x82\xdc\x82\xa2\x82\xdc\x82\xb9\x82\xf1)\x81"
    "B\n  "
    "\x93\xaf\x82\xb6\x90l\x82\xcc\x8bL\x98^"
    "\x82\xcd\x91\xb1\x82\xaf\x82\xc4\x8f\x91\x82\xa2\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2 "
    "(\x97\xa3\x82\xea\x82\xc4\x82\xa2\x82\xe9\x82\xc6\x82\xab\x82\xcd --by-person)\x81"
    "B\n  \x83\x82\x81[\x83h\x82\xcd 0 \x82\xa9 1 \x82\xc5\x81"
    "A\x8f\xc8\x97\xaa\x82\xc5\x82\xab\x82\xdc\x82\xb7 "
    "(\x82\xc7\x82\xbf\x82\xe7\x82\xe0\x93\xaf\x82\xb6\x8f\x88\x97\x9d\x82\xc5\x82\xb7)\x81"
    "B\n  - \x82\xc5\x8en\x82\xdc\x82\xe9\x96\xbc\x91O\x82\xcc\x83t\x83@\x83"
    "C\x83\x8b\x82\xcd %s-\x96\xbc\x91O \x82\xcc\x82\xe6\x82\xa4\x82\xc9\x8f\x91\x82\xab\x82\xdc\x82\xb7\x81"
    "B\n\x83I\x83v\x83V\x83\x87\x83\x93 (\x83t\x83@\x83"
    "C\x83\x8b\x96\xbc\x82\xe6\x82\xe8\x91O\x82\xc9\x8f\x91\x82\xab\x82\xdc\x82\xb7):\n  --strict   "
    "\x8cx\x8d\x90\x82\xaa\x8fo\x82\xbd\x82\xe7\x8fI\x97\xb9\x83R\x81[\x83h 3 "
    "\x82\xc5\x8fI\x82\xed\x82\xe8\x82\xdc\x82\xb7 (\x8bL\x98^\x82\xc5\x82\xc8\x82\xa2\x8ds\x82\xaa\x8e"
    "c\x82\xc1\x82\xc4\x82\xa2\x82\xe9\x81"
    "A\n             "
    "\x93\xaf\x82\xb6\x94\xd4\x8d\x86\x82\xcc\x8bL\x98^\x82\xaa\x97\xa3\x82\xea\x82\xc4\x82\xa2\x82\xe9\x81"
    "A\x82\xc8\x82\xc7)\x81"
    "B\n  --json     \x83\x81\x83"
    "b\x83Z\x81[\x83W\x82\xcc\x91\xe3\x82\xed\x82\xe8\x82\xc9\x81"
    "A\x8c\x8b\x89\xca\x82\xf0 1 \x8ds\x82\xcc JSON (UTF-8) \x82\xc5\x95W\x8f\x80\x8fo\x97\xcd\x82\xc9\n             "
    "\x8f\x91\x82\xab\x82\xdc\x82\xb7\x81"
    "B\n  --by-person\n             \x93\xaf\x82\xb6\x94\xd4\x8d\x86\x82\xcc\x8bL\x98^\x82\xf0\x81"
    "A\x97\xa3\x82\xea\x82\xc4\x82\xa2\x82\xc4\x82\xe0\x91\xab\x82\xb5\x8d\x87\x82\xed\x82\xb9\x82\xc4 1 "
    "\x90l\x82\xc6\x90\x94\x82\xa6\x82\xdc\x82\xb7\x81"
    "B\n             "
    "\x83["
    "\x83\x8d\x88\xea\x97\x97\x82\xcd\x94\xd4\x8d\x86\x82\xcc\x8f\xac\x82\xb3\x82\xa2\x8f\x87\x82\xc9\x82\xc8\x82\xe8"
    "\x82\xdc\x82\xb7\x81"
    "B\n  --help     \x82\xb1\x82\xcc\x90\xe0\x96\xbe\x82\xf0\x95\\\x8e\xa6\x82\xb5\x82\xdc\x82\xb7 (-h\x81"
    "A/? \x82\xc5\x82\xe0\x93\xaf\x82\xb6\x82\xc5\x82\xb7)\x81"
    "B\n  --version  \x83o\x81[\x83W\x83\x87\x83\x93\x94\xd4\x8d\x86\x82\xf0\x95\\\x8e\xa6\x82\xb5\x82\xdc\x82\xb7\x81"
    "B\n\x88\xea\x95\xb6\x8e\x9a\x83\x81\x83j\x83\x85\x81[: 4 "
    "\x82\xc2\x82\xcc\x88\xf8\x90\x94\x82\xaa\x82\xb7\x82\xd7\x82\xc4\x93\xaf\x82\xb6\x95\xb6\x8e\x9a\x82\xc5\x8en\x82"
    "\xdc\x82\xe9\x82\xc6\x82\xab (%s m m m m \x82\xc8\x82\xc7)\x81"
    "A\n  > \x82\xf0\x95\\\x8e\xa6\x82\xb5\x82\xc4\x88\xea\x95\xb6\x8e\x9a\x82\xf0\x93\xc7\x82\xdd\x8e\xe6\x82\xe8\x81"
    "A\x8fI\x97\xb9\x83R\x81[\x83h\x82\xc6\x82\xb5\x82\xc4\x95\xd4\x82\xb5\x82\xdc\x82\xb7\x81"
    "B0 \x82\xa9\x82\xe7 3 \x82\xcd\n  \x82\xbb\x82\xcc\x90\x94\x8e\x9a "
    "(\x91S\x8ap\x82\xc5\x82\xe0\x93\xaf\x82\xb6)\x81"
    "AEnter\x81"
    "A\x83X\x83y\x81[\x83X\x81"
    "AEsc\x81"
    "A\x93\xfa\x96{\x8c\xea\x82\xcc\x95\xb6\x8e\x9a (\x82\xa0 \x82\xc8\x82\xc7) \x82\xcd 0\x81"
    "A\n  \x82\xbb\x82\xea\x88\xc8\x8aO\x82\xcc\x83L\x81[ (x \x82\xc8\x82\xc7) \x82\xcd 99 \x82\xc5\x82\xb7\x81"
    "B\n\x8fI\x97\xb9\x83R\x81[\x83h:\n  0  \x8fW\x8cv\x82\xaa\x8fI\x82\xed\x82\xe8\x82\xdc\x82\xb5\x82\xbd\n  1  "
    "\x83t\x83@\x83"
    "C\x83\x8b\x82\xf0\x8aJ\x82\xaf\x82\xc8\x82\xa2\x81"
    "E\x93\xc7\x82\xdf\x82\xc8\x82\xa2\x81"
    "E\x8f\x91\x82\xaf\x82\xc8\x82\xa2\x81"
    "A\x82\xdc\x82\xbd\x82\xcd\x93\xfc\x97\xcd\x82\xcc\x90\x94\x92l\x82\xaa\x94\xcd\x88\xcd\x8aO\x82\xc5\x82\xb7\n  2  "
    "\x88\xf8\x90\x94\x82\xaa\x88\xe1\x82\xa2\x82\xdc\x82\xb7\n  3  (--strict \x82\xcc\x82\xc6\x82\xab) "
    "\x8cx\x8d\x90\x82\xaa\x8fo\x82\xdc\x82\xb5\x82\xbd\n  \x8e\xb8\x94s\x82\xb5\x82\xbd\x82\xc6\x82\xab (1\x81"
    "A2) \x82\xe2\x92\x86\x92"
    "f\x82\xb5\x82\xbd\x82\xc6\x82\xab\x82\xcd\x81"
    "A\x83[\x83\x8d\x88\xea\x97\x97\x82\xc6\x83\x8c\x83|\x81["
    "\x83g\x82\xcd\x91O\x82\xcc\x82\xdc\x82\xdc\x82\xc5\x82\xb7\x81"
    "B\n",
    "使い方: %s [--strict] [--json] [--by-person] [--]\n"
    "       入力 ゼロ一覧 レポート [モード]\n"
    "  入力ファイルの記録を人ごとに集計し、合計が 0 の人の番号の一覧 (ゼロ一覧) と\n"
    "  5 行のレポートを書き出します。\n"
    "  記録は「100 *1」のように金額、*、番号を半角で 1 行に 1 件ずつ書きます\n"
    "  (間の空白はあってもなくてもかまいません)。\n"
    "  同じ人の記録は続けて書いてください (離れているときは --by-person)。\n"
    "  モードは 0 か 1 で、省略できます (どちらも同じ処理です)。\n"
    "  - で始まる名前のファイルは %s-名前 のように書きます。\n"
    "オプション (ファイル名より前に書きます):\n"
    "  --strict   警告が出たら終了コード 3 で終わります (記録でない行が残っている、\n"
    "             同じ番号の記録が離れている、など)。\n"
    "  --json     メッセージの代わりに、結果を 1 行の JSON (UTF-8) で標準出力に\n"
    "             書きます。\n"
    "  --by-person\n"
    "             同じ番号の記録を、離れていても足し合わせて 1 人と数えます。\n"
    "             ゼロ一覧は番号の小さい順になります。\n"
    "  --help     この説明を表示します (-h、/? でも同じです)。\n"
    "  --version  バージョン番号を表示します。\n"
    "一文字メニュー: 4 つの引数がすべて同じ文字で始まるとき (%s m m m m など)、\n"
    "  > を表示して一文字を読み取り、終了コードとして返します。0 から 3 は\n"
    "  その数字 (全角でも同じ)、Enter、スペース、Esc、日本語の文字 (あ など) は 0、\n"
    "  それ以外のキー (x など) は 99 です。\n"
    "終了コード:\n"
    "  0  集計が終わりました\n"
    "  1  ファイルを開けない・読めない・書けない、または入力の数値が範囲外です\n"
    "  2  引数が違います\n"
    "  3  (--strict のとき) 警告が出ました\n"
    "  失敗したとき (1、2) や中断したときは、ゼロ一覧とレポートは前のままです。\n",
    "Usage: %s [--strict] [--json] [--by-person] [--]\n"
    "       INPUT ZERO-LIST REPORT [MODE]\n"
    "  Tallies the records of INPUT by person, and writes the list of the people\n"
    "  whose total is 0 (the zero list) and a report of five lines.\n"
    "  A record is one line such as \"100 *1\": the amount, * and the person's\n"
    "  number, in half-width digits (blanks between them or not). Keep each\n"
    "  person's records together, or give --by-person.\n"
    "  MODE is 0 or 1 and may be left out (both give the same run).\n"
    "  A file whose name begins with - is given as %s-name.\n"
    "Options (before the names):\n"
    "  --strict   end with status 3 after any warning (lines other than blank ones\n"
    "             after the records, a person's records apart, and the like)\n"
    "  --json     write the outcome on standard output as one line of JSON (UTF-8)\n"
    "             in place of the messages\n"
    "  --by-person\n"
    "             total the records of each number wherever they stand, as one\n"
    "             person (the zero list in rising order of the numbers)\n"
    "  --help     show this text (-h and /? too)\n"
    "  --version  show the version\n"
    "One-key menu: four arguments that all begin with the same character\n"
    "  (%s m m m m) show > and read one key: 0 to 3 end with that digit (also\n"
    "  full-width); Enter, a space, Esc or a Japanese character with 0; any other\n"
    "  key (x, say) with 99.\n"
    "Exit status:\n"
    "  0  done\n"
    "  1  a file cannot be opened, read or written, or a number in the input is\n"
    "     out of range\n"
    "  2  wrong arguments\n"
    "  3  (with --strict) a warning was given\n"
    "  A run that fails (1, 2) or is interrupted leaves both outputs as they were.\n"
    "Standard output's messages, the zero list and the report are in Japanese.\n"};

// (the help's end on Linux and other POSIX systems)
inline constexpr Message kHelpEndPosix{
    "\x93\xfc\x97\xcd\x82\xf0 - "
    "\x82\xc9\x82\xb7\x82\xe9\x82\xc6\x95W\x8f\x80\x93\xfc\x97\xcd\x82\xa9\x82\xe7\x93\xc7\x82\xdd\x82\xdc\x82\xb7\x81"
    "B\n\x8f\xda\x82\xb5\x82\xad\x82\xcd man contribution-tally \x82\xa9\x81"
    "A\x83"
    "C\x83\x93\x83X\x83g\x81[\x83\x8b\x90\xe6\x82\xcc\nshare/doc/contribution-tally/ \x82\xc9\x82\xa0\x82\xe9 "
    "README.ja.md (\x89p\x8c\xea\x82\xcd USERS-GUIDE.md) \x82\xf0\n\x82\xb2\x97\x97\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n",
    "入力を - にすると標準入力から読みます。\n"
    "詳しくは man contribution-tally か、インストール先の\n"
    "share/doc/contribution-tally/ にある README.ja.md (英語は USERS-GUIDE.md) を\n"
    "ご覧ください。\n",
    "INPUT - reads standard input.\n"
    "More in man contribution-tally, and in USERS-GUIDE.md (in Japanese:\n"
    "README.ja.md) in share/doc/contribution-tally/ where the program is installed.\n"};

// (the help's end on Windows)
inline constexpr Message kHelpEndWindows{
    "\x8f\xda\x82\xb5\x82\xad\x82\xcd\x81"
    "Amain.exe \x82\xc6\x93\xaf\x82\xb6\x83t\x83H\x83\x8b\x83_\x81[\x82\xc9\x82\xa0\x82\xe9 README.ja.md "
    "(\x89p\x8c\xea\x82\xcd USERS-GUIDE.md)\n\x82\xf0\x82\xb2\x97\x97\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n",
    "詳しくは、main.exe と同じフォルダーにある README.ja.md (英語は USERS-GUIDE.md)\n"
    "をご覧ください。\n",
    "More in USERS-GUIDE.md (in Japanese: README.ja.md), beside main.exe.\n"};

// Every message above, for the tests that hold each to its forms
// (tools/refresh-messages writes this list).
inline constexpr const Message* kEveryMessage[] = {&kTooFewArguments,
                                                   &kTooManyArguments,
                                                   &kWrongArguments,
                                                   &kUsage,
                                                   &kUnreadable,
                                                   &kUncreatable,
                                                   &kUnwritable,
                                                   &kOutOfRange,
                                                   &kCompleted,
                                                   &kReportPeople,
                                                   &kReportNonZeroPeople,
                                                   &kReportTopTotal,
                                                   &kReportTopSingle,
                                                   &kReportGrandTotal,
                                                   &kVersionLine,
                                                   &kRecordsEndEarly,
                                                   &kBlankLineEndsRecords,
                                                   &kLongLineStopsInside,
                                                   &kLongLineNotRead,
                                                   &kNotARecord,
                                                   &kLongLineStopsInsideAtEnd,
                                                   &kLongLineNotReadAtEnd,
                                                   &kLongLine,
                                                   &kNoRecords,
                                                   &kInputIsUtf16,
                                                   &kSplitPerson,
                                                   &kSplitUnchecked,
                                                   &kCrInLine,
                                                   &kReason,
                                                   &kReasonInUse,
                                                   &kReasonIsTheInput,
                                                   &kReasonSameAsInput,
                                                   &kReasonBothOutputs,
                                                   &kReasonSameAsOther,
                                                   &kReasonBeingWritten,
                                                   &kReasonEmptyName,
                                                   &kReasonForeignLink,
                                                   &kReasonNoLock,
                                                   &kReasonNoLockWindows,
                                                   &kReasonInputChanged,
                                                   &kReasonStandardOutput,
                                                   &kReasonTooFew,
                                                   &kReasonTooMany,
                                                   &kReasonWrongMode,
                                                   &kReasonOptionAfterNames,
                                                   &kReasonUnknownOption,
                                                   &kReasonOutOfRange,
                                                   &kReasonByPersonMemory,
                                                   &kReasonPersonTotalOutOfRange,
                                                   &kProgress,
                                                   &kHelp,
                                                   &kHelpEndPosix,
                                                   &kHelpEndWindows};

}  // namespace text
