// Every text the program writes, as the Shift_JIS (code page 932) bytes that
// it writes them in. The Japanese text stands above each entry, in UTF-8.
// Each "\n" is written as CR LF. In the formats, %s is a string written byte
// for byte and %d and %ld are signed decimal numbers; in the report lines the
// backslash is the single byte 0x5C, which Japanese fonts show as the yen sign.
#pragma once

namespace text {

// 引数が少なすぎます！！
// (too few arguments)
inline constexpr char kTooFewArguments[] =
    "\x88\xf8\x90\x94\x82\xaa\x8f\xad\x82\xc8\x82\xb7\x82\xac\x82\xdc\x82\xb7\x81I\x81I\n";

// 引数が多すぎます！！
// (too many arguments)
inline constexpr char kTooManyArguments[] =
    "\x88\xf8\x90\x94\x82\xaa\x91\xbd\x82\xb7\x82\xac\x82\xdc\x82\xb7\x81I\x81I\n";

// 引数が違います！！
// (the arguments are wrong)
inline constexpr char kWrongArguments[] = "\x88\xf8\x90\x94\x82\xaa\x88\xe1\x82\xa2\x82\xdc\x82\xb7\x81I\x81I\n";

// main.exe 入力File ゾルベンout 一般out
// (usage line, shown after each of the three above; it ends in a space)
inline constexpr char kUsage[] =
    "main.exe \x93\xfc\x97\xcd"
    "File \x83]\x83\x8b\x83x\x83\x93out \x88\xea\x94\xcaout \n";

// 入力ファイルが読めません>%s
// (the input file cannot be read)
inline constexpr char kUnreadable[] =
    "\x93\xfc\x97\xcd\x83t\x83@\x83"
    "C\x83\x8b\x82\xaa\x93\xc7\x82\xdf\x82\xdc\x82\xb9\x82\xf1>%s\n";

// 出力ファイルが作れません>%s
// (an output file cannot be created)
inline constexpr char kUncreatable[] =
    "\x8fo\x97\xcd\x83t\x83@\x83"
    "C\x83\x8b\x82\xaa\x8d\xec\x82\xea\x82\xdc\x82\xb9\x82\xf1>%s\n";

// 出力ファイルに書けません>%s
// (an output file cannot be written)
inline constexpr char kUnwritable[] =
    "\x8fo\x97\xcd\x83t\x83@\x83"
    "C\x83\x8b\x82\xc9\x8f\x91\x82\xaf\x82\xdc\x82\xb9\x82\xf1>%s\n";

// 入力ファイルの数値が範囲外です>%s:%ld
// (a number in the input is out of range: file name, line number)
inline constexpr char kOutOfRange[] =
    "\x93\xfc\x97\xcd\x83t\x83@\x83"
    "C\x83\x8b\x82\xcc\x90\x94\x92l\x82\xaa\x94\xcd\x88\xcd\x8aO\x82\xc5\x82\xb7>%s:%ld\n";

// 処理は終了しました
// (processing has finished)
inline constexpr char kCompleted[] = "\x8f\x88\x97\x9d\x82\xcd\x8fI\x97\xb9\x82\xb5\x82\xdc\x82\xb5\x82\xbd\n";

// %ld 人が入れたようです。
// (people)
inline constexpr char kReportPeople[] =
    "%ld \x90l\x82\xaa\x93\xfc\x82\xea\x82\xbd\x82\xe6\x82\xa4\x82\xc5\x82\xb7\x81"
    "B\n";

// そのうち0円の人を除くと%ld 人が入れたようです。
// (people - zero_people)
inline constexpr char kReportNonZeroPeople[] =
    "\x82\xbb\x82\xcc\x82\xa4\x82\xbf"
    "0\x89~\x82\xcc\x90l\x82\xf0\x8f\x9c\x82\xad\x82\xc6%ld "
    "\x90l\x82\xaa\x93\xfc\x82\xea\x82\xbd\x82\xe6\x82\xa4\x82\xc5\x82\xb7\x81"
    "B\n";

// 最高金額 >>%d の人：\%ld
// (top_total_person, top_total)
inline constexpr char kReportTopTotal[] =
    "\x8d\xc5\x8d\x82\x8b\xe0\x8az >>%d \x82\xcc\x90l\x81"
    "F\\%ld\n";

// 1回の最高金額 >>%d の人：\%ld
// (top_single_person, top_single)
inline constexpr char kReportTopSingle[] =
    "1\x89\xf1\x82\xcc\x8d\xc5\x8d\x82\x8b\xe0\x8az >>%d \x82\xcc\x90l\x81"
    "F\\%ld\n";

// 合計金額 ：\%ld
// (grand_total)
inline constexpr char kReportGrandTotal[] =
    "\x8d\x87\x8cv\x8b\xe0\x8az \x81"
    "F\\%ld\n";

// A zero-list line: the person number of a run whose sum is zero.
inline constexpr char kZeroListLine[] = "*%d\n";

// The choice prompt, written without a line end.
inline constexpr char kPrompt[] = ">";

// 警告: %s の %ld 行目は記録の形になっていないため、集計はその前の行までです。%ld
// 行目などそれより後の記録は数えていません。その行を直すか削除してください (warning: the records end at a line that is
// not a record, yet a later line is one: file name, the line that ended them, the later line)
inline constexpr char kRecordsEndEarly[] =
    "\x8cx\x8d\x90: %s \x82\xcc %ld "
    "\x8ds\x96\xda\x82\xcd\x8bL\x98^\x82\xcc\x8c`"
    "\x82\xc9\x82\xc8\x82\xc1\x82\xc4\x82\xa2\x82\xc8\x82\xa2\x82\xbd\x82\xdf\x81"
    "A\x8fW\x8cv\x82\xcd\x82\xbb\x82\xcc\x91O\x82\xcc\x8ds\x82\xdc\x82\xc5\x82\xc5\x82\xb7\x81"
    "B%ld "
    "\x8ds\x96\xda\x82\xc8\x82\xc7\x82\xbb\x82\xea\x82\xe6\x82\xe8\x8c\xe3\x82\xcc\x8bL\x98^"
    "\x82\xcd\x90\x94\x82\xa6\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1\x81"
    "B\x82\xbb\x82\xcc\x8ds\x82\xf0\x92\xbc\x82\xb7\x82\xa9\x8d\xed\x8f\x9c\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82"
    "\xa2\n";

// 警告: %s は UTF-16 で保存されています。Shift_JIS か UTF-8 で保存し直してください
// (warning: the input was saved as UTF-16; save it as Shift_JIS or UTF-8)
inline constexpr char kInputIsUtf16[] =
    "\x8cx\x8d\x90: %s \x82\xcd UTF-16 \x82\xc5\x95\xdb\x91\xb6\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81"
    "BShift_JIS \x82\xa9 UTF-8 "
    "\x82\xc5\x95\xdb\x91\xb6\x82\xb5\x92\xbc\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\n";

// 警告: %s から記録を 1 件も読み取れませんでした (%ld 行目が記録の形になっていません)。記録は「100
// *1」のように、金額・*・番号を半角で書いてください (warning: no record was read from a file that holds other lines:
// file name, the first line that is not blank)
inline constexpr char kNoRecords[] =
    "\x8cx\x8d\x90: %s \x82\xa9\x82\xe7\x8bL\x98^\x82\xf0 1 "
    "\x8c\x8f\x82\xe0\x93\xc7\x82\xdd\x8e\xe6\x82\xea\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd (%ld "
    "\x8ds\x96\xda\x82\xaa\x8bL\x98^\x82\xcc\x8c`\x82\xc9\x82\xc8\x82\xc1\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1)\x81"
    "B\x8bL\x98^\x82\xcd\x81u100 *1\x81v\x82\xcc\x82\xe6\x82\xa4\x82\xc9\x81"
    "A\x8b\xe0\x8az\x81"
    "E*\x81"
    "E\x94\xd4\x8d\x86\x82\xf0\x94\xbc\x8ap\x82\xc5\x8f\x91\x82\xa2\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\n";

// 警告: %s の %ld 行目は記録の形になっていないため、集計はその前の行までです。その行を直すか削除してください
// (with --strict, when no other warning names it: the line that ended the
// records: file name, line)
inline constexpr char kNotARecord[] =
    "\x8cx\x8d\x90: %s \x82\xcc %ld "
    "\x8ds\x96\xda\x82\xcd\x8bL\x98^\x82\xcc\x8c`"
    "\x82\xc9\x82\xc8\x82\xc1\x82\xc4\x82\xa2\x82\xc8\x82\xa2\x82\xbd\x82\xdf\x81"
    "A\x8fW\x8cv\x82\xcd\x82\xbb\x82\xcc\x91O\x82\xcc\x8ds\x82\xdc\x82\xc5\x82\xc5\x82\xb7\x81"
    "B\x82\xbb\x82\xcc\x8ds\x82\xf0\x92\xbc\x82\xb7\x82\xa9\x8d\xed\x8f\x9c\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82"
    "\xa2\n";

// 理由: %s: %s
// (why a file failed: its name, then the system's own words)
inline constexpr char kReason[] = "\x97\x9d\x97R: %s: %s\n";

// 理由: %s は %s と同じファイルなので、書き込みませんでした。別の名前を指定してください
// (why an output was refused: its name, then the name of the file it is)
inline constexpr char kReasonSameFile[] =
    "\x97\x9d\x97R: %s \x82\xcd %s \x82\xc6\x93\xaf\x82\xb6\x83t\x83@\x83"
    "C\x83\x8b\x82\xc8\x82\xcc\x82\xc5\x81"
    "A\x8f\x91\x82\xab\x8d\x9e\x82\xdd\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81"
    "B\x95\xca\x82\xcc\x96\xbc\x91O\x82\xf0\x8ew\x92\xe8\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\n";

// 理由: %s は別の集計が書き込み中です。終わってから、もう一度実行してください
// (why an output was refused: another run is writing it)
inline constexpr char kReasonBeingWritten[] =
    "\x97\x9d\x97R: %s "
    "\x82\xcd\x95\xca\x82\xcc\x8fW\x8cv\x82\xaa\x8f\x91\x82\xab\x8d\x9e\x82\xdd\x92\x86\x82\xc5\x82\xb7\x81"
    "B\x8fI\x82\xed\x82\xc1\x82\xc4\x82\xa9\x82\xe7\x81"
    "A\x82\xe0\x82\xa4\x88\xea\x93x\x8e\xc0\x8ds\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\n";

// 理由: 標準出力に書けません: %s
// (why the result could not be written: the system's own words)
inline constexpr char kReasonStandardOutput[] =
    "\x97\x9d\x97R: \x95W\x8f\x80\x8fo\x97\xcd\x82\xc9\x8f\x91\x82\xaf\x82\xdc\x82\xb9\x82\xf1: %s\n";

// 理由: 入力ファイル、ゼロ一覧、レポートの 3 つの名前が必要です。使い方は main --help で確認できます
// (why too few arguments: the three names expected)
inline constexpr char kReasonTooFew[] =
    "\x97\x9d\x97R: \x93\xfc\x97\xcd\x83t\x83@\x83"
    "C\x83\x8b\x81"
    "A\x83[\x83\x8d\x88\xea\x97\x97\x81"
    "A\x83\x8c\x83|\x81[\x83g\x82\xcc 3 \x82\xc2\x82\xcc\x96\xbc\x91O\x82\xaa\x95K\x97v\x82\xc5\x82\xb7\x81"
    "B\x8eg\x82\xa2\x95\xfb\x82\xcd main --help \x82\xc5\x8am\x94"
    "F\x82\xc5\x82\xab\x82\xdc\x82\xb7\n";

// 理由: 引数は入力ファイル、ゼロ一覧、レポートの名前とモードの 4 つまでです。名前に空白が入るときは "..."
// で囲んでください。使い方は main --help で確認できます (why too many arguments: at most three names and the mode;
// quotes for names with blanks)
inline constexpr char kReasonTooMany[] =
    "\x97\x9d\x97R: \x88\xf8\x90\x94\x82\xcd\x93\xfc\x97\xcd\x83t\x83@\x83"
    "C\x83\x8b\x81"
    "A\x83[\x83\x8d\x88\xea\x97\x97\x81"
    "A\x83\x8c\x83|\x81[\x83g\x82\xcc\x96\xbc\x91O\x82\xc6\x83\x82\x81[\x83h\x82\xcc 4 "
    "\x82\xc2\x82\xdc\x82\xc5\x82\xc5\x82\xb7\x81"
    "B\x96\xbc\x91O\x82\xc9\x8b\xf3\x94\x92\x82\xaa\x93\xfc\x82\xe9\x82\xc6\x82\xab\x82\xcd \"...\" "
    "\x82\xc5\x88\xcd\x82\xf1\x82\xc5\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\x8eg\x82\xa2\x95\xfb\x82\xcd main --help \x82\xc5\x8am\x94"
    "F\x82\xc5\x82\xab\x82\xdc\x82\xb7\n";

// 理由: モード「%s」は使えません。モードは 0 か 1 で、省略することもできます
// (why the arguments are wrong: the mode given, and the modes allowed)
inline constexpr char kReasonWrongMode[] =
    "\x97\x9d\x97R: \x83\x82\x81[\x83h\x81u%s\x81v\x82\xcd\x8eg\x82\xa6\x82\xdc\x82\xb9\x82\xf1\x81"
    "B\x83\x82\x81[\x83h\x82\xcd 0 \x82\xa9 1 \x82\xc5\x81"
    "A\x8f\xc8\x97\xaa\x82\xb7\x82\xe9\x82\xb1\x82\xc6\x82\xe0\x82\xc5\x82\xab\x82\xdc\x82\xb7\n";

// 理由: %s の %ld 行目の数値が -2147483648 から 2147483647
// までの範囲を超えているか、合計が大きくなりすぎました。レポートは空で、ゼロ一覧はその行の前までです。数値を直してからもう一度実行してください
// (why a number is out of range: file name, line; the range, what the
// outputs hold, what to do)
inline constexpr char kReasonOutOfRange[] =
    "\x97\x9d\x97R: %s \x82\xcc %ld \x8ds\x96\xda\x82\xcc\x90\x94\x92l\x82\xaa -2147483648 \x82\xa9\x82\xe7 2147483647 "
    "\x82\xdc\x82\xc5\x82\xcc\x94\xcd\x88\xcd\x82\xf0\x92\xb4\x82\xa6\x82\xc4\x82\xa2\x82\xe9\x82\xa9\x81"
    "A\x8d\x87\x8cv\x82\xaa\x91\xe5\x82\xab\x82\xad\x82\xc8\x82\xe8\x82\xb7\x82\xac\x82\xdc\x82\xb5\x82\xbd\x81"
    "B\x83\x8c\x83|\x81[\x83g\x82\xcd\x8b\xf3\x82\xc5\x81"
    "A\x83[\x83\x8d\x88\xea\x97\x97\x82\xcd\x82\xbb\x82\xcc\x8ds\x82\xcc\x91O\x82\xdc\x82\xc5\x82\xc5\x82\xb7\x81"
    "B\x90\x94\x92l\x82\xf0\x92\xbc\x82\xb5\x82\xc4\x82\xa9\x82\xe7\x82\xe0\x82\xa4\x88\xea\x93x\x8e\xc0\x8ds\x82\xb5"
    "\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\n";

// 読み込み中 %ld% (%ld MB, %ld MB/s)
// (progress on a terminal, without a line end: percent, megabytes read,
// megabytes a second)
inline constexpr char kProgress[] = "\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x92\x86 %ld% (%ld MB, %ld MB/s)";

// main %s
// (the version)
inline constexpr char kVersionLine[] = "main %s\n";

// 使い方: main 入力 ゼロ一覧 レポート [モード] ...
// (the help for a reader of Japanese: usage, the menu, the exit statuses,
// where the documents are; its whole text in UTF-8 stands in kTerminalForms
// below)
inline constexpr char kHelp[] =
    "\x8eg\x82\xa2\x95\xfb: main [--strict] [--json] [--] \x93\xfc\x97\xcd \x83[\x83\x8d\x88\xea\x97\x97 "
    "\x83\x8c\x83|\x81[\x83g [\x83\x82\x81[\x83h]\n"
    "  \x93\xfc\x97\xcd\x83t\x83@\x83"
    "C\x83\x8b\x82\xcc\x8bL\x98^\x82\xf0\x90l\x82\xb2\x82\xc6\x82\xc9\x8fW\x8cv\x82\xb5\x81"
    "A\x8d\x87\x8cv\x82\xaa 0 \x82\xcc\x90l\x82\xcc\x88\xea\x97\x97 (\x83[\x83\x8d\x88\xea\x97\x97) \x82\xc6 5 "
    "\x8ds\x82\xcc\x83\x8c\x83|\x81[\x83g\x82\xf0\x8f\x91\x82\xab\x8fo\x82\xb5\x82\xdc\x82\xb7\x81"
    "B\n"
    "  \x83\x82\x81[\x83h\x82\xcd 0 \x82\xa9 1 \x82\xc5\x81"
    "A\x8f\xc8\x97\xaa\x82\xc5\x82\xab\x82\xdc\x82\xb7 "
    "(\x82\xc7\x82\xbf\x82\xe7\x82\xe0\x93\xaf\x82\xb6\x8f\x88\x97\x9d\x82\xc5\x82\xb7)\x81"
    "B\n"
    "  \x93\xfc\x97\xcd\x82\xf0 - "
    "\x82\xc9\x82\xb7\x82\xe9\x82\xc6\x95W\x8f\x80\x93\xfc\x97\xcd\x82\xa9\x82\xe7\x93\xc7\x82\xdd\x82\xdc\x82\xb7 (- "
    "\x82\xc6\x82\xa2\x82\xa4\x96\xbc\x91O\x82\xcc\x83t\x83@\x83"
    "C\x83\x8b\x82\xcd ./- \x82\xc6\x8f\x91\x82\xab\x82\xdc\x82\xb7)\x81"
    "B\n"
    "  --strict  \x8bL\x98^\x82\xcc\x82\xa0\x82\xc6\x82\xc9\x8b\xf3\x8ds\x88\xc8\x8aO\x82\xcc\x8ds\x82\xaa\x8e"
    "c\x82\xc1\x82\xc4\x82\xa2\x82\xea\x82\xce\x81"
    "A\x8fI\x97\xb9\x83R\x81[\x83h 3 \x82\xc5\x8fI\x82\xed\x82\xe8\x82\xdc\x82\xb7\x81"
    "B\n"
    "  --json    \x83\x81\x83"
    "b\x83Z\x81[\x83W\x82\xcc\x91\xe3\x82\xed\x82\xe8\x82\xc9\x81"
    "A\x8c\x8b\x89\xca\x82\xf0 1 \x8ds\x82\xcc JSON (UTF-8) "
    "\x82\xc5\x95W\x8f\x80\x8fo\x97\xcd\x82\xc9\x8f\x91\x82\xab\x82\xdc\x82\xb7\x81"
    "B\n"
    "  "
    "\x8el\x82\xc2\x82\xcc\x88\xf8\x90\x94\x82\xaa\x82\xb7\x82\xd7\x82\xc4\x93\xaf\x82\xb6\x95\xb6\x8e\x9a\x82\xc5\x8en"
    "\x82\xdc\x82\xe9\x82\xc6\x82\xab (main m m m m \x82\xc8\x82\xc7) "
    "\x82\xcd\x88\xea\x95\xb6\x8e\x9a\x83\x81\x83j\x83\x85\x81[\x82\xc9\x82\xc8\x82\xe8\x82\xdc\x82\xb7:\n"
    "  > \x82\xcc\x82\xa0\x82\xc6\x82\xc9\x88\xea\x95\xb6\x8e\x9a\x82\xf0\x93\xc7\x82\xdd\x8e\xe6\x82\xe8\x81"
    "A0 \x82\xa9\x82\xe7 3 \x82\xcd\x82\xbb\x82\xcc\x90\x94\x8e\x9a\x81"
    "AEnter \x82\xbe\x82\xaf\x82\xc8\x82\xe7 0\x81"
    "A\x82\xbb\x82\xea\x88\xc8\x8aO\x82\xcc\x83L\x81[\x82\xcd 99 \x82\xf0\x95\xd4\x82\xb5\x82\xdc\x82\xb7\x81"
    "B\n"
    "  main --help (-h\x81"
    "A/?) \x82\xc5\x82\xb1\x82\xcc\x90\xe0\x96\xbe\x82\xf0\x81"
    "Amain --version "
    "\x82\xc5\x83o\x81[\x83W\x83\x87\x83\x93\x94\xd4\x8d\x86\x82\xf0\x8fo\x97\xcd\x82\xb5\x82\xdc\x82\xb7\x81"
    "B\n"
    "\x8fI\x97\xb9\x83R\x81[\x83h:\n"
    "  0  \x8f\x88\x97\x9d\x82\xaa\x8fI\x82\xed\x82\xc1\x82\xbd\n"
    "  1  \x83t\x83@\x83"
    "C\x83\x8b\x82\xf0\x8aJ\x82\xaf\x82\xc8\x82\xa2\x81"
    "E\x93\xc7\x82\xdf\x82\xc8\x82\xa2\x81"
    "E\x8f\x91\x82\xaf\x82\xc8\x82\xa2\x81"
    "A\x82\xdc\x82\xbd\x82\xcd\x93\xfc\x97\xcd\x82\xcc\x90\x94\x92l\x82\xaa\x94\xcd\x88\xcd\x8aO\n"
    "  2  \x88\xf8\x90\x94\x82\xaa\x88\xe1\x82\xa4\n"
    "  3  (--strict \x82\xcc\x82\xc6\x82\xab) "
    "\x8bL\x98^\x82\xc5\x82\xc8\x82\xa2\x8ds\x82\xc5\x8fW\x8cv\x82\xaa\x8e~\x82\xdc\x82\xc1\x82\xbd\n"
    "\x8f\xda\x82\xb5\x82\xad\x82\xcd README.ja.md (\x89p\x8c\xea\x82\xcd USERS-GUIDE.md) "
    "\x82\xf0\x82\xb2\x97\x97\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "BWindows \x94\xc5\x82\xc5\x82\xcd main.exe \x82\xc6\n"
    "\x93\xaf\x82\xb6\x83t\x83H\x83\x8b\x83_\x81[\x82\xc9\x81"
    "ALinux \x82\xc5\x82\xcd\x83"
    "C\x83\x93\x83X\x83g\x81[\x83\x8b\x90\xe6\x82\xcc share/doc/contribution-tally/ "
    "\x82\xc9\x82\xa0\x82\xe8\x82\xdc\x82\xb7\x81"
    "B\n";

// The help for everyone else, in English (plain ASCII, the same bytes in
// every form).
inline constexpr char kHelpInEnglish[] =
    "Usage: main [--strict] [--json] [--] INPUT ZERO-LIST REPORT [MODE]\n"
    "  Tallies the records of INPUT by person, and writes the list of the people\n"
    "  whose total is 0 (the zero list) and a report of five lines.\n"
    "  MODE is 0 or 1 and may be left out (both give the same run).\n"
    "  INPUT - reads standard input (a file named - is ./-).\n"
    "  --strict  end with status 3 when lines other than blank ones stand after\n"
    "            the records\n"
    "  --json    write the outcome on standard output as one line of JSON (UTF-8)\n"
    "            in place of the messages\n"
    "  Four arguments that all begin with the same character (main m m m m) make\n"
    "  a one-key menu: it shows > and reads one key; 0 to 3 end with that digit,\n"
    "  Enter alone with 0, any other key with 99.\n"
    "  main --help (-h, /?) shows this text, main --version the version.\n"
    "Exit status:\n"
    "  0  done\n"
    "  1  a file cannot be opened, read or written, or a number in the input is\n"
    "     out of range\n"
    "  2  wrong arguments\n"
    "  3  (with --strict) the records stopped at a line that is not a record\n"
    "Messages, the zero list and the report are written in Japanese. More in\n"
    "USERS-GUIDE.md (in Japanese: README.ja.md): beside main.exe in the Windows\n"
    "zip, under share/doc/contribution-tally/ where the program is installed.\n";

// The messages a person may read on a terminal, each beside its text in
// UTF-8: a terminal whose character set is UTF-8, and a Windows console, get
// that text instead of the bytes above. (The report and the zero list go to
// files only.)
struct TerminalForm {
    const char* shift_jis;
    const char* utf8;
};

inline constexpr TerminalForm kTerminalForms[] = {
    {kTooFewArguments, "引数が少なすぎます！！\n"},
    {kTooManyArguments, "引数が多すぎます！！\n"},
    {kWrongArguments, "引数が違います！！\n"},
    {kUsage, "main.exe 入力File ゾルベンout 一般out \n"},
    {kUnreadable, "入力ファイルが読めません>%s\n"},
    {kUncreatable, "出力ファイルが作れません>%s\n"},
    {kUnwritable, "出力ファイルに書けません>%s\n"},
    {kOutOfRange, "入力ファイルの数値が範囲外です>%s:%ld\n"},
    {kCompleted, "処理は終了しました\n"},
    {kPrompt, ">"},
    {kRecordsEndEarly,
     "警告: %s の %ld 行目は記録の形になっていないため、集計はその前の行までです。%ld "
     "行目などそれより後の記録は数えていません。その行を直すか削除してください\n"},
    {kInputIsUtf16, "警告: %s は UTF-16 で保存されています。Shift_JIS か UTF-8 で保存し直してください\n"},
    {kNoRecords,
     "警告: %s から記録を 1 件も読み取れませんでした (%ld 行目が記録の形になっていません)。記録は「100 "
     "*1」のように、金額・*・番号を半角で書いてください\n"},
    {kNotARecord,
     "警告: %s の %ld 行目は記録の形になっていないため、集計はその前の行までです。その行を直すか削除してください\n"},
    {kReasonTooFew,
     "理由: 入力ファイル、ゼロ一覧、レポートの 3 つの名前が必要です。使い方は main --help で確認できます\n"},
    {kReasonTooMany,
     "理由: 引数は入力ファイル、ゼロ一覧、レポートの名前とモードの 4 つまでです。名前に空白が入るときは \"...\" "
     "で囲んでください。使い方は main --help で確認できます\n"},
    {kReasonWrongMode, "理由: モード「%s」は使えません。モードは 0 か 1 で、省略することもできます\n"},
    {kReasonOutOfRange,
     "理由: %s の %ld 行目の数値が -2147483648 から 2147483647 "
     "までの範囲を超えているか、合計が大きくなりすぎました。レポートは空で、ゼロ一覧はその行の前までです。数値を直して"
     "からもう一度実行してください\n"},
    {kReason, "理由: %s: %s\n"},
    {kReasonSameFile, "理由: %s は %s と同じファイルなので、書き込みませんでした。別の名前を指定してください\n"},
    {kReasonBeingWritten, "理由: %s は別の集計が書き込み中です。終わってから、もう一度実行してください\n"},
    {kReasonStandardOutput, "理由: 標準出力に書けません: %s\n"},
    {kProgress, "読み込み中 %ld% (%ld MB, %ld MB/s)"},
    {kVersionLine, "main %s\n"},
    {kHelp,
     "使い方: main [--strict] [--json] [--] 入力 ゼロ一覧 レポート [モード]\n"
     "  入力ファイルの記録を人ごとに集計し、合計が 0 の人の一覧 (ゼロ一覧) と 5 行のレポートを書き出します。\n"
     "  モードは 0 か 1 で、省略できます (どちらも同じ処理です)。\n"
     "  入力を - にすると標準入力から読みます (- という名前のファイルは ./- と書きます)。\n"
     "  --strict  記録のあとに空行以外の行が残っていれば、終了コード 3 で終わります。\n"
     "  --json    メッセージの代わりに、結果を 1 行の JSON (UTF-8) で標準出力に書きます。\n"
     "  四つの引数がすべて同じ文字で始まるとき (main m m m m など) は一文字メニューになります:\n"
     "  > のあとに一文字を読み取り、0 から 3 はその数字、Enter だけなら 0、それ以外のキーは 99 を返します。\n"
     "  main --help (-h、/?) でこの説明を、main --version でバージョン番号を出力します。\n"
     "終了コード:\n"
     "  0  処理が終わった\n"
     "  1  ファイルを開けない・読めない・書けない、または入力の数値が範囲外\n"
     "  2  引数が違う\n"
     "  3  (--strict のとき) 記録でない行で集計が止まった\n"
     "詳しくは README.ja.md (英語は USERS-GUIDE.md) をご覧ください。Windows 版では main.exe と\n"
     "同じフォルダーに、Linux ではインストール先の share/doc/contribution-tally/ にあります。\n"},
    {kHelpInEnglish, kHelpInEnglish},
};

// The UTF-8 text of a message of the table above, or nullptr.
constexpr const char* utf8_form(const char* message) {
    for (const TerminalForm& form : kTerminalForms) {
        if (form.shift_jis == message) return form.utf8;
    }
    return nullptr;
}

}  // namespace text
