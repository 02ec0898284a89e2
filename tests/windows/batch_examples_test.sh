#!/usr/bin/env bash
# Runs the example batch files for real, under Wine's cmd, with their input
# piped in, and checks every byte they show, their exit status and the files
# they leave.
#
#   batch_examples_test.sh WINE MAIN_EXE EXAMPLES_DIR WORK_DIR
#
# Each case gets the layout of the shipped zip: WORK_DIR/CASE/main.exe beside
# WORK_DIR/CASE/examples/, which is the current folder. The Wine environment
# (WINEPREFIX and the rest) comes from the caller.
set -uo pipefail

wine=$1
main_exe=$2
examples=$3
work=$4

passed=0
failed=0

# Text as the program and cmd write it: Shift_JIS bytes, every line feed as CR LF.
sjis() { printf '%s' "$1" | iconv -f UTF-8 -t CP932 | perl -pe 's/\n/\r\n/g'; }

# What is on screen when menu.bat waits for a key.
menu=$'\n===== 寄付の集計 =====
1: 集計する (contributions.txt から zero.txt と report.txt を作る)
2: レポートを見る
3: 合計が 0 の人を見る
0: 終わる (Enter だけでも)
>'
report_text='4 人が入れたようです。
そのうち0円の人を除くと3 人が入れたようです。
最高金額 >>4 の人：\500
1回の最高金額 >>4 の人：\300
合計金額 ：\650
'
done_text=$'処理は終了しました\n'
zero_text=$'*3\n'

# check NAME BATCH KEYS STATUS OUTPUT [FILE CONTENT|-]... -- [ARG]...
# FILE must hold CONTENT afterwards (given as UTF-8 text), or be missing for "-".
check() {
    local name=$1 batch=$2 keys=$3 status=$4 output=$5
    shift 5
    local -a files=()
    while [ "$1" != "--" ]; do
        files+=("$1" "$2")
        shift 2
    done
    shift

    local dir="$work/case$((passed + failed + 1))"
    rm -rf "$dir"
    mkdir -p "$dir/examples"
    cp "$main_exe" "$dir/"
    cp "$examples/run.bat" "$examples/menu.bat" "$examples/contributions.txt" "$dir/examples/"

    local actual_status
    (cd "$dir/examples" && printf '%s' "$keys" | "$wine" cmd /c "$batch" "$@" >"$dir/stdout" 2>"$dir/stderr")
    actual_status=$?

    local problems=()
    [ "$actual_status" = "$status" ] || problems+=("exit status $actual_status, expected $status")
    if ! cmp -s "$dir/stdout" <(sjis "$output"); then
        problems+=("standard output differs:
$(diff <(iconv -f CP932 -t UTF-8 "$dir/stdout" | od -c) <(printf '%s' "$output" | perl -pe 's/\n/\r\n/g' | od -c))")
    fi
    local i
    for ((i = 0; i < ${#files[@]}; i += 2)); do
        local file="$dir/examples/${files[i]}" content=${files[i + 1]}
        if [ "$content" = "-" ]; then
            [ ! -e "$file" ] || problems+=("${files[i]} was made")
        elif [ ! -f "$file" ]; then
            problems+=("${files[i]} is missing")
        elif ! cmp -s "$file" <(sjis "$content"); then
            problems+=("${files[i]} differs: $(od -c "$file" | head -5)")
        fi
    done

    if [ ${#problems[@]} -eq 0 ]; then
        echo "ok: $name"
        passed=$((passed + 1))
    else
        echo "FAILED: $name"
        printf '  %s\n' "${problems[@]}"
        echo "  standard error: $(cat "$dir/stderr")"
        failed=$((failed + 1))
    fi
}

# run.bat: the status of one tally picks the branch, 2 tested before 1.
check "run.bat with no arguments tallies the example: the done branch" run.bat "" 0 \
    "${done_text}集計できました。レポート:
$report_text" \
    zero.txt "$zero_text" report.txt "$report_text" --
check "run.bat with names of its own shows the report it was given" run.bat "" 0 \
    "${done_text}集計できました。レポート:
$report_text" \
    z.txt "$zero_text" r.txt "$report_text" -- contributions.txt z.txt r.txt
check "run.bat with a missing input: the file branch, nothing made" run.bat "" 1 \
    '入力ファイルが読めません>missing.txt
入力ファイルがあるか、出力ファイルが書けるか確かめてください。
' \
    z.txt - r.txt - -- missing.txt z.txt r.txt
check "run.bat with a bad mode: the arguments branch, status 2 before 1" run.bat "" 2 \
    '引数が違います！！
main.exe 入力File ゾルベンout 一般out 
引数を直してください: run.bat 入力 ゼロ一覧 レポート [0か1]
' \
    z.txt "" r.txt "" -- contributions.txt z.txt r.txt 7
check "run.bat passes *.txt on as a name: no file list" run.bat "" 1 \
    '入力ファイルが読めません>*.txt
入力ファイルがあるか、出力ファイルが書けるか確かめてください。
' \
    z.txt - r.txt - -- '*.txt' z.txt r.txt

# menu.bat: the key's status picks the branch, tested as 99, 3, 2, 1, then 0.
check "menu.bat at the end of input finishes at once" menu.bat "" 0 \
    "${menu}終わります。
" \
    zero.txt - report.txt - --
check "menu.bat takes the branches for 99, 1, 2, 3 and 0 in turn" menu.bat "x1230" 0 \
    "${menu}0 から 3 の数字を押してください。
${menu}${done_text}${menu}${report_text}${menu}${zero_text}${menu}終わります。
" \
    zero.txt "$zero_text" report.txt "$report_text" --
check "menu.bat: 1 and Enter tallies, and the Enter left over finishes" menu.bat $'1\r\n' 0 \
    "${menu}${done_text}${menu}終わります。
" \
    zero.txt "$zero_text" report.txt "$report_text" --

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
