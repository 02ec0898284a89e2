#!/usr/bin/env bash
# Runs the example batch files for real, under Wine's cmd, as a user runs them
# from the unpacked zip, with their input piped in, and checks every byte they
# show, their exit status and the files they leave; that no line they show is
# wider than an 80-column console; that they read right, show the report right
# and give the console its code page back on a console of code page 65001;
# and, in the files themselves, that the lines cmd may read before the switch
# to code page 932 and after the switch back hold no Shift_JIS character.
#
#   batch_examples_test.sh WINE UNPACKED_ZIP WORK_DIR INTERRUPTED_PROGRAM STAND_IN_PROGRAM
#
# Each case gets a copy of the zip's folder, UNPACKED_ZIP: main.exe at its
# root, beside examples\. INTERRUPTED_PROGRAM stands in for main.exe where a
# case needs the status of a main.exe that Ctrl+C ended; STAND_IN_PROGRAM
# where it needs one that crashes, or that ends with the status in
# STAND_IN_STATUS without writing anything. The Wine environment (WINEPREFIX
# and the rest) comes from the caller.
set -uo pipefail

wine=$1
unpacked=$2
work=$3
interrupted_program=$4
stand_in_program=$5
mkdir -p "$work"

passed=0
failed=0

# The folders that run.bat and menu.bat make for their own use in %TEMP%,
# wherever Wine keeps it, sorted; the ones there before the cases are
# another run's.
temp_folders() { find "$WINEPREFIX/drive_c" \( -name 'run.bat-*' -o -name 'menu.bat-*' \) -print 2>/dev/null | sort; }
temp_folders_before=$(temp_folders)

# Text as the program and cmd write it: Shift_JIS bytes, every line feed as CR LF.
sjis() { printf '%s' "$1" | iconv -f UTF-8 -t CP932 | perl -pe 's/\n/\r\n/g'; }

# What is on screen when menu.bat waits for a key, with the input, zero list
# and report named at its top as given.
menu_with() {
    printf '\n===== 寄付の集計 (入力ファイル: %s) =====
1: 集計して、ゼロ一覧を %s に、レポートを %s に保存します
2: レポートを表示します
3: ゼロ一覧 (合計が 0 の人の番号) を表示します
0: 終了します (Enter だけでも終了します)
半角の数字を入力して Enter を押してください。
0 から 3 以外 (日本語の文字なども) を入力したときも終了します。
>' "$1" "$2" "$3"
}
menu=$(menu_with contributions.txt zero.txt report.txt)
report_text='4 人が入れたようです。
そのうち0円の人を除くと3 人が入れたようです。
最高金額 >>4 の人：\500
1回の最高金額 >>4 の人：\300
合計金額 ：\650
'
done_text=$'処理は終了しました\n'
zero_text=$'*3\n'

# The lines of Shift_JIS text on standard input wider than 80 columns, each as
# "LINE: WIDTH: TEXT": a full-width character takes two columns, as does one
# of ambiguous width, which a Japanese console shows full-width.
too_wide() {
    iconv -f CP932 -t UTF-8 | perl -CSD -ne '
        s/\r?\n\z//;
        my $width = 0;
        $width += /[\p{Ea=W}\p{Ea=F}\p{Ea=A}]/ ? 2 : 1 for split //;
        print "$.: $width: $_\n" if $width > 80;'
}

