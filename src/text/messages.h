// Every text the program writes, as the Shift_JIS (code page 932) bytes that
// it writes them in. The Japanese text stands above each entry, in UTF-8.
// Each "\n" is written as CR LF. In the formats, %s is a string written byte
// for byte and %d and %ld are signed decimal numbers; in the report lines the
// backslash is the single byte 0x5C, which Japanese fonts show as the yen sign.
//
// The first part is the format's own: the messages on standard output that
// batch files read, the report and the zero list. They are Japanese for
// everyone. The second part is what a person reads beside them (warnings,
// reasons, progress, the help): each has an English text as well, in the
// table at the end, and no line of either fills an 80-column console.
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

// main %s
// (the version)
inline constexpr char kVersionLine[] = "main %s\n";

// --- For a person: standard error, and the help

// 警告: %s の %ld 行目が記録として読めないため、集計はそこで止まりました。
//   %ld 行目など、それより後の記録は数えていません。
//   止まった行を直すか削除して、もう一度実行してください。
// (warning: the records end at a line that is not a record, yet a later line
// is one: file name, the line that ended them, the later line)
inline constexpr char kRecordsEndEarly[] =
    "\x8cx\x8d\x90: %s \x82\xcc %ld \x8ds\x96\xda\x82\xaa\x8bL\x98^\x82\xc6\x82\xb5\x82\xc4\x93\xc7\x82"
    "\xdf\x82\xc8\x82\xa2\x82\xbd\x82\xdf\x81"
    "A\x8fW\x8cv\x82\xcd\x82\xbb\x82\xb1\x82\xc5\x8e~\x82\xdc\x82\xe8\x82\xdc\x82\xb5\x82\xbd\x81"
    "B\n  %ld \x8ds\x96\xda\x82\xc8\x82\xc7\x81"
    "A\x82\xbb\x82\xea\x82\xe6\x82\xe8\x8c\xe3\x82\xcc\x8bL\x98^\x82\xcd\x90\x94\x82\xa6\x82\xc4\x82\xa2"
    "\x82\xdc\x82\xb9\x82\xf1\x81"
    "B\n  \x8e~\x82\xdc\x82\xc1\x82\xbd\x8ds\x82\xf0\x92\xbc\x82\xb7\x82\xa9\x8d\xed\x8f\x9c\x82\xb5\x82"
    "\xc4\x81"
    "A\x82\xe0\x82\xa4\x88\xea\x93x\x8e\xc0\x8ds\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n";

// 警告: %s は UTF-16 で保存されているため、記録を読み取れません。
//   Shift_JIS (メモ帳では ANSI) か UTF-8 で保存し直してください。
// (warning: the input was saved as UTF-16: file name)
inline constexpr char kInputIsUtf16[] =
    "\x8cx\x8d\x90: %s \x82\xcd UTF-16 \x82\xc5\x95\xdb\x91\xb6\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xe9"
    "\x82\xbd\x82\xdf\x81"
    "A\x8bL\x98^\x82\xf0\x93\xc7\x82\xdd\x8e\xe6\x82\xea\x82\xdc\x82\xb9\x82\xf1\x81"
    "B\n  Shift_JIS (\x83\x81\x83\x82\x92\xa0\x82\xc5\x82\xcd ANSI) \x82\xa9 UTF-8 \x82\xc5\x95\xdb\x91"
    "\xb6\x82\xb5\x92\xbc\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n";

// 警告: %s から記録を 1 件も読み取れませんでした。
//   %ld 行目が記録ではありません。記録は「100 *1」のように、
//   金額、空白、*、番号を半角で、1 行に 1 件ずつ書いてください。
// (warning: no record was read from a file that holds other lines: file name,
// the first line that is not blank)
inline constexpr char kNoRecords[] =
    "\x8cx\x8d\x90: %s \x82\xa9\x82\xe7\x8bL\x98^\x82\xf0 1 \x8c\x8f\x82\xe0\x93\xc7\x82\xdd\x8e\xe6\x82"
    "\xea\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81"
    "B\n  %ld \x8ds\x96\xda\x82\xaa\x8bL\x98^\x82\xc5\x82\xcd\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81"
    "B\x8bL\x98^\x82\xcd\x81u100 *1\x81v\x82\xcc\x82\xe6\x82\xa4\x82\xc9\x81"
    "A\n  \x8b\xe0\x8az\x81"
    "A\x8b\xf3\x94\x92\x81"
    "A*\x81"
    "A\x94\xd4\x8d\x86\x82\xf0\x94\xbc\x8ap\x82\xc5\x81"
    "A1 \x8ds\x82\xc9 1 \x8c\x8f\x82\xb8\x82\xc2\x8f\x91\x82\xa2\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2"
    "\x81"
    "B\n";

// 警告: %s の %ld 行目が記録として読めないため、集計はそこで止まりました。
//   合計などの行なら削除し、書き間違いなら直してください。
// (with --strict, when no other warning names it: the line that ended the
// records: file name, line)
inline constexpr char kNotARecord[] =
    "\x8cx\x8d\x90: %s \x82\xcc %ld \x8ds\x96\xda\x82\xaa\x8bL\x98^\x82\xc6\x82\xb5\x82\xc4\x93\xc7\x82"
    "\xdf\x82\xc8\x82\xa2\x82\xbd\x82\xdf\x81"
    "A\x8fW\x8cv\x82\xcd\x82\xbb\x82\xb1\x82\xc5\x8e~\x82\xdc\x82\xe8\x82\xdc\x82\xb5\x82\xbd\x81"
    "B\n  \x8d\x87\x8cv\x82\xc8\x82\xc7\x82\xcc\x8ds\x82\xc8\x82\xe7\x8d\xed\x8f\x9c\x82\xb5\x81"
    "A\x8f\x91\x82\xab\x8a\xd4\x88\xe1\x82\xa2\x82\xc8\x82\xe7\x92\xbc\x82\xb5\x82\xc4\x82\xad\x82\xbe"
    "\x82\xb3\x82\xa2\x81"
    "B\n";

