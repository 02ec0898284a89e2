#!/usr/bin/env bash
# Runs the example batch files for real, under Wine's cmd, as a user runs them
# from the unpacked zip, with their input piped in, and checks every byte they
# show, their exit status and the files they leave.
#
#   batch_examples_test.sh WINE UNPACKED_ZIP WORK_DIR INTERRUPTED_PROGRAM
#
# Each case gets a copy of the zip's folder, UNPACKED_ZIP: main.exe at its
# root, beside examples\. INTERRUPTED_PROGRAM stands in for main.exe where a
# case needs the status of a main.exe that Ctrl+C ended. The Wine
# environment (WINEPREFIX and the rest) comes from the caller.
set -uo pipefail

wine=$1
unpacked=$2
work=$3
interrupted_program=$4
mkdir -p "$work"

passed=0
failed=0

# Text as the program and cmd write it: Shift_JIS bytes, every line feed as CR LF.
sjis() { printf '%s' "$1" | iconv -f UTF-8 -t CP932 | perl -pe 's/\n/\r\n/g'; }

# What is on screen when menu.bat waits for a key.
menu=$'\n===== 寄付の集計 =====
1: 集計する (contributions.txt から、ゼロ一覧 zero.txt とレポート report.txt を作る)
2: レポートを見る
3: ゼロ一覧 (合計が 0 の人) を見る
0: 終わる (Enter だけでも)
半角の数字を入力して Enter を押してください。
>'
report_text='4 人が入れたようです。
そのうち0円の人を除くと3 人が入れたようです。
最高金額 >>4 の人：\500
1回の最高金額 >>4 の人：\300
合計金額 ：\650
'
done_text=$'処理は終了しました\n'
zero_text=$'*3\n'