# The Windows name of a host path under Wine: drive Z: is the host's root.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# verdict NAME [PROBLEM]...: counts and shows a case, passed when it has no
# problem.
verdict() {
    local name=$1
    shift
    if [ $# -eq 0 ]; then
        echo "ok: $name"
        passed=$((passed + 1))
    else
        echo "FAILED: $name"
        printf '  %s\n' "$@"
        failed=$((failed + 1))
    fi
}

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
    local wide
    wide=$(too_wide <"$dir.stdout")
    [ -z "$wide" ] || problems+=("lines wider than 80 columns:
$wide")
    # The batch files point at the line above that says why or what to fix:
    # main.exe must have written it.
    if grep -q '「理由」' <(iconv -f CP932 -t UTF-8 "$dir.stdout") &&
        ! grep -q '^理由: ' <(iconv -f CP932 -t UTF-8 "$dir.stderr"); then
        problems+=("the output points at a 理由 line that standard error lacks")
    fi
    if grep -q '「警告」' <(iconv -f CP932 -t UTF-8 "$dir.stdout") &&
        ! grep -q '^警告: ' <(iconv -f CP932 -t UTF-8 "$dir.stderr"); then
        problems+=("the output points at a 警告 line that standard error lacks")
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

    [ ${#problems[@]} -eq 0 ] || problems+=("standard error: $(cat "$dir.stderr")")
    verdict "$name" "${problems[@]}"
}

# What run.bat shows of the outputs it wrote, named as shown: after a tally
# that went well, it says first that the tally is done; after a warning
# (status 3), not (tally_done='').
tally_done=集計できました。
saved_as() { # ZERO_LIST REPORT
    printf '%s結果は、次のファイルに保存しました。\n  ゼロ一覧: %s\n  レポート: %s\n' "${tally_done-}" "$1" "$2"
}
saved_beside() { # NAME: the input's name without its extension
    printf '%s結果は、入力ファイルと同じフォルダーに保存しました。\n  ゼロ一覧: %s.zero.txt\n  レポート: %s.report.txt\n' \
        "${tally_done-}" "$1" "$1"
}
report_follows=$'レポートの内容は次のとおりです。\n'
# What run.bat shows last when it was started by a double click or a drop.
closing='何かキーを押すと、このウィンドウを閉じます。
'
# What menu.bat shows after a tally that went well.
tallied='集計できました。ゼロ一覧とレポートを保存しました。
2 でレポートを、3 でゼロ一覧 (合計が 0 の人の番号) を表示できます。
'
warned='ただし、上に「警告」で始まる行が出ています。
集計の結果が、意図したものと違っているおそれがあります。
警告には、入力ファイルのどこをどう直せばよいかが書かれています。
警告に行番号が出ているときは、メモ帳で入力ファイルを開き、
Ctrl+G で行番号を入れると、その行に移動できます。
入力ファイルを直してから、もう一度実行してください。
'
file_error='集計できませんでした。上の「理由」で始まる行に、原因が書かれています。
その原因を取り除いてから、もう一度実行してください。
'
empty_report='0 人が入れたようです。
そのうち0円の人を除くと0 人が入れたようです。
最高金額 >>0 の人：\0
1回の最高金額 >>0 の人：\0
合計金額 ：\0
'

# run.bat: the status of one tally picks the branch, 2 tested before 1.
ran_example="${done_text}$(saved_as zero.txt report.txt)
${report_follows}${report_text}"
ran_named="${done_text}$(saved_as z.txt r.txt)
${report_follows}${report_text}"
check "run.bat with no arguments tallies the example: the done branch" run.bat "" 0 "$ran_example" \
    examples/zero.txt "$zero_text" examples/report.txt "$report_text" --
check "run.bat with names of its own shows the report it was given" run.bat "" 0 "$ran_named" \
    examples/z.txt "$zero_text" examples/r.txt "$report_text" -- contributions.txt z.txt r.txt
check "run.bat with a bad mode: the arguments branch, status 2 before 1" run.bat "" 2 \
    '引数が違います！！
main.exe 入力File ゾルベンout 一般out 
引数が正しくないため、集計しませんでした (理由は上に出ています)。
コマンドプロンプトからは、次の形で実行してください。
  run.bat 入力ファイル ゼロ一覧 レポート [モード (0 か 1)]
' \
    examples/z.txt - examples/r.txt - -- contributions.txt z.txt r.txt 7

# Status 1, whatever the file failure: the text sends the user to the 理由
# line above, which main.exe wrote (check makes sure), and guesses no cause.
# An out-of-range number leaves the outputs as they were: here, none. Names
# from the current folder reach main.exe as .\NAME, which its reasons show.
with_out_of_range() { printf '0 *1\r\n100 *2\r\n2147483648 *3\r\n' >"$1/examples/big.txt"; }
check "run.bat with a missing input: the file branch, nothing made" run.bat "" 1 \
    "入力ファイルが読めません>.\\missing.txt
$file_error" \
    examples/z.txt - examples/r.txt - -- missing.txt z.txt r.txt
check "run.bat passes *.txt on as a name: no file list" run.bat "" 1 \
    "入力ファイルが読めません>.\\*.txt
$file_error" \
    examples/z.txt - examples/r.txt - -- '*.txt' z.txt r.txt
check "run.bat with the input as the zero list: the file branch, the input kept" run.bat "" 1 \
    "出力ファイルが作れません>.\\contributions.txt
$file_error" \
    examples/contributions.txt "$(tr -d '\r' <"$unpacked/examples/contributions.txt")"$'\n' examples/r.txt - \
    -- contributions.txt contributions.txt r.txt
setup=with_out_of_range check "run.bat on a number out of range: the file branch" run.bat "" 1 \
    "入力ファイルの数値が範囲外です>.\\big.txt:3
$file_error" \
    examples/z.txt - examples/r.txt - -- big.txt z.txt r.txt

# run.bat from the zip's folder: the example is found beside the batch file
# and its outputs go there; names given are taken from the current folder.
from=. check "run.bat from the zip's folder tallies the example beside it" 'examples\run.bat' "" 0 "$ran_example" \
    examples/zero.txt "$zero_text" examples/report.txt "$report_text" zero.txt - --
from=. check "run.bat from the zip's folder with names of its own" 'examples\run.bat' "" 0 "$ran_named" \
    z.txt "$zero_text" r.txt "$report_text" -- 'examples\contributions.txt' z.txt r.txt

# main.exe takes four arguments that begin alike for its one-key menu, which
# would show ">" and end with status 0 on the end of input. Names from the
# current folder reach it as .\NAME, so that names that begin with the digit
# of the mode are tallied; a mode that begins as the names then do (no mode
# at all) is refused before main.exe runs.
with_january() { cp "$1/examples/contributions.txt" "$1/examples/1月.txt"; }
setup=with_january check "run.bat 1月.txt 1月zero.txt 1月report.txt 1 tallies, never the menu" run.bat "" 0 \
    "${done_text}$(saved_as 1月zero.txt 1月report.txt)
${report_follows}${report_text}" \
    examples/1月zero.txt "$zero_text" examples/1月report.txt "$report_text" -- 1月.txt 1月zero.txt 1月report.txt 1
check "run.bat with a mode that begins as the names: refused, main.exe not run" run.bat "" 2 \
    'モードには 0 か 1 を指定してください。集計はしていません。
コマンドプロンプトからは、次の形で実行してください。
  run.bat 入力ファイル ゼロ一覧 レポート [モード (0 か 1)]
' \
    examples/z.txt - examples/r.txt - -- contributions.txt z.txt r.txt .1

# run.bat says that it saved the results, and shows the report, only when
# this tally wrote the report: a main.exe that ends with 0 or 3 having
# written nothing (as the menu would) is told as such, the old report kept and
# not shown, whether there was none or one from an earlier minute. A report
# that the tally wrote again with the same bytes, in the minute of the old
# one, is this tally's.
with_stand_in() { cp "$stand_in_program" "$1/main.exe"; }
with_stand_in_and_old_report() {
    with_stand_in "$1"
    sjis "$report_text" >"$1/examples/report.txt"
    touch -d '2020-01-01 00:00' "$1/examples/report.txt"
}
no_file=-
while IFS='|' read -r status setup_function report; do
    STAND_IN_STATUS=$status setup=$setup_function check "run.bat, main.exe ending with $status without writing: not called saved" \
        run.bat "" 1 "main.exe は終了コード $status で終わりましたが、レポートを保存していません。
今回の集計の結果がないので、レポートは表示しません。
" \
        examples/report.txt "${!report}" --
done <<'EOF'
0|with_stand_in|no_file
3|with_stand_in_and_old_report|report_text
EOF
with_report_of_now() { sjis "$report_text" >"$1/examples/report.txt"; }
setup=with_report_of_now check "run.bat: a report written again the same, within its minute, is this tally's" run.bat "" 0 \
    "$ran_example" examples/report.txt "$report_text" --

# The lines at the top of both batch files name what they tally: changed
# there, every form that uses them follows, and the names are shown as they
# are. ポ (83 7C) and 表 (95 5C) end in the bytes of | and \, and an & ends
# a command wherever cmd reads it unquoted.
with_names_set() {
    sjis $'100 *1\n-100 *1\n' >"$1/examples/ポスター寄付.txt"
    INPUT=$(sjis ポスター寄付.txt) ZERO_LIST=$(sjis 'ゼロ&一覧.txt') REPORT=$(sjis レポート表.txt) \
        perl -pi -e 's/^set "(INPUT|ZERO_LIST|REPORT)=[^"]*"/set "$1=$ENV{$1}"/' \
        "$1/examples/run.bat" "$1/examples/menu.bat"
}
one_zero_report='1 人が入れたようです。
そのうち0円の人を除くと0 人が入れたようです。
最高金額 >>0 の人：\0
1回の最高金額 >>1 の人：\100
合計金額 ：\0
'
setup=with_names_set check "run.bat with the names at its top changed tallies those files" run.bat "" 0 \
    "${done_text}$(saved_as 'ゼロ&一覧.txt' レポート表.txt)
${report_follows}${one_zero_report}" \
    'examples/ゼロ&一覧.txt' $'*1\n' examples/レポート表.txt "$one_zero_report" examples/zero.txt - --
named_menu=$(menu_with ポスター寄付.txt 'ゼロ&一覧.txt' レポート表.txt)
setup=with_names_set check "menu.bat with the names at its top changed shows and tallies those files" menu.bat "120" 0 \
    "${named_menu}${done_text}${tallied}${named_menu}${one_zero_report}${named_menu}終わります。
" \
    'examples/ゼロ&一覧.txt' $'*1\n' examples/レポート表.txt "$one_zero_report" examples/zero.txt - --

# Double-clicked, run.bat waits for a key before its window closes; with
# standard input closed or at its end, that wait ends at once. Called from a
# command prompt or another batch file it does not wait.
waited="${ran_example}何かキーを押すと、このウィンドウを閉じます。
"
started_as=explorer stdin=closed check "double-clicked, with standard input closed: the wait ends" run.bat "" 0 \
    "$waited" examples/report.txt "$report_text" --
started_as=explorer check "double-clicked, a failed run waits too" run.bat "" 1 \
    "入力ファイルが読めません>.\\missing.txt
${file_error}何かキーを押すと、このウィンドウを閉じます。
" \
    -- missing.txt z.txt r.txt
from=. started_as=console stdin=closed check "from a command prompt: no wait" 'examples\run.bat' "" 0 \
    "$ran_example" examples/report.txt "$report_text" --
started_as='C:\Windows\system32\cmd.exe /c ""C:\Users\me\Desktop\tally all.bat" "' stdin=closed \
    check "from a double-clicked batch file of one's own: no wait" run.bat "" 0 \
    "$ran_example" examples/report.txt "$report_text" --

# With --strict, main.exe ends with status 3 when a line other than a blank
# one stands after the records, or when it warns of input tallied otherwise
# than meant. The outputs are written either way; run.bat says so, names
# them, shows the report, and then sends the user to the warning, which says
# what to fix. It never calls the report partial: after a footer line or with a split person the
# whole file was counted. The cases, with the outputs main.exe leaves:
#   a typo line (a full-width 50 on line 3): the records before it only;
#   a header on line 1: nothing counted at all;
#   a total line after the complete records: everything counted;
#   person 1 again after person 2: three people, person 1 twice; then, and
#   only then, run.bat offers to tally by person, which the end of input
#   declines;
#   the typo line in a file named split_person.txt: no offer, whatever the
#   name says.
typo_records='100 *1\r\n0 *2\r\n\x82\x54\x82\x4f *2\r\n0 *3\r\n300 *4\r\n'
report_before_typo='2 人が入れたようです。
そのうち0円の人を除くと1 人が入れたようです。
最高金額 >>1 の人：\100
1回の最高金額 >>1 の人：\100
合計金額 ：\100
'
footer_report='2 人が入れたようです。
そのうち0円の人を除くと1 人が入れたようです。
最高金額 >>2 の人：\50
1回の最高金額 >>1 の人：\100
合計金額 ：\50
'
split_report='3 人が入れたようです。
そのうち0円の人を除くと3 人が入れたようです。
最高金額 >>2 の人：\200
1回の最高金額 >>2 の人：\200
合計金額 ：\200
'
with_typo() {
    printf "$typo_records" >"$1/examples/typo.txt"
    mkdir "$1/書類"
    cp "$1/examples/typo.txt" "$1/書類/寄付.txt"
}
with_header() { sjis $'金額 番号\n100 *1\n-100 *1\n' >"$1/examples/header.txt"; }
with_footer() { sjis $'100 *1\n-100 *1\n50 *2\n合計 50\n' >"$1/examples/footer.txt"; }
with_split_person() { sjis $'100 *1\n200 *2\n-100 *1\n' >"$1/examples/split.txt"; }
with_typo_named_split() { printf "$typo_records" >"$1/examples/split_person.txt"; }
zero_before_typo=$'*2\n'
zero_of_footer=$'*1\n'
no_zero_list=''
# What run.bat and menu.bat show after the split warning, up to main.exe's
# prompt, and after a key that declines.
by_person_offer='
上の警告の番号のように記録が離れていても、番号ごとに足し合わせて 1 人と数える
ように集計し直すこともできます (--by-person。ゼロ一覧は番号の小さい順です)。
1: 集計し直して、ゼロ一覧とレポートを同じファイルに保存します
0: このままにします (Enter だけでも同じです)
半角の数字を入力して Enter を押してください。
>'
by_person_declined='集計し直しませんでした。ゼロ一覧とレポートは、上の結果のままです。
'
declined_offer=$by_person_offer$by_person_declined
no_offer=''
while IFS='|' read -r name setup_function input zero_list report offer; do
    setup=$setup_function check "run.bat, status 3: $name" run.bat "" 3 "${done_text}$(tally_done='' saved_as z.txt r.txt)
${report_follows}${!report}${!offer}${warned}" \
        examples/z.txt "${!zero_list}" examples/r.txt "${!report}" -- "$input" z.txt r.txt
done <<'EOF'
a typo line stopped the records|with_typo|typo.txt|zero_before_typo|report_before_typo|no_offer
a header on line 1, nothing counted|with_header|header.txt|no_zero_list|empty_report|no_offer
a footer after the complete records|with_footer|footer.txt|zero_of_footer|footer_report|no_offer
a person's records split|with_split_person|split.txt|no_zero_list|split_report|declined_offer
a typo line in split_person.txt|with_typo_named_split|split_person.txt|zero_before_typo|report_before_typo|no_offer
EOF

# The offer takes one key through main.exe's prompt: only 1 tallies again;
# Enter, 0 or another key leaves the outputs of the first tally.
while IFS='|' read -r what keys; do
    setup=with_split_person check "run.bat, the offer to tally by person declined by $what" run.bat "$keys" 3 \
        "${done_text}$(tally_done='' saved_as z.txt r.txt)
${report_follows}${split_report}${declined_offer}${warned}" \
        examples/z.txt "" examples/r.txt "$split_report" -- split.txt z.txt r.txt
done <<'EOF'
Enter|
0|0
another key|x
EOF

# Taken (1), the offer tallies the same input again with --by-person into
# the same outputs, by whichever form run.bat was given them: person 1's
# records, apart, now add up to 0, the zero list has *1, and run.bat says
# which files it wrote and shows their report. A warning that --by-person
# does not take away (a footer line) still ends with 3 and is still told; no
# second offer comes.
by_person_report='2 人が入れたようです。
そのうち0円の人を除くと1 人が入れたようです。
最高金額 >>2 の人：\200
1回の最高金額 >>2 の人：\200
合計金額 ：\200
'
by_person_zero=$'*1\n'
retallied=番号ごとに集計し直しました。
with_split_example() { sjis $'100 *1\n200 *2\n-100 *1\n' >"$1/examples/contributions.txt"; }
setup=with_split_example started_as=explorer check "run.bat double-clicked, split records, 1: the example tallied by person" \
    run.bat 1 0 "${done_text}$(tally_done='' saved_as zero.txt report.txt)
${report_follows}${split_report}${by_person_offer}${done_text}$(tally_done=$retallied saved_as zero.txt report.txt)
${report_follows}${by_person_report}${closing}" \
    examples/zero.txt "$by_person_zero" examples/report.txt "$by_person_report" --
setup=with_split_person check "run.bat with names and a mode, split records, 1: tallied by person, the mode kept" \
    run.bat 1 0 "${done_text}$(tally_done='' saved_as z.txt r.txt)
${report_follows}${split_report}${by_person_offer}${done_text}$(tally_done=$retallied saved_as z.txt r.txt)
${report_follows}${by_person_report}" \
    examples/z.txt "$by_person_zero" examples/r.txt "$by_person_report" -- split.txt z.txt r.txt 0
with_split_dropped() {
    mkdir "$1/書類"
    sjis $'100 *1\n200 *2\n-100 *1\n' >"$1/書類/寄付.txt"
}
setup=with_split_dropped started_as=dropped check "a dropped file with split records, 1: tallied by person beside it" \
    run.bat 1 0 "寄付.txt を集計します。
${done_text}$(tally_done='' saved_beside 寄付)
${report_follows}${split_report}${by_person_offer}${done_text}$(tally_done=$retallied saved_beside 寄付)
${report_follows}${by_person_report}${closing}" \
    書類/寄付.zero.txt "$by_person_zero" 書類/寄付.report.txt "$by_person_report" -- 書類/寄付.txt
with_split_and_footer() { sjis $'100 *1\n200 *2\n-100 *1\n合計 200\n' >"$1/examples/split.txt"; }
setup=with_split_and_footer check "run.bat, split records and a footer, 1: tallied by person, the footer still warned" \
    run.bat 1 3 "${done_text}$(tally_done='' saved_as z.txt r.txt)
${report_follows}${split_report}${by_person_offer}${done_text}$(tally_done=$retallied saved_as z.txt r.txt)
${report_follows}${by_person_report}${warned}" \
    examples/z.txt "$by_person_zero" examples/r.txt "$by_person_report" -- split.txt z.txt r.txt

# main.exe not found (the zip opened in Explorer without unpacking it, or the
# batch file copied elsewhere alone): before anything else, both batch files
# say to unpack the whole zip and run the copy in the unpacked folder, wait
# for a key however they were started, and end with status 1. menu.bat, given
# the keys of a whole session, still ends: it no longer takes cmd's status
# 9009 for a key. A main.exe that cannot run (an empty file: cmd sets 9009
# for it under Wine) is told as such, not as wrong arguments or a success;
# the menu then has no prompt, which main.exe writes.
unpack_advice='main.exe が見つかりません。
zip ファイルを右クリックして「すべて展開」を選び、
中身をまるごと展開してください。そのあと、展開してできたフォルダーの中にある
examples\BATCH を実行してください。
zip をエクスプローラーで開いただけで「すべて展開」をしていないときや、
バッチファイルだけをほかの場所にコピーしたときは、動きません。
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
each_tallied() { # NAME REPORT: what one dropped file that tallies well shows
    printf '%s を集計します。\n%s%s\n%s%s' "$1.txt" "$done_text" "$(saved_beside "$1")" "$report_follows" "$2"
}
setup=with_donations started_as=dropped stdin=held check "a file dropped on run.bat: outputs beside it, named after it, then a wait" \
    run.bat x 0 "$(each_tallied 寄付 "$report_text")
${closing}" \
    書類/寄付.zero.txt "$zero_text" 書類/寄付.report.txt "$report_text" examples/zero.txt - examples/report.txt - \
    -- 書類/寄付.txt
setup=with_donations started_as=dropped stdin=closed check "a dropped file with a space in its name, which comes in quotes" \
    run.bat "" 0 "$(each_tallied '寄付 12月' "$report_text")
${closing}" \
    "書類/寄付 12月.zero.txt" "$zero_text" "書類/寄付 12月.report.txt" "$report_text" -- "書類/寄付 12月.txt"
setup=with_donations from=. started_as=console stdin=closed check "one file named at a command prompt: outputs beside it, no wait" \
    'examples\run.bat' "" 0 "${done_text}$(saved_beside 寄付)
${report_follows}${report_text}" \
    書類/寄付.zero.txt "$zero_text" 書類/寄付.report.txt "$report_text" -- '書類\寄付.txt'
setup=with_typo started_as=dropped stdin=closed check "a dropped file with a typo line: status 3, then a wait" \
    run.bat "" 3 "寄付.txt を集計します。
${done_text}$(tally_done='' saved_beside 寄付)
${report_follows}${report_before_typo}${warned}${closing}" \
    書類/寄付.zero.txt "$zero_before_typo" 書類/寄付.report.txt "$report_before_typo" -- 書類/寄付.txt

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

# Dropped outputs (*.zero.txt, *.report.txt, in any case) are no input: never
# tallied into 寄付.zero.zero.txt and the like. A dropped file whose zero list
# or report would be another dropped file (the outputs of an earlier run,
# selected with it) is not tallied either, so that nothing dropped is written
# over. Each is told in one sentence; the others are still tallied, and the
# status says that one was not.
with_earlier_outputs() {
    with_donations "$1"
    cp "$1/examples/contributions.txt" "$1/書類/may.txt"
    sjis $'*9\n' >"$1/書類/寄付.zero.txt"
    sjis $'old\n' >"$1/書類/寄付 12月.Report.txt"
}
setup=with_earlier_outputs started_as=dropped stdin=closed check "dropped outputs, and the inputs whose outputs were dropped, are left alone" \
    run.bat "" 1 "寄付.txt は、保存先の 寄付.zero.txt も一緒にドロップされたので、
上書きしないように、集計しませんでした。

寄付.zero.txt は集計結果のファイルなので、集計しませんでした。

寄付 12月.txt は、保存先の 寄付 12月.Report.txt も一緒にドロップされたので、
上書きしないように、集計しませんでした。

寄付 12月.Report.txt は集計結果のファイルなので、集計しませんでした。

$(each_tallied may "$report_text")
${closing}" \
    書類/寄付.zero.txt $'*9\n' 書類/寄付.report.txt - 書類/寄付.zero.zero.txt - 書類/寄付.zero.report.txt - \
    "書類/寄付 12月.Report.txt" $'old\n' "書類/寄付 12月.zero.txt" - "書類/寄付 12月.Report.zero.txt" - \
    書類/may.zero.txt "$zero_text" 書類/may.report.txt "$report_text" \
    -- 書類/寄付.txt 書類/寄付.zero.txt "書類/寄付 12月.txt" "書類/寄付 12月.Report.txt" 書類/may.txt
setup=with_earlier_outputs from=. started_as=console stdin=closed check "an output named alone at a command prompt is not tallied" \
    'examples\run.bat' "" 0 "寄付.zero.txt は集計結果のファイルなので、集計しませんでした。
" \
    書類/寄付.zero.txt $'*9\n' 書類/寄付.zero.zero.txt - 書類/寄付.zero.report.txt - -- '書類\寄付.zero.txt'

# A warning (status 3) for several dropped files: each report is shown, and
# what to do about the warnings is said once, at the end.
with_two_typos() {
    with_typo "$1"
    cp "$1/書類/寄付.txt" "$1/書類/寄付2.txt"
    cp "$1/examples/contributions.txt" "$1/書類/may.txt"
}
each_warned() { # NAME: what one dropped file with the typo line shows
    printf '%s を集計します。\n%s%s\n%s%s' "$1.txt" "$done_text" "$(tally_done='' saved_beside "$1")" \
        "$report_follows" "$report_before_typo"
}
setup=with_two_typos started_as=dropped stdin=closed check "three dropped files, two with warnings: what to do said once, at the end" \
    run.bat "" 3 "$(each_warned 寄付)

$(each_warned 寄付2)

$(each_tallied may "$report_text")
${warned}${closing}" \
    書類/寄付.report.txt "$report_before_typo" 書類/寄付2.report.txt "$report_before_typo" \
    書類/may.report.txt "$report_text" -- 書類/寄付.txt 書類/寄付2.txt 書類/may.txt

# A name with a space and an & is shown, never run as a command.
with_ampersand_name() {
    mkdir "$1/書類"
    cp "$1/examples/contributions.txt" "$1/書類/my & file.txt"
}
setup=with_ampersand_name from=. started_as=console stdin=closed check "a name with a space and an & at a command prompt is shown as it is" \
    'examples\run.bat' "" 0 "${done_text}$(saved_beside "my & file")
${report_follows}${report_text}" \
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

# A main.exe that crashes (an access violation, -1073741819 in cmd) is told
# apart from one that cannot run: it stopped, with its code, and the old
# outputs are as they were; no later dropped file is tallied. run.bat ends
# with that code, of which Wine hands the shell the low byte, 5.
with_crashing_main_exe() {
    with_stand_in "$1"
    with_donations "$1"
    sjis $'old\n' >"$1/examples/z.txt"
    sjis $'old\n' >"$1/examples/r.txt"
}
crashed='main.exe が途中で異常終了しました (終了コード -1073741819)。
ゼロ一覧とレポートは、集計の前のままです。
'
crash_status=5
setup=with_crashing_main_exe check "run.bat, main.exe crashing: stopped, not \"cannot run\", the old outputs kept" \
    run.bat "" $crash_status "$crashed" examples/z.txt $'old\n' examples/r.txt $'old\n' -- contributions.txt z.txt r.txt
setup=with_crashing_main_exe started_as=dropped stdin=closed check "main.exe crashing on the first of two dropped files: the second left" \
    run.bat "" $crash_status "寄付.txt を集計します。
${crashed}${closing}" \
    書類/寄付.zero.txt - "書類/寄付 12月.zero.txt" - -- 書類/寄付.txt "書類/寄付 12月.txt"

# menu.bat: the key's status picks the branch. After a tally it says what 2
# and 3 show; 3 gives the zero list a heading; any key but 0 to 3 ends the
# menu, as the menu says, and so do 0 and Enter.
zero_list_shown="合計が 0 の人の番号は、次のとおりです。
$zero_text"
check "menu.bat at the end of input finishes at once" menu.bat "" 0 \
    "${menu}終わります。
" \
    examples/zero.txt - examples/report.txt - --
check "menu.bat takes the branches for 1, 2, 3 and 0 in turn" menu.bat "1230" 0 \
    "${menu}${done_text}${tallied}${menu}${report_text}${menu}${zero_list_shown}${menu}終わります。
" \
    examples/zero.txt "$zero_text" examples/report.txt "$report_text" --
check "menu.bat: a key other than 0 to 3 ends the menu" menu.bat "x1" 0 \
    "${menu}0 から 3 以外が入力されたので、終わります。
" \
    examples/zero.txt - examples/report.txt - --
check "menu.bat: 1 and Enter tallies, and the Enter left over finishes" menu.bat $'1\r\n' 0 \
    "${menu}${done_text}${tallied}${menu}終わります。
" \
    examples/zero.txt "$zero_text" examples/report.txt "$report_text" --
not_yet='まだ集計の結果がありません。先に 1 で集計してください。
'
check "menu.bat: the report and the zero list before any tally say there is none yet, in one wording" menu.bat "230" 0 \
    "${menu}${not_yet}${menu}${not_yet}${menu}終わります。
" \
    examples/zero.txt - examples/report.txt - --
from=. check "menu.bat from the zip's folder tallies beside itself" 'examples\menu.bat' "120" 0 \
    "${menu}${done_text}${tallied}${menu}${report_text}${menu}終わります。
" \
    examples/zero.txt "$zero_text" examples/report.txt "$report_text" report.txt - --

# An empty zero list (no total of 0) is said in words, not shown as nothing.
with_no_total_of_zero() { printf '100 *1\r\n50 *2\r\n' >"$1/examples/contributions.txt"; }
setup=with_no_total_of_zero check "menu.bat: an empty zero list says that nobody's total is 0" menu.bat "130" 0 \
    "${menu}${done_text}${tallied}${menu}合計が 0 の人はいません。
${menu}終わります。
" \
    examples/zero.txt "" --

# The menu's tally runs with --strict too: a warning (status 3) is told as
# run.bat tells it, the outputs are there to show, and it is no failure. A
# file failure (status 1) sends the user to the reason and back to the menu.
with_typo_in_example() { printf "$typo_records" >"$1/examples/contributions.txt"; }
setup=with_typo_in_example check "menu.bat on an example with a typo line: the warning told" menu.bat "120" 0 \
    "${menu}${done_text}ゼロ一覧とレポートを保存しました。
${warned/もう一度実行して/もう一度 1 で集計して}2 でレポートを、3 でゼロ一覧 (合計が 0 の人の番号) を表示できます。
${menu}${report_before_typo}${menu}終わります。
" \
    examples/zero.txt "$zero_before_typo" examples/report.txt "$report_before_typo" --
without_example() { rm "$1/examples/contributions.txt"; }
setup=without_example check "menu.bat without its input: the reason pointed at, the menu again" menu.bat "10" 0 \
    "${menu}入力ファイルが読めません>contributions.txt
${file_error/もう一度実行して/もう一度 1 で集計して}${menu}終わります。
" \
    examples/zero.txt - examples/report.txt - --

# After a tally that failed (here a number out of range), main.exe has left
# the outputs as they were: menu.bat shows them only as results from before
# this tally, or says there are none, never as this tally's.
with_out_of_range_example() { printf '0 *1\r\n100 *2\r\n2147483648 *3\r\n' >"$1/examples/contributions.txt"; }
with_out_of_range_and_old_outputs() {
    with_out_of_range_example "$1"
    : >"$1/examples/zero.txt"
    sjis "$report_text" >"$1/examples/report.txt"
}
range_failure="入力ファイルの数値が範囲外です>contributions.txt:3
${file_error/もう一度実行して/もう一度 1 で集計して}"
none_shown='最後の集計はできなかったので、表示できる結果はありません。
'
older_shown='最後の集計はできなかったので、次に表示するのは、それより前の結果です。
'
setup=with_out_of_range_example check "menu.bat after a failed tally, with no outputs from before: none shown" menu.bat "1230" 0 \
    "${menu}${range_failure}${menu}${none_shown}${menu}${none_shown}${menu}終わります。
" \
    examples/zero.txt - examples/report.txt - --
setup=with_out_of_range_and_old_outputs check "menu.bat after a failed tally: the outputs kept shown as from before" menu.bat "1230" 0 \
    "${menu}${range_failure}${menu}${older_shown}${report_text}${menu}${older_shown}合計が 0 の人はいません。
${menu}終わります。
" \
    examples/zero.txt "" examples/report.txt "$report_text" --

# A tally at the menu that gives the split warning offers, as run.bat does,
# to tally again by person: 1 does it, and the report and the zero list then
# shown are the new ones; 0 leaves the first tally's, and back at the menu 2
# shows them.
with_split_example_warned="${menu}${done_text}ゼロ一覧とレポートを保存しました。
${warned/もう一度実行して/もう一度 1 で集計して}${by_person_offer}"
setup=with_split_example check "menu.bat, split records, 1 at the offer: tallied by person, then shown" menu.bat 11230 0 \
    "${with_split_example_warned}${done_text}${retallied}${tallied#集計できました。}${menu}${by_person_report}${menu}合計が 0 の人の番号は、次のとおりです。
${by_person_zero}${menu}終わります。
" \
    examples/zero.txt "$by_person_zero" examples/report.txt "$by_person_report" --
setup=with_split_example check "menu.bat, split records, 0 at the offer: the first tally's outputs kept" menu.bat 1020 0 \
    "${with_split_example_warned}${by_person_declined}2 でレポートを、3 でゼロ一覧 (合計が 0 の人の番号) を表示できます。
${menu}${split_report}${menu}終わります。
" \
    examples/zero.txt "" examples/report.txt "$split_report" --

# A main.exe that crashes at the menu is told as such, not as one that
# cannot run; menu.bat waits for a key and ends with its code.
setup=with_stand_in stdin=held check "menu.bat with a main.exe that crashes: said so, waits, ends" menu.bat x $crash_status \
    "${menu%>}main.exe が途中で異常終了しました (終了コード -1073741819)。
何かキーを押すと終了します。
" --

# The batch files as text. Each is Shift_JIS with CR LF line ends. cmd reads
# a batch file a line at a time, in the console's code page of the moment: on
# a console of code page 65001 (Windows' "Unicode UTF-8 for worldwide language
# support") it would take the second byte of ポ (83 7C) for |, of 録 (98 5E)
# for ^, and so on. So the files switch to code page 932 first and switch back
# at their one end, :leave: every line up to the switch, and from the switch
# back on, must be ASCII. Every other exit is a return from a subroutine
# (exit /b 0), so that no run ends without switching back. No line a file
# echoes is wider than 80 columns as written (a name in it aside).
file_problems() {
    perl -MEncode -e '
        local $/;
        my $text = <STDIN>;
        my @problems;
        push @problems, "a line feed without a CR before it" if $text =~ /(?<!\r)\n/;
        push @problems, "a CR without a line feed after it" if $text =~ /\r(?!\n)/;
        push @problems, "the last line has no line end" unless $text =~ /\r\n\z/;
        my @lines = split /\r\n/, $text;
        my ($switch) = grep { $lines[$_] =~ /\bchcp 932\b/i } 0 .. $#lines;
        my @back = grep { $lines[$_] =~ /\bchcp %\w+%/i } 0 .. $#lines;
        push @problems, "no switch to code page 932" unless defined $switch;
        push @problems, "not one switch back, but " . @back if @back != 1;
        $switch //= $#lines;
        my $back = $back[0] // @lines;
        for my $i (0 .. $#lines) {
            my $line = $lines[$i];
            my $n = $i + 1;
            if (($i <= $switch || $i >= $back) && $line =~ /[^\x00-\x7f]/) {
                my @bad = map { sprintf "%02X", ord } grep { /[\x7c\x5e\x26\x3c\x3e\x25]/ } $line =~ /[\x81-\x9f\xe0-\xfc](.)/gs;
                push @problems, "line $n, read in the user code page, is not ASCII"
                    . (@bad ? " (second bytes read as ASCII: @bad)" : "");
            }
            my $decoded = eval { decode("cp932", $line, Encode::FB_CROAK) };
            if (!defined $decoded) {
                push @problems, "line $n is not Shift_JIS";
                next;
            }
            next if $decoded =~ /^\s*rem\b/i;
            push @problems, "line $n ends the run without switching back: $decoded"
                if $i < $back && $decoded =~ /(?:^|[\s(&])exit\b(?!\s+\/b\s+0\s*$)/i;
            if ($decoded =~ /(?:^|[\s(])echo[ .](.*)$/i) {
                my $width = 0;
                $width += $_ =~ /[\p{Ea=W}\p{Ea=F}\p{Ea=A}]/ ? 2 : 1 for split //, $1;
                push @problems, "line $n echoes $width columns" if $width > 80;
            }
        }
        print "$_\n" for @problems;'
}
for batch in run.bat menu.bat; do
    mapfile -t problems < <(file_problems <"$unpacked/examples/$batch")
    verdict "$batch: Shift_JIS, CR LF, ASCII where cmd reads it in the user's code page, echoes within 80 columns" \
        "${problems[@]}"
done

# On a console of code page 65001, each way the batch files end gives the
# console its code page back, and while they run it is 932: type shows the
# Shift_JIS report right only then. A console of Wine's own runs one batch
# file of ours on a pseudo-terminal (as in console_test.sh) that sets 65001
# and runs each case with cmd /c, as a double click does, then reads the
# status and the code page. (Wine's cmd reads a batch file in the system's
# code page whatever the console's, so the misreading itself cannot be shown
# here; the check of the files above stands for it.)
console=$work/console
rm -rf "$console"
mkdir -p "$console"
for folder in zip no_main empty_main interrupted; do
    cp -r "$unpacked" "$console/$folder"
done
with_donations "$console/zip"
printf "$typo_records" >"$console/zip/examples/typo.txt"
without_main_exe "$console/no_main"
with_empty_main_exe "$console/empty_main"
cp "$interrupted_program" "$console/interrupted/main.exe"
printf 120 >"$console/keys_120"
printf x >"$console/keys_x"
# NAME|FOLDER|BATCH AND ARGUMENTS|KEYS|STATUS|SHOWS THE REPORT
# Each STATUS is as cmd gives it to the batch file that called cmd /c.
console_cases='run.bat done|zip|run.bat|-|0|yes
run.bat, status 1|zip|run.bat missing.txt z.txt r.txt|-|1|no
run.bat, status 2|zip|run.bat contributions.txt z.txt r.txt 7|-|2|no
run.bat, status 3|zip|run.bat typo.txt z.txt r.txt|-|3|no
run.bat, a dropped file|zip|run.bat DROPPED|-|0|yes
run.bat without main.exe|no_main|run.bat|-|1|no
run.bat, main.exe cannot run|empty_main|run.bat|-|1|no
run.bat, Ctrl+C|interrupted|run.bat|-|-1073741510|no
menu.bat, 1 2 0|zip|menu.bat|keys_120|0|yes
menu.bat, another key|zip|menu.bat|keys_x|0|no
menu.bat without main.exe|no_main|menu.bat|-|1|no
menu.bat, main.exe cannot run|empty_main|menu.bat|-|1|no
menu.bat, Ctrl+C|interrupted|menu.bat|-|-1073741510|no'
{
    printf '@echo off\r\nchcp 65001 >nul\r\n'
    while IFS='|' read -r name folder command keys status report; do
        local_folder=$(windows_path "$console/$folder/examples")
        if [ "$command" = "run.bat DROPPED" ]; then
            dropped=$(windows_path "$console/$folder/書類/寄付 12月.txt")
            printf 'set "CMDCMDLINE=C:\\Windows\\system32\\cmd.exe /c ""%s\\run.bat" "%s""\r\n' "$local_folder" "$dropped" |
                iconv -f UTF-8 -t CP932
            command="run.bat \"$dropped\""
        fi
        stdin=nul
        [ "$keys" = - ] || stdin=$(windows_path "$console/$keys")
        printf 'cd /d "%s"\r\necho [begin %s]\r\ncmd /c %s <%s\r\nset "STATUS=%%ERRORLEVEL%%"\r\nset "CMDCMDLINE="\r\n' \
            "$local_folder" "$name" "$command" "$stdin" | iconv -f UTF-8 -t CP932
        printf 'for /f "tokens=2 delims=:" %%%%a in (%s) do set "CODE_PAGE=%%%%a"\r\n' "'chcp'"
        printf 'echo [end %s] status %%STATUS%%, code page%%CODE_PAGE%%\r\n' "$name"
    done <<<"$console_cases"
} >"$console/code_pages.bat"
(cd "$console" && SHELL=$(command -v bash) timeout 300 script -qc "$wine cmd /c code_pages.bat" /dev/null \
    </dev/null >"$console/screen" 2>&1)
# The screen as text, without the console's escape sequences and line ends,
# so that a line the console wrapped reads as the line it was.
screen=$(perl -pe 's/\e\[[0-9;?]*[A-Za-z]//g; s/[\r\n]//g' "$console/screen")
report_on_screen=$(printf '%s' "$report_text" | tr -d '\n')
while IFS='|' read -r name folder command keys status report; do
    problems=()
    shown=${screen#*"[begin $name]"}
    if [ "$shown" = "$screen" ]; then
        problems+=("not run")
    else
        shown=${shown%%"[end $name]"*}
        after=${screen#*"[end $name] "}
        after=${after%%"[begin "*}
        [ "$after" = "status $status, code page 65001" ] ||
            problems+=("after it: \"$after\", expected \"status $status, code page 65001\"")
        if [ "$report" = yes ] && [[ $shown != *"$report_on_screen"* ]]; then
            problems+=("the report is not shown right: $shown")
        fi
    fi
    what="65001 after"
    [ "$report" = no ] || what="the report shown right (code page 932 while it runs), $what"
    verdict "on a console of code page 65001, $name: $what" "${problems[@]}"
done <<<"$console_cases"

# The folders the batch files make in %TEMP% for their own use (the split
# check's outputs and JSON, the clock's file) are gone after every case.
left=$(comm -13 <(printf '%s\n' "$temp_folders_before") <(temp_folders))
if [ -z "$left" ]; then
    verdict "no folder of the batch files left in %TEMP%"
else
    verdict "no folder of the batch files left in %TEMP%" "left: $left"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