// 警告: %s の %ld 行目から、番号 %d の記録がまた始まっています。
//   離れた記録は別の人として数えました (分かれている番号は全部で %ld 個)。
//   同じ人の記録はまとめて、番号順に並べてから保存してください。
// (warning: a person number's records start again after another number's:
// file name, the line where they start again, the number, how many numbers
// are split in all)
inline constexpr char kSplitPerson[] =
    "\x8cx\x8d\x90: %s \x82\xcc %ld \x8ds\x96\xda\x82\xa9\x82\xe7\x81"
    "A\x94\xd4\x8d\x86 %d \x82\xcc\x8bL\x98^\x82\xaa\x82\xdc\x82\xbd\x8en\x82\xdc\x82\xc1\x82\xc4\x82"
    "\xa2\x82\xdc\x82\xb7\x81"
    "B\n  \x97\xa3\x82\xea\x82\xbd\x8bL\x98^\x82\xcd\x95\xca\x82\xcc\x90l\x82\xc6\x82\xb5\x82\xc4\x90"
    "\x94\x82\xa6\x82\xdc\x82\xb5\x82\xbd (\x95\xaa\x82\xa9\x82\xea\x82\xc4\x82\xa2\x82\xe9\x94\xd4\x8d"
    "\x86\x82\xcd\x91S\x95\x94\x82\xc5 %ld \x8c\xc2)\x81"
    "B\n  \x93\xaf\x82\xb6\x90l\x82\xcc\x8bL\x98^\x82\xcd\x82\xdc\x82\xc6\x82\xdf\x82\xc4\x81"
    "A\x94\xd4\x8d\x86\x8f\x87\x82\xc9\x95\xc0\x82\xd7\x82\xc4\x82\xa9\x82\xe7\x95\xdb\x91\xb6\x82\xb5"
    "\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n";

// 警告: %s の %ld 行目に、行末 (LF の直前) 以外の CR があります。
//   CR だけで改行したファイルは全体が 1 行として読まれ、
//   数字の間の CR は無いものとして読まれます。
//   改行を CR LF か LF にして保存し直してください。
// (warning: a line holds a CR anywhere but right before its line feed: file
// name, line)
inline constexpr char kCrInLine[] =
    "\x8cx\x8d\x90: %s \x82\xcc %ld \x8ds\x96\xda\x82\xc9\x81"
    "A\x8ds\x96\x96 (LF \x82\xcc\x92\xbc\x91O) \x88\xc8\x8aO\x82\xcc CR \x82\xaa\x82\xa0\x82\xe8\x82\xdc"
    "\x82\xb7\x81"
    "B\n  CR \x82\xbe\x82\xaf\x82\xc5\x89\xfc\x8ds\x82\xb5\x82\xbd\x83t\x83@\x83"
    "C\x83\x8b\x82\xcd\x91S\x91\xcc\x82\xaa 1 \x8ds\x82\xc6\x82\xb5\x82\xc4\x93\xc7\x82\xdc\x82\xea\x81"
    "A\n  \x90\x94\x8e\x9a\x82\xcc\x8a\xd4\x82\xcc CR \x82\xcd\x96\xb3\x82\xa2\x82\xe0\x82\xcc\x82\xc6"
    "\x82\xb5\x82\xc4\x93\xc7\x82\xdc\x82\xea\x82\xdc\x82\xb7\x81"
    "B\n  \x89\xfc\x8ds\x82\xf0 CR LF \x82\xa9 LF \x82\xc9\x82\xb5\x82\xc4\x95\xdb\x91\xb6\x82\xb5\x92"
    "\xbc\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n";

// 警告: %s の %ld 行目は 1022 バイトより長いため、
//   1022 バイトずつ区切って、別々の行として読みました。その行を短くしてください。
// (warning: a line longer than 1022 bytes was read in pieces, a later one
// booked or ending the records: file name, line)
inline constexpr char kLongLine[] =
    "\x8cx\x8d\x90: %s \x82\xcc %ld \x8ds\x96\xda\x82\xcd 1022 \x83o\x83"
    "C\x83g\x82\xe6\x82\xe8\x92\xb7\x82\xa2\x82\xbd\x82\xdf\x81"
    "A\n  1022 \x83o\x83"
    "C\x83g\x82\xb8\x82\xc2\x8b\xe6\x90\xd8\x82\xc1\x82\xc4\x81"
    "A\x95\xca\x81X\x82\xcc\x8ds\x82\xc6\x82\xb5\x82\xc4\x93\xc7\x82\xdd\x82\xdc\x82\xb5\x82\xbd\x81"
    "B\x82\xbb\x82\xcc\x8ds\x82\xf0\x92Z\x82\xad\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n";

// 警告: %s では、同じ番号の記録がまとまっているかを確かめられませんでした。
//   メモリが足りないか、ファイルを読み直せなかったためです。集計はできています。
//   確かめるには、ほかのプログラムを閉じて、もう一度実行してください。
// (warning: the person numbers could not be checked for records apart, for
// want of memory or of a second read of the file: file name)
inline constexpr char kSplitUnchecked[] =
    "\x8cx\x8d\x90: %s \x82\xc5\x82\xcd\x81"
    "A\x93\xaf\x82\xb6\x94\xd4\x8d\x86\x82\xcc\x8bL\x98^"
    "\x82\xaa\x82\xdc\x82\xc6\x82\xdc\x82\xc1\x82\xc4\x82\xa2\x82\xe9\x82\xa9\x82\xf0\x8am\x82\xa9\x82\xdf\x82\xe7\x82"
    "\xea\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81"
    "B\n  \x83\x81\x83\x82\x83\x8a\x82\xaa\x91\xab\x82\xe8\x82\xc8\x82\xa2\x82\xa9\x81"
    "A\x83t\x83@\x83"
    "C\x83\x8b\x82\xf0\x93\xc7\x82\xdd\x92\xbc\x82\xb9\x82\xc8\x82\xa9\x82\xc1\x82\xbd\x82\xbd\x82\xdf\x82\xc5\x82\xb7"
    "\x81"
    "B\x8fW\x8cv\x82\xcd\x82\xc5\x82\xab\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81"
    "B\n  \x8am\x82\xa9\x82\xdf\x82\xe9\x82\xc9\x82\xcd\x81"
    "A\x82\xd9\x82\xa9\x82\xcc\x83v\x83\x8d\x83O\x83\x89\x83\x80\x82\xf0\x95\xc2\x82\xb6\x82\xc4\x81"
    "A\x82\xe0\x82\xa4\x88\xea\x93x\x8e\xc0\x8ds\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n";

// 警告: %s の %ld 行目が空行のため、集計はそこで止まりました。
//   %ld 行目など、それより後の行は数えていません。空行を削除してください。
// (warning: the records end at a blank line, and other lines follow: file
// name, the blank line, the later line that matters)
inline constexpr char kBlankLineEndsRecords[] =
    "\x8cx\x8d\x90: %s \x82\xcc %ld \x8ds\x96\xda\x82\xaa\x8b\xf3\x8ds\x82\xcc\x82\xbd\x82\xdf\x81"
    "A\x8fW\x8cv\x82\xcd\x82\xbb\x82\xb1\x82\xc5\x8e~\x82\xdc\x82\xe8\x82\xdc\x82\xb5\x82\xbd\x81"
    "B\n  %ld \x8ds\x96\xda\x82\xc8\x82\xc7\x81"
    "A\x82\xbb\x82\xea\x82\xe6\x82\xe8\x8c\xe3\x82\xcc\x8ds\x82\xcd\x90\x94\x82\xa6\x82\xc4\x82\xa2\x82"
    "\xdc\x82\xb9\x82\xf1\x81"
    "B\x8b\xf3\x8ds\x82\xf0\x8d\xed\x8f\x9c\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n";

