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

}  // namespace text