# The Windows name of a host path under Wine: drive Z: is the host's root.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# check NAME BATCH KEYS STATUS OUTPUT [FILE CONTENT|-]... -- [ARG]...
# Runs BATCH, typed as given, in the folder `from` of the zip's folder
# ("examples" unless set), with KEYS on standard input, or with standard
# input closed when `stdin` is "closed". FILE, a path from the zip's folder,
# must hold CONTENT afterwards (given as UTF-8 text), or be missing for "-".
# `setup`, when set, names a function that is given the case's copy of the
# zip's folder to change before the run.
#
# With `stdin` "held", standard input stays open and empty until OUTPUT is on
# screen; the batch file must then still be running, waiting, three seconds
# later, and must end on KEYS alone (the input is not closed before it ends);
# OUTPUT is waited for up to 100 seconds.
# Every run is stopped after two minutes, so that a batch file that loops
# fails its case instead of hanging the test.
#
# `started_as` gives cmd's start-up line, which %cmdcmdline% holds and which
# tells a double click: "explorer" for the one Explorer gives a double-clicked
# BATCH, "dropped" for the one it gives BATCH when files are dropped on it,
# "console" for an interactive command prompt's, or the line itself. For
# "dropped", each ARG is a path from the zip's folder, handed over as
# Explorer hands a dropped file: its full Windows name, in quotes when it has
# a space.
# Wine's cmd has no %cmdcmdline%; a variable of that name in the environment
# stands in for it (on Windows, too, a variable that is set takes the place
# of cmd's own).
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
    rm -rf "$dir" "$dir.stdout" "$dir.stderr" "$dir.keys"
    cp -r "$unpacked" "$dir"
    [ -z "${setup:-}" ] || "$setup" "$dir"
    local folder="$dir/${from:-examples}"
    local -a args=("$@")
    local -a environment=()
    case ${started_as:-} in
    "") ;;
    explorer) environment=("CMDCMDLINE=C:\\Windows\\system32\\cmd.exe /c \"\"$(windows_path "$folder/${batch//\\//}")\" \"") ;;
    dropped)
        local line="C:\\Windows\\system32\\cmd.exe /c \"\"$(windows_path "$folder/${batch//\\//}")\"" i
        for ((i = 0; i < ${#args[@]}; i++)); do
            args[i]=$(windows_path "$dir/${args[i]}")
            case ${args[i]} in
            *" "*) line+=" \"${args[i]}\"" ;;
            *) line+=" ${args[i]}" ;;
            esac
        done
        environment=("CMDCMDLINE=$line\"")
        ;;
    console) environment=('CMDCMDLINE="C:\Windows\system32\cmd.exe"') ;;
    *) environment=("CMDCMDLINE=$started_as") ;;
    esac

    local problems=()
    local actual_status
    case ${stdin:-} in
    closed)
        (cd "$folder" && env "${environment[@]}" timeout 120 "$wine" cmd /c "$batch" "${args[@]}" \
            >"$dir.stdout" 2>"$dir.stderr" <&-)
        actual_status=$?
        ;;
    held)
        local keys_fd pid tries
        mkfifo "$dir.keys"
        # Open for reading too, so that writing never fails, whenever the batch file ends.
        exec {keys_fd}<>"$dir.keys"
        (cd "$folder" && env "${environment[@]}" timeout 120 "$wine" cmd /c "$batch" "${args[@]}" \
            >"$dir.stdout" 2>"$dir.stderr" <"$dir.keys") &
        pid=$!
        for ((tries = 0; tries < 500; tries++)); do
            cmp -s "$dir.stdout" <(sjis "$output") && break
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.2
        done
        sleep 3
        kill -0 "$pid" 2>/dev/null || problems+=("ended without waiting for a key")
        printf '%s' "$keys" >&"$keys_fd"
        wait "$pid"
        actual_status=$?
        exec {keys_fd}>&-
        ;;
    *)
        (cd "$folder" && printf '%s' "$keys" | env "${environment[@]}" timeout 120 "$wine" cmd /c "$batch" "${args[@]}" \
            >"$dir.stdout" 2>"$dir.stderr")
        actual_status=$?
        ;;
    esac

    [ "$actual_status" != 124 ] || problems+=("still running after two minutes: stopped")
    [ "$actual_status" = "$status" ] || problems+=("exit status $actual_status, expected $status")
    if ! cmp -s "$dir.stdout" <(sjis "$output"); then
        problems+=("standard output differs:
$(diff <(iconv -f CP932 -t UTF-8 "$dir.stdout" | od -c) <(printf '%s' "$output" | perl -pe 's/\n/\r\n/g' | od -c) | head -40)")
    fi
    local i
    for ((i = 0; i < ${#files[@]}; i += 2)); do
        local file="$dir/${files[i]}" content=${files[i + 1]}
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
        echo "  standard error: $(cat "$dir.stderr")"
        failed=$((failed + 1))
    fi
}

# run.bat: the status of one tally picks the branch, 2 tested before 1.
ran_example="${done_text}集計できました。レポート:
$report_text"
check "run.bat with no arguments tallies the example: the done branch" run.bat "" 0 "$ran_example" \
    examples/zero.txt "$zero_text" examples/report.txt "$report_text" --
check "run.bat with names of its own shows the report it was given" run.bat "" 0 "$ran_example" \
    examples/z.txt "$zero_text" examples/r.txt "$report_text" -- contributions.txt z.txt r.txt
check "run.bat with a missing input: the file branch, nothing made" run.bat "" 1 \
    '入力ファイルが読めません>missing.txt
入力ファイルがあるか、出力ファイルが書けるか確かめてください。
' \
    examples/z.txt - examples/r.txt - -- missing.txt z.txt r.txt
check "run.bat with a bad mode: the arguments branch, status 2 before 1" run.bat "" 2 \
    '引数が違います！！
main.exe 入力File ゾルベンout 一般out 
引数を直してください: run.bat 入力 ゼロ一覧 レポート [0か1]
' \
    examples/z.txt - examples/r.txt - -- contributions.txt z.txt r.txt 7
check "run.bat passes *.txt on as a name: no file list" run.bat "" 1 \
    '入力ファイルが読めません>*.txt
入力ファイルがあるか、出力ファイルが書けるか確かめてください。
' \
    examples/z.txt - examples/r.txt - -- '*.txt' z.txt r.txt

# run.bat from the zip's folder: the example is found beside the batch file
# and its outputs go there; names given are taken from the current folder.
from=. check "run.bat from the zip's folder tallies the example beside it" 'examples\run.bat' "" 0 "$ran_example" \
    examples/zero.txt "$zero_text" examples/report.txt "$report_text" zero.txt - --
from=. check "run.bat from the zip's folder with names of its own" 'examples\run.bat' "" 0 "$ran_example" \
    z.txt "$zero_text" r.txt "$report_text" -- 'examples\contributions.txt' z.txt r.txt

# Double-clicked, run.bat waits for a key before its window closes; with
# standard input closed or at its end, that wait ends at once. Called from a
# command prompt or another batch file it does not wait.
waited="${ran_example}何かキーを押すと、このウィンドウを閉じます。
"
started_as=explorer stdin=closed check "double-clicked, with standard input closed: the wait ends" run.bat "" 0 \
    "$waited" examples/report.txt "$report_text" --
started_as=explorer check "double-clicked, a failed run waits too" run.bat "" 1 \
    '入力ファイルが読めません>missing.txt
入力ファイルがあるか、出力ファイルが書けるか確かめてください。
何かキーを押すと、このウィンドウを閉じます。
' \
    -- missing.txt z.txt r.txt
from=. started_as=console stdin=closed check "from a command prompt: no wait" 'examples\run.bat' "" 0 \
    "$ran_example" examples/report.txt "$report_text" --
started_as='C:\Windows\system32\cmd.exe /c ""C:\Users\me\Desktop\tally all.bat" "' stdin=closed \
    check "from a double-clicked batch file of one's own: no wait" run.bat "" 0 \
    "$ran_example" examples/report.txt "$report_text" --

# With --strict, main.exe ends with status 3 when the records stop at a line
# that is not a record: run.bat then says that the report is incomplete and
# how to find that line, never that the tally went well. The records before
# the typo (a full-width 50 on line 3) are all that the outputs hold.
typo_records='100 *1\r\n0 *2\r\n\x82\x54\x82\x4f *2\r\n0 *3\r\n300 *4\r\n'
with_typo() {
    printf "$typo_records" >"$1/examples/typo.txt"
    mkdir "$1/書類"
    cp "$1/examples/typo.txt" "$1/書類/寄付.txt"
}
stopped_early='入力ファイルに記録ではない行があったため、その行から後は集計していません。
レポートは途中までの集計で、完全ではありません。
行番号は上の警告に出ています。メモ帳で入力ファイルを開き、Ctrl+G でその行に移動できます。
その行を直すか削除してから、もう一度実行してください。
'
report_before_typo='2 人が入れたようです。
そのうち0円の人を除くと1 人が入れたようです。
最高金額 >>1 の人：\100
1回の最高金額 >>1 の人：\100
合計金額 ：\100
'
setup=with_typo check "run.bat on a file with a typo line: status 3, the report called incomplete" run.bat "" 3 \
    "${done_text}${stopped_early}" examples/z.txt $'*2\n' examples/r.txt "$report_before_typo" -- typo.txt z.txt r.txt

# main.exe not found (the zip opened in Explorer without unpacking it, or the
# batch file copied elsewhere alone): before anything else, both batch files
# say to unpack the whole zip and run the copy in the unpacked folder, wait
# for a key however they were started, and end with status 1. menu.bat, given
# the keys of a whole session, still ends: it no longer takes cmd's status
# 9009 for a key. A main.exe that cannot run (an empty file: cmd sets 9009
# for it under Wine) is told as such, not as wrong arguments or a success;
# the menu then has no prompt, which main.exe writes.
unpack_advice='main.exe が見つかりません。
zip ファイルを右クリックして「すべて展開」を選び、中身をまるごと展開してください。
そのあと、展開してできたフォルダーの中にある examples\BATCH を実行してください。
エクスプローラーで zip を開いただけの状態 (「すべて展開」をしていない状態) や、
バッチファイルだけをほかの場所にコピーした状態では動きません。
何かキーを押すと終了します。
'
cannot_run='main.exe を実行できませんでした (終了コード 9009)。
zip ファイルをもう一度すべて展開して、展開したフォルダーから実行してください。
'
without_main_exe() { rm "$1/main.exe"; }
with_empty_main_exe() { : >"$1/main.exe"; }
setup=without_main_exe stdin=held check "run.bat without main.exe: the advice to unpack, then a wait" run.bat x 1 \
    "${unpack_advice//BATCH/run.bat}" examples/zero.txt - examples/report.txt - --
setup=without_main_exe stdin=held check "menu.bat without main.exe: the advice to unpack, then a wait" menu.bat x 1 \
    "${unpack_advice//BATCH/menu.bat}" examples/zero.txt - examples/report.txt - --
setup=without_main_exe check "menu.bat without main.exe, given a whole session's keys, ends" menu.bat 1230 1 \
    "${unpack_advice//BATCH/menu.bat}" --
setup=with_empty_main_exe check "run.bat with a main.exe that cannot run: status 1, said so" run.bat "" 1 \
    "$cannot_run" --
setup=with_empty_main_exe stdin=held check "menu.bat with a main.exe that cannot run: says so, waits, ends" menu.bat x 1 \
    "${menu%>}${cannot_run}何かキーを押すと終了します。
" --

# Every file dropped on run.bat in Explorer is an input of its own: its zero
# list and report go beside it, named after it, its report is shown, and the
# window waits for a key at the end. One named at a command prompt is tallied
# the same way, without the wait.
# Explorer starts cmd for a drop with the line
#   C:\Windows\system32\cmd.exe /c ""Z:\...\run.bat" Z:\...\書類\寄付.txt"
# which %cmdcmdline% holds on Windows; Wine's cmd has none, and the variable
# CMDCMDLINE, set to that line, stands in for it (started_as=dropped).
with_donations() {
    mkdir "$1/書類"
    cp "$1/examples/contributions.txt" "$1/書類/寄付.txt"
    cp "$1/examples/contributions.txt" "$1/書類/寄付 12月.txt"
}
saved_beside='ゼロ一覧は NAME.zero.txt、レポートは NAME.report.txt として、入力ファイルと同じフォルダーに保存しました。
'
closing='何かキーを押すと、このウィンドウを閉じます。
'
setup=with_donations started_as=dropped stdin=held check "a file dropped on run.bat: outputs beside it, named after it, then a wait" \
    run.bat x 0 "寄付.txt を集計します。
${ran_example}${saved_beside//NAME/寄付}${closing}" \
    書類/寄付.zero.txt "$zero_text" 書類/寄付.report.txt "$report_text" examples/zero.txt - examples/report.txt - \
    -- 書類/寄付.txt
setup=with_donations started_as=dropped stdin=closed check "a dropped file with a space in its name, which comes in quotes" \
    run.bat "" 0 "寄付 12月.txt を集計します。
${ran_example}${saved_beside//NAME/寄付 12月}${closing}" \
    "書類/寄付 12月.zero.txt" "$zero_text" "書類/寄付 12月.report.txt" "$report_text" -- "書類/寄付 12月.txt"
setup=with_donations from=. started_as=console stdin=closed check "one file named at a command prompt: outputs beside it, no wait" \
    'examples\run.bat' "" 0 "${ran_example}${saved_beside//NAME/寄付}" \
    書類/寄付.zero.txt "$zero_text" 書類/寄付.report.txt "$report_text" -- '書類\寄付.txt'
setup=with_typo started_as=dropped stdin=closed check "a dropped file with a typo line: status 3, then a wait" \
    run.bat "" 3 "寄付.txt を集計します。
${done_text}${stopped_early}${closing}" \
    書類/寄付.zero.txt $'*2\n' 書類/寄付.report.txt "$report_before_typo" -- 書類/寄付.txt

# Several files dropped at once are each an input, never an input, a zero list
# and a report. Explorer quotes only the name with a space: cmd, starting
# run.bat, cuts its line at the & of 見積&請求.txt, so that only the line
# itself still holds every name; nor may cmd go on, once run.bat is done, to
# run the rest of it, 請求.txt", which the status would show.
# Each file's contents differ, so that outputs taken from the wrong input show.
three_records='100 *1
50 *2
'
three_report='2 人が入れたようです。
そのうち0円の人を除くと2 人が入れたようです。
最高金額 >>1 の人：\100
1回の最高金額 >>1 の人：\100
合計金額 ：\150
'
estimate_records='0 *7
20 *8
0 *9
'
estimate_report='3 人が入れたようです。
そのうち0円の人を除くと1 人が入れたようです。
最高金額 >>8 の人：\20
1回の最高金額 >>8 の人：\20
合計金額 ：\20
'
example_records="$(tr -d '\r' <"$unpacked/examples/contributions.txt")"$'\n'
with_three_files() {
    mkdir "$1/書類"
    cp "$1/examples/contributions.txt" "$1/書類/may.txt"
    sjis "$three_records" >"$1/書類/my file.txt"
    sjis "$estimate_records" >"$1/書類/見積&請求.txt"
}
each_tallied() { # NAME REPORT: what one dropped file that tallies well shows
    # Quoted, the & of a name is itself, not the text that NAME matched.
    local saved=${saved_beside//NAME/"$1"}
    printf '%s を集計します。\n%s集計できました。レポート:\n%s%s' "$1.txt" "$done_text" "$2" "$saved"
}
setup=with_three_files started_as=dropped stdin=held check "three files dropped at once: each tallied beside itself, then a wait" \
    run.bat x 0 "$(each_tallied may "$report_text")

$(each_tallied "my file" "$three_report")

$(each_tallied '見積&請求' "$estimate_report")
${closing}" \
    書類/may.txt "$example_records" "書類/my file.txt" "$three_records" "書類/見積&請求.txt" "$estimate_records" \
    書類/may.zero.txt "$zero_text" 書類/may.report.txt "$report_text" \
    "書類/my file.zero.txt" "" "書類/my file.report.txt" "$three_report" \
    "書類/見積&請求.zero.txt" $'*7\n*9\n' "書類/見積&請求.report.txt" "$estimate_report" \
    examples/zero.txt - examples/report.txt - \
    -- 書類/may.txt "書類/my file.txt" "書類/見積&請求.txt"

# A dropped file whose zero list or report would be another dropped file (the
# outputs of an earlier run, selected with it) is not tallied, so that nothing
# dropped is written over; the others still are, and the status says that one
# failed.
with_earlier_outputs() {
    with_donations "$1"
    : >"$1/書類/寄付.zero.txt"
}
empty_report='0 人が入れたようです。
そのうち0円の人を除くと0 人が入れたようです。
最高金額 >>0 の人：\0
1回の最高金額 >>0 の人：\0
合計金額 ：\0
'
setup=with_earlier_outputs started_as=dropped stdin=closed check "a dropped file whose output was dropped too is left alone" \
    run.bat "" 1 "寄付.txt を集計します。
寄付.txt は集計しませんでした。保存先の 寄付.zero.txt もドロップされていたため、上書きしないようにしました。
集計するファイルだけをドロップしてください。

$(each_tallied 寄付.zero "$empty_report")
${closing}" \
    書類/寄付.txt "$example_records" 書類/寄付.zero.txt "" 書類/寄付.report.txt - \
    書類/寄付.zero.report.txt "$empty_report" \
    -- 書類/寄付.txt 書類/寄付.zero.txt

# A name with a space and an & is shown, never run as a command.
with_ampersand_name() {
    mkdir "$1/書類"
    cp "$1/examples/contributions.txt" "$1/書類/my & file.txt"
}
setup=with_ampersand_name from=. started_as=console stdin=closed check "a name with a space and an & at a command prompt is shown as it is" \
    'examples\run.bat' "" 0 "${ran_example}${saved_beside//NAME/"my & file"}" \
    "書類/my & file.zero.txt" "$zero_text" "書類/my & file.report.txt" "$report_text" -- '書類\my & file.txt'

# A main.exe that Ctrl+C ended (STATUS_CONTROL_C_EXIT, -1073741510 in cmd)
# is told as an interruption: neither a failed run nor, at the menu, the key
# 0 that quits. The batch files end with that status, of which Wine hands the
# shell the low byte, 0x3A: 58. run.bat goes on to no later dropped file.
with_interrupted_main_exe() {
    with_donations "$1"
    cp "$interrupted_program" "$1/main.exe"
}
interrupted_status=58
setup=with_interrupted_main_exe started_as=dropped stdin=closed check "Ctrl+C during the first of two dropped files: told, the second left" \
    run.bat "" $interrupted_status "寄付.txt を集計します。
集計を中断しました。
${closing}" \
    -- 書類/寄付.txt "書類/寄付 12月.txt"
setup=with_interrupted_main_exe check "Ctrl+C at the menu: told, never taken for 0" menu.bat "" $interrupted_status \
    "${menu%>}中断しました。
" --

# menu.bat: the key's status picks the branch, tested as 99, 3, 2, 1, then 0.
check "menu.bat at the end of input finishes at once" menu.bat "" 0 \
    "${menu}終わります。
" \
    examples/zero.txt - examples/report.txt - --
check "menu.bat takes the branches for 99, 1, 2, 3 and 0 in turn" menu.bat "x1230" 0 \
    "${menu}0 から 3 の数字を半角で入力してください。
${menu}${done_text}${menu}${report_text}${menu}${zero_text}${menu}終わります。
" \
    examples/zero.txt "$zero_text" examples/report.txt "$report_text" --
check "menu.bat: 1 and Enter tallies, and the Enter left over finishes" menu.bat $'1\r\n' 0 \
    "${menu}${done_text}${menu}終わります。
" \
    examples/zero.txt "$zero_text" examples/report.txt "$report_text" --
check "menu.bat: the report and the zero list before any tally say there is none yet" menu.bat "230" 0 \
    "${menu}まだレポートがありません。先に 1 で集計してください。
${menu}まだ集計していません。先に 1 で集計してください。
${menu}終わります。
" \
    examples/zero.txt - examples/report.txt - --
from=. check "menu.bat from the zip's folder tallies beside itself" 'examples\menu.bat' "120" 0 \
    "${menu}${done_text}${menu}${report_text}${menu}終わります。
" \
    examples/zero.txt "$zero_text" examples/report.txt "$report_text" report.txt - --

# An empty zero list (no total of 0) is said in words, not shown as nothing.
with_no_total_of_zero() { printf '100 *1\r\n50 *2\r\n' >"$1/examples/contributions.txt"; }
setup=with_no_total_of_zero check "menu.bat: an empty zero list says that nobody's total is 0" menu.bat "130" 0 \
    "${menu}${done_text}${menu}合計が 0 の人はいません。
${menu}終わります。
" \
    examples/zero.txt "" --

# The menu's tally runs with --strict too: a typo line in the example is told
# (the report that 2 then shows holds the records before it), and is no failure.
with_typo_in_example() { printf "$typo_records" >"$1/examples/contributions.txt"; }
setup=with_typo_in_example check "menu.bat on an example with a typo line: the early end told" menu.bat "120" 0 \
    "${menu}${done_text}contributions.txt に記録ではない行があったため、その行から後は集計していません。
レポートは途中までの集計で、完全ではありません。
行番号は上の警告に出ています。メモ帳で contributions.txt を開き、Ctrl+G でその行に移動できます。
${menu}${report_before_typo}${menu}終わります。
" \
    examples/zero.txt $'*2\n' examples/report.txt "$report_before_typo" --

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