// 理由: %s: %s
// (why a file failed: its name, then the system's own words)
inline constexpr char kReason[] = "\x97\x9d\x97R: %s: %s\n";

// 理由: %s は入力ファイルなので、書き込みませんでした。
//   出力には別の名前を指定してください。
// (why an output was refused: it is the input, by the same name)
inline constexpr char kReasonIsTheInput[] =
    "\x97\x9d\x97R: %s \x82\xcd\x93\xfc\x97\xcd\x83t\x83@\x83"
    "C\x83\x8b\x82\xc8\x82\xcc\x82\xc5\x81"
    "A\x8f\x91\x82\xab\x8d\x9e\x82\xdd\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81"
    "B\n  \x8fo\x97\xcd\x82\xc9\x82\xcd\x95\xca\x82\xcc\x96\xbc\x91O\x82\xf0\x8ew\x92\xe8\x82\xb5\x82"
    "\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n";

// 理由: %s は入力ファイル %s と同じファイルなので、書き込みませんでした。
//   出力には別のファイルを指定してください。
// (why an output was refused: it is the input under another name: its name,
// the input's)
inline constexpr char kReasonSameAsInput[] =
    "\x97\x9d\x97R: %s \x82\xcd\x93\xfc\x97\xcd\x83t\x83@\x83"
    "C\x83\x8b %s \x82\xc6\x93\xaf\x82\xb6\x83t\x83@\x83"
    "C\x83\x8b\x82\xc8\x82\xcc\x82\xc5\x81"
    "A\x8f\x91\x82\xab\x8d\x9e\x82\xdd\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81"
    "B\n  \x8fo\x97\xcd\x82\xc9\x82\xcd\x95\xca\x82\xcc\x83t\x83@\x83"
    "C\x83\x8b\x82\xf0\x8ew\x92\xe8\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n";

// 理由: ゼロ一覧とレポートに同じ %s が指定されています。
//   別々の名前にしてください。
// (why an output was refused: the zero list and the report have one name)
inline constexpr char kReasonBothOutputs[] =
    "\x97\x9d\x97R: \x83[\x83\x8d\x88\xea\x97\x97\x82\xc6\x83\x8c\x83|\x81[\x83g\x82\xc9\x93\xaf\x82"
    "\xb6 %s \x82\xaa\x8ew\x92\xe8\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81"
    "B\n  \x95\xca\x81X\x82\xcc\x96\xbc\x91O\x82\xc9\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n";

// 理由: %s は %s と同じファイルです。
//   ゼロ一覧とレポートには別々のファイルを指定してください。
// (why an output was refused: it is the other output under another name: its
// name, the other's)
inline constexpr char kReasonSameAsOther[] =
    "\x97\x9d\x97R: %s \x82\xcd %s \x82\xc6\x93\xaf\x82\xb6\x83t\x83@\x83"
    "C\x83\x8b\x82\xc5\x82\xb7\x81"
    "B\n  \x83[\x83\x8d\x88\xea\x97\x97\x82\xc6\x83\x8c\x83|\x81[\x83g\x82\xc9\x82\xcd\x95\xca\x81X\x82"
    "\xcc\x83t\x83@\x83"
    "C\x83\x8b\x82\xf0\x8ew\x92\xe8\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n";

// 理由: %s には、ほかの集計が書き込んでいる最中です。
//   それが終わってから、もう一度実行してください。
// (why an output was refused: another run is writing it)
inline constexpr char kReasonBeingWritten[] =
    "\x97\x9d\x97R: %s \x82\xc9\x82\xcd\x81"
    "A\x82\xd9\x82\xa9\x82\xcc\x8fW\x8cv\x82\xaa\x8f\x91\x82\xab\x8d\x9e\x82\xf1\x82\xc5\x82\xa2\x82\xe9"
    "\x8d\xc5\x92\x86\x82\xc5\x82\xb7\x81"
    "B\n  \x82\xbb\x82\xea\x82\xaa\x8fI\x82\xed\x82\xc1\x82\xc4\x82\xa9\x82\xe7\x81"
    "A\x82\xe0\x82\xa4\x88\xea\x93x\x8e\xc0\x8ds\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n";

// 理由: 名前が空です ("")。ファイルの名前を指定してください。
// (why a file was refused: its name is empty)
inline constexpr char kReasonEmptyName[] =
    "\x97\x9d\x97R: \x96\xbc\x91O\x82\xaa\x8b\xf3\x82\xc5\x82\xb7 (\"\")\x81"
    "B\x83t\x83@\x83"
    "C\x83\x8b\x82\xcc\x96\xbc\x91O\x82\xf0\x8ew\x92\xe8\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82"
    "\xa2\x81"
    "B\n";

// 理由: %s は、ほかのユーザーが共有フォルダーに作ったリンクなので、
//   たどりませんでした (誰でも書けるフォルダーでは、他人のリンクは使いません)。
//   リンクを削除するか、別の名前を指定してください。
// (why an output was refused: it is a link that another user made in a folder
// that everyone may write, such as /tmp)
inline constexpr char kReasonForeignLink[] =
    "\x97\x9d\x97R: %s \x82\xcd\x81"
    "A\x82\xd9\x82\xa9\x82\xcc\x83\x86\x81[\x83U\x81[\x82\xaa\x8b\xa4\x97L\x83t\x83H\x83\x8b\x83_\x81"
    "[\x82\xc9\x8d\xec\x82\xc1\x82\xbd\x83\x8a\x83\x93\x83N\x82\xc8\x82\xcc\x82\xc5\x81"
    "A\n  \x82\xbd\x82\xc7\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd (\x92N\x82\xc5\x82"
    "\xe0\x8f\x91\x82\xaf\x82\xe9\x83t\x83H\x83\x8b\x83_\x81[\x82\xc5\x82\xcd\x81"
    "A\x91\xbc\x90l\x82\xcc\x83\x8a\x83\x93\x83N\x82\xcd\x8eg\x82\xa2\x82\xdc\x82\xb9\x82\xf1)\x81"
    "B\n  \x83\x8a\x83\x93\x83N\x82\xf0\x8d\xed\x8f\x9c\x82\xb7\x82\xe9\x82\xa9\x81"
    "A\x95\xca\x82\xcc\x96\xbc\x91O\x82\xf0\x8ew\x92\xe8\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82"
    "\xa2\x81"
    "B\n";

// 理由: %s: 二つの集計が同じファイルに同時に書かないようにするための
//   鍵を作れませんでした。鍵は自分だけが書けるフォルダーに作ります
//   ($XDG_RUNTIME_DIR、~/.cache、$TMPDIR か /tmp)。その権限を確かめてください。
// (why an output was refused: the lock that keeps two runs apart could not be
// made in a folder of the user's own)
inline constexpr char kReasonNoLock[] =
    "\x97\x9d\x97R: %s: \x93\xf1\x82\xc2\x82\xcc\x8fW\x8cv\x82\xaa\x93\xaf\x82\xb6\x83t\x83@\x83"
    "C\x83\x8b\x82\xc9\x93\xaf\x8e\x9e\x82\xc9\x8f\x91\x82\xa9\x82\xc8\x82\xa2\x82\xe6\x82\xa4\x82"
    "\xc9\x82\xb7\x82\xe9\x82\xbd\x82\xdf\x82\xcc\n  \x8c\xae\x82\xf0\x8d\xec\x82\xea\x82\xdc\x82\xb9"
    "\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81"
    "B\x8c\xae\x82\xcd\x8e\xa9\x95\xaa\x82\xbe\x82\xaf\x82\xaa\x8f\x91\x82\xaf\x82\xe9\x83t\x83H\x83"
    "\x8b\x83_\x81[\x82\xc9\x8d\xec\x82\xe8\x82\xdc\x82\xb7\n  ($XDG_RUNTIME_DIR\x81"
    "A~/.cache\x81"
    "A$TMPDIR \x82\xa9 /tmp)\x81"
    "B\x82\xbb\x82\xcc\x8c\xa0\x8c\xc0\x82\xf0\x8am\x82\xa9\x82\xdf\x82\xc4\x82\xad\x82\xbe\x82\xb3"
    "\x82\xa2\x81"
    "B\n";

// 理由: %s は、読んでいる間に変わりました。
//   ファイルが書き終わってから、もう一度実行してください。
// (why the input was not tallied: it changed while it was read)
inline constexpr char kReasonInputChanged[] =
    "\x97\x9d\x97R: %s \x82\xcd\x81"
    "A\x93\xc7\x82\xf1\x82\xc5\x82\xa2\x82\xe9\x8a\xd4\x82\xc9\x95\xcf\x82\xed\x82\xe8\x82\xdc\x82"
    "\xb5\x82\xbd\x81"
    "B\n  \x83t\x83@\x83"
    "C\x83\x8b\x82\xaa\x8f\x91\x82\xab\x8fI\x82\xed\x82\xc1\x82\xc4\x82\xa9\x82\xe7\x81"
    "A\x82\xe0\x82\xa4\x88\xea\x93x\x8e\xc0\x8ds\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n";

// 理由: 結果を標準出力に書けませんでした: %s
// (why the result could not be written: the system's own words)
inline constexpr char kReasonStandardOutput[] =
    "\x97\x9d\x97R: \x8c\x8b\x89\xca\x82\xf0\x95W\x8f\x80\x8fo\x97\xcd\x82\xc9\x8f\x91\x82\xaf\x82\xdc"
    "\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd: %s\n";

// 理由: 入力ファイル、ゼロ一覧、レポートの 3 つの名前が必要です。
//   使い方は %s --help で確認できます。
// (why too few arguments: the three names expected; the name the program
// goes by)
inline constexpr char kReasonTooFew[] =
    "\x97\x9d\x97R: \x93\xfc\x97\xcd\x83t\x83@\x83"
    "C\x83\x8b\x81"
    "A\x83[\x83\x8d\x88\xea\x97\x97\x81"
    "A\x83\x8c\x83|\x81[\x83g\x82\xcc 3 \x82\xc2\x82\xcc\x96\xbc\x91O\x82\xaa\x95K\x97v\x82\xc5\x82"
    "\xb7\x81"
    "B\n  \x8eg\x82\xa2\x95\xfb\x82\xcd %s --help \x82\xc5\x8am\x94"
    "F\x82\xc5\x82\xab\x82\xdc\x82\xb7\x81"
    "B\n";

// 理由: 引数は、入力ファイル、ゼロ一覧、レポートの名前とモードの 4 つまでです。
//   名前に空白が入るときは "..." で囲んでください。
//   使い方は %s --help で確認できます。
// (why too many arguments: at most three names and the mode; quotes for
// names with blanks; the name the program goes by)
inline constexpr char kReasonTooMany[] =
    "\x97\x9d\x97R: \x88\xf8\x90\x94\x82\xcd\x81"
    "A\x93\xfc\x97\xcd\x83t\x83@\x83"
    "C\x83\x8b\x81"
    "A\x83[\x83\x8d\x88\xea\x97\x97\x81"
    "A\x83\x8c\x83|\x81[\x83g\x82\xcc\x96\xbc\x91O\x82\xc6\x83\x82\x81[\x83h\x82\xcc 4 \x82\xc2\x82"
    "\xdc\x82\xc5\x82\xc5\x82\xb7\x81"
    "B\n  \x96\xbc\x91O\x82\xc9\x8b\xf3\x94\x92\x82\xaa\x93\xfc\x82\xe9\x82\xc6\x82\xab\x82\xcd \"..."
    "\" \x82\xc5\x88\xcd\x82\xf1\x82\xc5\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n  \x8eg\x82\xa2\x95\xfb\x82\xcd %s --help \x82\xc5\x8am\x94"
    "F\x82\xc5\x82\xab\x82\xdc\x82\xb7\x81"
    "B\n";

// 理由: モード「%s」は使えません。モードは 0 か 1 です (省略もできます)。
// (why the arguments are wrong: the mode given, and the modes allowed)
inline constexpr char kReasonWrongMode[] =
    "\x97\x9d\x97R: \x83\x82\x81[\x83h\x81u%s\x81v\x82\xcd\x8eg\x82\xa6\x82\xdc\x82\xb9\x82\xf1\x81"
    "B\x83\x82\x81[\x83h\x82\xcd 0 \x82\xa9 1 \x82\xc5\x82\xb7 (\x8f\xc8\x97\xaa\x82\xe0\x82\xc5\x82\xab"
    "\x82\xdc\x82\xb7)\x81"
    "B\n";

// 理由: 「%s」はモードとして使えません。
//   オプションはファイル名より前に書いてください。
// (why the arguments are wrong: an option, or what looks like one, stands
// where the mode goes)
inline constexpr char kReasonOptionAfterNames[] =
    "\x97\x9d\x97R: \x81u%s\x81v\x82\xcd\x83\x82\x81[\x83h\x82\xc6\x82\xb5\x82\xc4\x8eg\x82\xa6\x82\xdc"
    "\x82\xb9\x82\xf1\x81"
    "B\n  \x83I\x83v\x83V\x83\x87\x83\x93\x82\xcd\x83t\x83@\x83"
    "C\x83\x8b\x96\xbc\x82\xe6\x82\xe8\x91O\x82\xc9\x8f\x91\x82\xa2\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82"
    "\xa2\x81"
    "B\n";

// 理由: 「%s」というオプションはありません。
//   使えるのは --strict と --json で、ファイル名より前に書きます (%s --help)。
//   - で始まる名前のファイルは %s-名前 のように書いてください。
// (why the arguments are wrong: an option the program does not have; the
// name the program goes by; the form of a name that begins with -, with ./
// or .\ before it)
inline constexpr char kReasonUnknownOption[] =
    "\x97\x9d\x97R: \x81u%s\x81v\x82\xc6\x82\xa2\x82\xa4\x83I\x83v\x83V\x83\x87\x83\x93\x82\xcd\x82"
    "\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81"
    "B\n  \x8eg\x82\xa6\x82\xe9\x82\xcc\x82\xcd --strict \x82\xc6 --json \x82\xc5\x81"
    "A\x83t\x83@\x83"
    "C\x83\x8b\x96\xbc\x82\xe6\x82\xe8\x91O\x82\xc9\x8f\x91\x82\xab\x82\xdc\x82\xb7 (%s --help)\x81"
    "B\n  - \x82\xc5\x8en\x82\xdc\x82\xe9\x96\xbc\x91O\x82\xcc\x83t\x83@\x83"
    "C\x83\x8b\x82\xcd %s-\x96\xbc\x91O \x82\xcc\x82\xe6\x82\xa4\x82\xc9\x8f\x91\x82\xa2\x82\xc4\x82"
    "\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n";

// 理由: %s の %ld 行目で、数値が範囲外か、合計が大きくなりすぎました。
//   数値は -2147483648 から 2147483647 までです。
//   ゼロ一覧とレポートは前のままです。
//   数値を直してから、もう一度実行してください。
// (why a number is out of range: file name, line; the range, what the
// outputs hold, what to do)
inline constexpr char kReasonOutOfRange[] =
    "\x97\x9d\x97R: %s \x82\xcc %ld \x8ds\x96\xda\x82\xc5\x81"
    "A\x90\x94\x92l\x82\xaa\x94\xcd\x88\xcd\x8aO\x82\xa9\x81"
    "A\x8d\x87\x8cv\x82\xaa\x91\xe5\x82\xab\x82\xad\x82\xc8\x82\xe8\x82\xb7\x82\xac\x82\xdc\x82\xb5"
    "\x82\xbd\x81"
    "B\n  \x90\x94\x92l\x82\xcd -2147483648 \x82\xa9\x82\xe7 2147483647 \x82\xdc\x82\xc5\x82\xc5\x82"
    "\xb7\x81"
    "B\n  \x83[\x83\x8d\x88\xea\x97\x97\x82\xc6\x83\x8c\x83|\x81[\x83g\x82\xcd\x91O\x82\xcc\x82\xdc"
    "\x82\xdc\x82\xc5\x82\xb7\x81"
    "B\n  \x90\x94\x92l\x82\xf0\x92\xbc\x82\xb5\x82\xc4\x82\xa9\x82\xe7\x81"
    "A\x82\xe0\x82\xa4\x88\xea\x93x\x8e\xc0\x8ds\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n";

// 読み込み中 %ld% (%ld MB, %ld MB/s)
// (progress on a terminal, without a line end: percent, megabytes read,
// megabytes a second)
inline constexpr char kProgress[] = "\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x92\x86 %ld% (%ld MB, %ld MB/s)";

// 使い方: %s [--strict] [--json] [--] 入力 ゼロ一覧 レポート [モード] ...
// (the help: usage, options, the menu, the exit statuses, where the
// documents are; the name the program goes by, then the form of a name that
// begins with - (./ or .\ before it), then the name again)
inline constexpr char kHelp[] =
    "\x8eg\x82\xa2\x95\xfb: %s [--strict] [--json] [--] \x93\xfc\x97\xcd \x83[\x83\x8d\x88\xea\x97"
    "\x97 \x83\x8c\x83|\x81[\x83g [\x83\x82\x81[\x83h]\n  \x93\xfc\x97\xcd\x83t\x83@\x83"
    "C\x83\x8b\x82\xcc\x8bL\x98^\x82\xf0\x90l\x82\xb2\x82\xc6\x82\xc9\x8fW\x8cv\x82\xb5\x81"
    "A\x8d\x87\x8cv\x82\xaa 0 \x82\xcc\x90l\x82\xcc\x94\xd4\x8d\x86\x82\xcc\x88\xea\x97\x97 (\x83["
    "\x83\x8d\x88\xea\x97\x97) \x82\xc6\n  5 \x8ds\x82\xcc\x83\x8c\x83|\x81[\x83g\x82\xf0\x8f\x91\x82"
    "\xab\x8fo\x82\xb5\x82\xdc\x82\xb7\x81"
    "B\n  \x8bL\x98^\x82\xcd\x81u100 *1\x81v\x82\xcc\x82\xe6\x82\xa4\x82\xc9\x8b\xe0\x8az\x81"
    "A*\x81"
    "A\x94\xd4\x8d\x86\x82\xf0\x94\xbc\x8ap\x82\xc5 1 \x8ds\x82\xc9 1 \x8c\x8f\x82\xb8\x82\xc2\x8f"
    "\x91\x82\xab\x82\xdc\x82\xb7\n  (\x8a\xd4\x82\xcc\x8b\xf3\x94\x92\x82\xcd\x82\xa0\x82\xc1\x82"
    "\xc4\x82\xe0\x82\xc8\x82\xad\x82\xc4\x82\xe0\x82\xa9\x82\xdc\x82\xa2\x82\xdc\x82\xb9\x82\xf1)"
    "\x81"
    "B\n  \x93\xaf\x82\xb6\x90l\x82\xcc\x8bL\x98^\x82\xcd\x91\xb1\x82\xaf\x82\xc4\x8f\x91\x82\xa2\x82"
    "\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n  \x83\x82\x81[\x83h\x82\xcd 0 \x82\xa9 1 \x82\xc5\x81"
    "A\x8f\xc8\x97\xaa\x82\xc5\x82\xab\x82\xdc\x82\xb7 (\x82\xc7\x82\xbf\x82\xe7\x82\xe0\x93\xaf\x82"
    "\xb6\x8f\x88\x97\x9d\x82\xc5\x82\xb7)\x81"
    "B\n  \x93\xfc\x97\xcd\x82\xf0 - \x82\xc9\x82\xb7\x82\xe9\x82\xc6\x95W\x8f\x80\x93\xfc\x97\xcd"
    "\x82\xa9\x82\xe7\x93\xc7\x82\xdd\x82\xdc\x82\xb7\x81"
    "B\n  - \x82\xc5\x8en\x82\xdc\x82\xe9\x96\xbc\x91O\x82\xcc\x83t\x83@\x83"
    "C\x83\x8b\x82\xcd %s-\x96\xbc\x91O \x82\xcc\x82\xe6\x82\xa4\x82\xc9\x8f\x91\x82\xab\x82\xdc\x82"
    "\xb7\x81"
    "B\n\x83I\x83v\x83V\x83\x87\x83\x93 (\x83t\x83@\x83"
    "C\x83\x8b\x96\xbc\x82\xe6\x82\xe8\x91O\x82\xc9\x8f\x91\x82\xab\x82\xdc\x82\xb7):\n  --strict   "
    "\x8cx\x8d\x90\x82\xaa\x8fo\x82\xbd\x82\xe7\x8fI\x97\xb9\x83R\x81[\x83h 3 \x82\xc5\x8fI\x82\xed"
    "\x82\xe8\x82\xdc\x82\xb7 (\x8bL\x98^\x82\xc5\x82\xc8\x82\xa2\x8ds\x82\xaa\x8e"
    "c\x82\xc1\x82\xc4\x82\xa2\x82\xe9\x81"
    "A\n             \x93\xaf\x82\xb6\x94\xd4\x8d\x86\x82\xcc\x8bL\x98^\x82\xaa\x97\xa3\x82\xea\x82"
    "\xc4\x82\xa2\x82\xe9\x81"
    "A\x82\xc8\x82\xc7)\x81"
    "B\n  --json     \x83\x81\x83"
    "b\x83Z\x81[\x83W\x82\xcc\x91\xe3\x82\xed\x82\xe8\x82\xc9\x81"
    "A\x8c\x8b\x89\xca\x82\xf0 1 \x8ds\x82\xcc JSON (UTF-8) \x82\xc5\x95W\x8f\x80\x8fo\x97\xcd\x82"
    "\xc9\n             \x8f\x91\x82\xab\x82\xdc\x82\xb7\x81"
    "B\n  --help     \x82\xb1\x82\xcc\x90\xe0\x96\xbe\x82\xf0\x95\\\x8e\xa6\x82\xb5\x82\xdc\x82\xb7 ("
    "-h\x81"
    "A/? \x82\xc5\x82\xe0\x93\xaf\x82\xb6\x82\xc5\x82\xb7)\x81"
    "B\n  --version  \x83o\x81[\x83W\x83\x87\x83\x93\x94\xd4\x8d\x86\x82\xf0\x95\\\x8e\xa6\x82\xb5"
    "\x82\xdc\x82\xb7\x81"
    "B\n\x88\xea\x95\xb6\x8e\x9a\x83\x81\x83j\x83\x85\x81[: 4 \x82\xc2\x82\xcc\x88\xf8\x90\x94\x82"
    "\xaa\x82\xb7\x82\xd7\x82\xc4\x93\xaf\x82\xb6\x95\xb6\x8e\x9a\x82\xc5\x8en\x82\xdc\x82\xe9\x82"
    "\xc6\x82\xab (%s m m m m \x82\xc8\x82\xc7)\x81"
    "A\n  > \x82\xf0\x95\\\x8e\xa6\x82\xb5\x82\xc4\x88\xea\x95\xb6\x8e\x9a\x82\xf0\x93\xc7\x82\xdd"
    "\x8e\xe6\x82\xe8\x81"
    "A\x8fI\x97\xb9\x83R\x81[\x83h\x82\xc6\x82\xb5\x82\xc4\x95\xd4\x82\xb5\x82\xdc\x82\xb7\x81"
    "B0 \x82\xa9\x82\xe7 3 \x82\xcd\n  \x82\xbb\x82\xcc\x90\x94\x8e\x9a (\x91S\x8ap\x82\xc5\x82\xe0"
    "\x93\xaf\x82\xb6)\x81"
    "AEnter\x81"
    "A\x83X\x83y\x81[\x83X\x81"
    "AEsc\x81"
    "A\x93\xfa\x96{\x8c\xea\x82\xcc\x95\xb6\x8e\x9a (\x82\xa0 \x82\xc8\x82\xc7) \x82\xcd 0\x81"
    "A\n  \x82\xbb\x82\xea\x88\xc8\x8aO\x82\xcc\x83L\x81[ (x \x82\xc8\x82\xc7) \x82\xcd 99 \x82\xc5"
    "\x82\xb7\x81"
    "B\n\x8fI\x97\xb9\x83R\x81[\x83h:\n  0  \x8fW\x8cv\x82\xaa\x8fI\x82\xed\x82\xe8\x82\xdc\x82\xb5"
    "\x82\xbd\n  1  \x83t\x83@\x83"
    "C\x83\x8b\x82\xf0\x8aJ\x82\xaf\x82\xc8\x82\xa2\x81"
    "E\x93\xc7\x82\xdf\x82\xc8\x82\xa2\x81"
    "E\x8f\x91\x82\xaf\x82\xc8\x82\xa2\x81"
    "A\x82\xdc\x82\xbd\x82\xcd\x93\xfc\x97\xcd\x82\xcc\x90\x94\x92l\x82\xaa\x94\xcd\x88\xcd\x8aO\x82"
    "\xc5\x82\xb7\n  2  \x88\xf8\x90\x94\x82\xaa\x88\xe1\x82\xa2\x82\xdc\x82\xb7\n  3  (--strict \x82"
    "\xcc\x82\xc6\x82\xab) \x8cx\x8d\x90\x82\xaa\x8fo\x82\xdc\x82\xb5\x82\xbd\n  \x8e\xb8\x94s\x82"
    "\xb5\x82\xbd\x82\xc6\x82\xab (1\x81"
    "A2) \x82\xe2\x92\x86\x92"
    "f\x82\xb5\x82\xbd\x82\xc6\x82\xab\x82\xcd\x81"
    "A\x83[\x83\x8d\x88\xea\x97\x97\x82\xc6\x83\x8c\x83|\x81[\x83g\x82\xcd\x91O\x82\xcc\x82\xdc\x82"
    "\xdc\x82\xc5\x82\xb7\x81"
    "B\n\x8f\xda\x82\xb5\x82\xad\x82\xcd README.ja.md (\x89p\x8c\xea\x82\xcd USERS-GUIDE.md) \x82\xf0"
    "\x82\xb2\x97\x97\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\nWindows \x94\xc5\x82\xc5\x82\xcd main.exe \x82\xc6\x93\xaf\x82\xb6\x83t\x83H\x83\x8b\x83_\x81"
    "[\x82\xc9\x81"
    "A\nLinux \x82\xc5\x82\xcd\x83"
    "C\x83\x93\x83X\x83g\x81[\x83\x8b\x90\xe6\x82\xcc share/doc/contribution-tally/ \x82\xc9\x82\xa0"
    "\x82\xe8\x82\xdc\x82\xb7\x81"
    "B\n";

// Each message beside its text in UTF-8, and, for the messages of the second
// part, in English. A terminal whose character set is UTF-8, a file or a pipe
// under such a locale, and a Windows console get the UTF-8 text instead of
// the bytes above; a user who does not read Japanese gets the English one.
// (The report and the zero list go to files only.)
struct MessageForms {
    const char* shift_jis;
    const char* utf8;
    const char* english = nullptr;  // nullptr: the format's own, Japanese for everyone
};

inline constexpr MessageForms kMessageForms[] = {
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
    {kVersionLine, "main %s\n", "main %s\n"},
    {kRecordsEndEarly,
     "警告: %s の %ld 行目が記録として読めないため、集計はそこで止まりました。\n"
     "  %ld 行目など、それより後の記録は数えていません。\n"
     "  止まった行を直すか削除して、もう一度実行してください。\n",
     "Warning: %s: line %ld is not a record, so the tally stopped there.\n"
     "  Records after it (line %ld, for one) were not counted.\n"
     "  Fix or delete that line, then run again.\n"},
    {kInputIsUtf16,
     "警告: %s は UTF-16 で保存されているため、記録を読み取れません。\n"
     "  Shift_JIS (メモ帳では ANSI) か UTF-8 で保存し直してください。\n",
     "Warning: %s is saved as UTF-16, which holds no records this program reads.\n"
     "  Save it again as Shift_JIS (ANSI in Notepad) or UTF-8.\n"},
    {kNoRecords,
     "警告: %s から記録を 1 件も読み取れませんでした。\n"
     "  %ld 行目が記録ではありません。記録は「100 *1」のように、\n"
     "  金額、空白、*、番号を半角で、1 行に 1 件ずつ書いてください。\n",
     "Warning: no record could be read from %s (line %ld is not a record).\n"
     "  Write one record a line, such as \"100 *1\": the amount, a space, * and the\n"
     "  person's number, in half-width digits.\n"},
    {kNotARecord,
     "警告: %s の %ld 行目が記録として読めないため、集計はそこで止まりました。\n"
     "  合計などの行なら削除し、書き間違いなら直してください。\n",
     "Warning: %s: line %ld is not a record, so the tally stopped there.\n"
     "  Delete it if it is a total or a note; fix it if it is a mistyped record.\n"},
    {kSplitPerson,
     "警告: %s の %ld 行目から、番号 %d の記録がまた始まっています。\n"
     "  離れた記録は別の人として数えました (分かれている番号は全部で %ld 個)。\n"
     "  同じ人の記録はまとめて、番号順に並べてから保存してください。\n",
     "Warning: %s: from line %ld, the records of number %d start again.\n"
     "  Records apart were counted as different people (split numbers: %ld).\n"
     "  Keep each person's records together, sorted by number, and save again.\n"},
    {kCrInLine,
     "警告: %s の %ld 行目に、行末 (LF の直前) 以外の CR があります。\n"
     "  CR だけで改行したファイルは全体が 1 行として読まれ、\n"
     "  数字の間の CR は無いものとして読まれます。\n"
     "  改行を CR LF か LF にして保存し直してください。\n",
     "Warning: %s: line %ld holds a CR other than right before its line feed.\n"
     "  A file whose lines end in CR alone reads as one line, and a CR between\n"
     "  digits is skipped. Save the file again with CR LF or LF line ends.\n"},
    {kLongLine,
     "警告: %s の %ld 行目は 1022 バイトより長いため、\n"
     "  1022 バイトずつ区切って、別々の行として読みました。その行を短くしてください。\n",
     "Warning: %s: line %ld is longer than 1022 bytes, so it was read in pieces\n"
     "  of 1022 bytes, each as a line of its own. Make that line shorter.\n"},
    {kSplitUnchecked,
     "警告: %s では、同じ番号の記録がまとまっているかを確かめられませんでした。\n"
     "  メモリが足りないか、ファイルを読み直せなかったためです。集計はできています。\n"
     "  確かめるには、ほかのプログラムを閉じて、もう一度実行してください。\n",
     "Warning: %s: it could not be checked that each person's records stand together\n"
     "  (too little memory, or the file could not be read again). The tally is done.\n"
     "  To check, close other programs, then run again.\n"},
    {kBlankLineEndsRecords,
     "警告: %s の %ld 行目が空行のため、集計はそこで止まりました。\n"
     "  %ld 行目など、それより後の行は数えていません。空行を削除してください。\n",
     "Warning: %s: line %ld is blank, so the tally stopped there.\n"
     "  Lines after it (line %ld, for one) were not counted.\n"
     "  Delete the blank line, then run again.\n"},
    {kReason, "理由: %s: %s\n", "Reason: %s: %s\n"},
    {kReasonIsTheInput,
     "理由: %s は入力ファイルなので、書き込みませんでした。\n"
     "  出力には別の名前を指定してください。\n",
     "Reason: %s is the input file, so nothing was written to it.\n"
     "  Give the output another name.\n"},
    {kReasonSameAsInput,
     "理由: %s は入力ファイル %s と同じファイルなので、書き込みませんでした。\n"
     "  出力には別のファイルを指定してください。\n",
     "Reason: %s is the same file as the input, %s, so nothing was written to it.\n"
     "  Give the output another file.\n"},
    {kReasonBothOutputs,
     "理由: ゼロ一覧とレポートに同じ %s が指定されています。\n"
     "  別々の名前にしてください。\n",
     "Reason: the zero list and the report are both %s.\n"
     "  Give them different names.\n"},
    {kReasonSameAsOther,
     "理由: %s は %s と同じファイルです。\n"
     "  ゼロ一覧とレポートには別々のファイルを指定してください。\n",
     "Reason: %s is the same file as %s.\n"
     "  Give the zero list and the report different files.\n"},
    {kReasonBeingWritten,
     "理由: %s には、ほかの集計が書き込んでいる最中です。\n"
     "  それが終わってから、もう一度実行してください。\n",
     "Reason: another run is writing %s.\n"
     "  Run again once it has finished.\n"},
    {kReasonEmptyName, "理由: 名前が空です (\"\")。ファイルの名前を指定してください。\n",
     "Reason: the name is empty (\"\"). Give the file a name.\n"},
    {kReasonForeignLink,
     "理由: %s は、ほかのユーザーが共有フォルダーに作ったリンクなので、\n"
     "  たどりませんでした (誰でも書けるフォルダーでは、他人のリンクは使いません)。\n"
     "  リンクを削除するか、別の名前を指定してください。\n",
     "Reason: %s is a link that another user made in a folder that everyone may\n"
     "  write, so it was not followed. Delete the link, or give another name.\n"},
    {kReasonNoLock,
     "理由: %s: 二つの集計が同じファイルに同時に書かないようにするための\n"
     "  鍵を作れませんでした。鍵は自分だけが書けるフォルダーに作ります\n"
     "  ($XDG_RUNTIME_DIR、~/.cache、$TMPDIR か /tmp)。その権限を確かめてください。\n",
     "Reason: %s: the lock that keeps two runs apart could not be made. It goes in\n"
     "  a folder that only you can write ($XDG_RUNTIME_DIR, ~/.cache, $TMPDIR or\n"
     "  /tmp): check that folder's owner and permissions.\n"},
    {kReasonInputChanged,
     "理由: %s は、読んでいる間に変わりました。\n"
     "  ファイルが書き終わってから、もう一度実行してください。\n",
     "Reason: %s changed while it was being read; run again when it is complete.\n"},
    {kReasonStandardOutput, "理由: 結果を標準出力に書けませんでした: %s\n",
     "Reason: the result could not be written to standard output: %s\n"},
    {kReasonTooFew,
     "理由: 入力ファイル、ゼロ一覧、レポートの 3 つの名前が必要です。\n"
     "  使い方は %s --help で確認できます。\n",
     "Reason: three names are needed: the input, the zero list and the report.\n"
     "  See %s --help.\n"},
    {kReasonTooMany,
     "理由: 引数は、入力ファイル、ゼロ一覧、レポートの名前とモードの 4 つまでです。\n"
     "  名前に空白が入るときは \"...\" で囲んでください。\n"
     "  使い方は %s --help で確認できます。\n",
     "Reason: at most four arguments: the input, the zero list, the report and the\n"
     "  mode. Put a name that holds spaces in \"...\". See %s --help.\n"},
    {kReasonWrongMode, "理由: モード「%s」は使えません。モードは 0 か 1 です (省略もできます)。\n",
     "Reason: the mode \"%s\" is neither 0 nor 1 (it may be left out).\n"},
    {kReasonOptionAfterNames,
     "理由: 「%s」はモードとして使えません。\n"
     "  オプションはファイル名より前に書いてください。\n",
     "Reason: \"%s\" is not a mode. Options go before the names.\n"},
    {kReasonUnknownOption,
     "理由: 「%s」というオプションはありません。\n"
     "  使えるのは --strict と --json で、ファイル名より前に書きます (%s --help)。\n"
     "  - で始まる名前のファイルは %s-名前 のように書いてください。\n",
     "Reason: there is no option \"%s\".\n"
     "  The options are --strict and --json, before the names (see %s --help).\n"
     "  Give a file whose name begins with - as %s-name.\n"},
    {kReasonOutOfRange,
     "理由: %s の %ld 行目で、数値が範囲外か、合計が大きくなりすぎました。\n"
     "  数値は -2147483648 から 2147483647 までです。\n"
     "  ゼロ一覧とレポートは前のままです。\n"
     "  数値を直してから、もう一度実行してください。\n",
     "Reason: %s: at line %ld, a number is out of range or a total is too large.\n"
     "  Numbers go from -2147483648 to 2147483647. The zero list and the report\n"
     "  are as they were. Fix the number, then run again.\n"},
    {kProgress, "読み込み中 %ld% (%ld MB, %ld MB/s)", "Reading %ld% (%ld MB, %ld MB/s)"},
    {kHelp,
     "使い方: %s [--strict] [--json] [--] 入力 ゼロ一覧 レポート [モード]\n"
     "  入力ファイルの記録を人ごとに集計し、合計が 0 の人の番号の一覧 (ゼロ一覧) と\n"
     "  5 行のレポートを書き出します。\n"
     "  記録は「100 *1」のように金額、*、番号を半角で 1 行に 1 件ずつ書きます\n"
     "  (間の空白はあってもなくてもかまいません)。\n"
     "  同じ人の記録は続けて書いてください。\n"
     "  モードは 0 か 1 で、省略できます (どちらも同じ処理です)。\n"
     "  入力を - にすると標準入力から読みます。\n"
     "  - で始まる名前のファイルは %s-名前 のように書きます。\n"
     "オプション (ファイル名より前に書きます):\n"
     "  --strict   警告が出たら終了コード 3 で終わります (記録でない行が残っている、\n"
     "             同じ番号の記録が離れている、など)。\n"
     "  --json     メッセージの代わりに、結果を 1 行の JSON (UTF-8) で標準出力に\n"
     "             書きます。\n"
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
     "  失敗したとき (1、2) や中断したときは、ゼロ一覧とレポートは前のままです。\n"
     "詳しくは README.ja.md (英語は USERS-GUIDE.md) をご覧ください。\n"
     "Windows 版では main.exe と同じフォルダーに、\n"
     "Linux ではインストール先の share/doc/contribution-tally/ にあります。\n",
     "Usage: %s [--strict] [--json] [--] INPUT ZERO-LIST REPORT [MODE]\n"
     "  Tallies the records of INPUT by person, and writes the list of the people\n"
     "  whose total is 0 (the zero list) and a report of five lines.\n"
     "  A record is one line such as \"100 *1\": the amount, * and the person's\n"
     "  number, in half-width digits (blanks between them or not). Keep each\n"
     "  person's records together.\n"
     "  MODE is 0 or 1 and may be left out (both give the same run).\n"
     "  INPUT - reads standard input; a file whose name begins with - is %s-name.\n"
     "Options (before the names):\n"
     "  --strict   end with status 3 after any warning (lines other than blank ones\n"
     "             after the records, a person's records apart, and the like)\n"
     "  --json     write the outcome on standard output as one line of JSON (UTF-8)\n"
     "             in place of the messages\n"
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
     "Standard output's messages, the zero list and the report are in Japanese.\n"
     "More in USERS-GUIDE.md (in Japanese: README.ja.md): beside main.exe in the\n"
     "Windows zip, in share/doc/contribution-tally/ where the program is installed.\n"},
};

// The UTF-8 text of a message of the table above, or nullptr.
constexpr const char* utf8_form(const char* message) {
    for (const MessageForms& forms : kMessageForms) {
        if (forms.shift_jis == message) return forms.utf8;
    }
    return nullptr;
}

// The English text of a message for a person, or nullptr.
constexpr const char* english_form(const char* message) {
    for (const MessageForms& forms : kMessageForms) {
        if (forms.shift_jis == message) return forms.english;
    }
    return nullptr;
}

}  // namespace text
