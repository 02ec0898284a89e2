#!/usr/bin/env bash
# main.exe on a real console. Wine gives a program started on a
# pseudo-terminal a console of its own and shows on the terminal, as UTF-8,
# what the program writes to that console through WriteConsoleW; what a
# person types reaches the program through the console too. `script` gives
# each case its pseudo-terminal, with the keys fed in on it.
#
#   console_test.sh WINE MAIN_EXE WORK_DIR
#
# The Wine environment (WINEPREFIX, a Japanese locale and the rest) comes
# from the caller.
set -uo pipefail
# A key written to a console that has already gone fails that one case, not
# the whole script.
trap '' PIPE

wine=$1
main_exe=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
cp "$main_exe" "$work/main.exe"
cd "$work" || exit 1

bash=$(command -v bash)
passed=0
failed=0

# What a terminal shows, as text: without the console's escape sequences
# (cursor on and off, clearing to the line's end) and without line ends, so
# that a line the console wrapped at its width reads as the line it was.
screen_text() { perl -pe 's/\e\[[0-9;?]*[A-Za-z]//g; s/[\r\n]//g'; }

# Waits up to a minute for TEXT to be on the screen file FILE.
wait_for() {
    local file=$1 text=$2
    for _ in $(seq 600); do
        grep -qF -- "$text" "$file" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

# console NAME KEYS COMMAND [LATER_KEYS]: runs COMMAND on a new
# pseudo-terminal; once the prompt ">" is on the screen, types KEYS, and once
# "status=" is, LATER_KEYS (Wine's console takes in, and keeps, whatever is
# typed while its program runs; keys typed before it has started would reach
# the terminal's own line editing instead). Leaves the screen's text in
# $screen.
console() {
    local name=$1 keys=$2 command=$3 later=${4:-}
    rm -f "$name.keys" "$name.screen"
    mkfifo "$name.keys"
    # script runs the command with $SHELL, which a CI machine may leave
    # unset (then sh, without `read -t`); the cases are written for bash.
    SHELL=$bash script -qc "$command" /dev/null <"$name.keys" >"$name.screen" 2>&1 &
    local pid=$!
    exec 3>"$name.keys"
    if [ -n "$keys" ] && wait_for "$name.screen" ">"; then
        # The prompt is on the screen a moment before Wine's console reads
        # the terminal's keys itself.
        sleep 0.5
        printf '%s' "$keys" >&3
        if [ -n "$later" ] && wait_for "$name.screen" "status="; then
            sleep 0.5
            printf '%s' "$later" >&3
        fi
    fi
    # At most a minute for the command to end; then it is ended.
    for _ in $(seq 600); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill "$pid" 2>/dev/null
    exec 3>&-
    wait "$pid" 2>/dev/null
    screen=$(screen_text <"$name.screen")
}

expect_shown() {
    local name=$1
    shift
    local problems=()
    for wanted in "$@"; do
        [[ $screen == *"$wanted"* ]] || problems+=("not shown: $wanted")
    done
    report "$name" "${problems[@]}"
}

report() {
    local name=$1
    shift
    if [ $# -eq 0 ]; then
        echo "ok: $name"
        passed=$((passed + 1))
    else
        echo "FAILED: $name"
        printf '  %s\n' "$@"
        echo "  the screen: $screen"
        failed=$((failed + 1))
    fi
}

# Messages and warnings in Japanese, as the console shows them whatever its
# code page.
console help "" "'$wine' main.exe --help"
expect_shown "the help reads right" "使い方: main" "終了コード:" "README.ja.md"

printf '1 *1\nx\n2 *2\n' >in.txt
console warning "" "'$wine' main.exe in.txt z r; echo \"status=\$?\""
expect_shown "a warning and the completion message read right" \
    "警告: 2 行目が記録として読めないため、集計はそこで止まりました。" \
    "ファイル: in.txt" \
    "2 行目から後ろは数えていません (3 行目にも記録があります)。" \
    "処理は終了しました" "status=0"

console missing "" "'$wine' main.exe missing.txt z r; echo \"status=\$?\""
expect_shown "a failure and its reason read right" "入力ファイルが読めません>missing.txt" "理由: " "ファイル: missing.txt" "status=1"

# typed NAME KEYS COMMAND LATER_KEYS WANTED...: a case of typed keys, tried up
# to three times. On a busy machine Wine's console now and then misses keys
# typed as it starts (they stay on the terminal's own line editing, and the
# program waits on), which says nothing of the program.
typed() {
    local name=$1 keys=$2 command=$3 later=$4
    shift 4
    local wanted
    for attempt in 1 2 3; do
        console "$name" "$keys" "$command" "$later"
        local all=1
        for wanted in "$@"; do [[ $screen == *"$wanted"* ]] || all=0; done
        [ "$all" -eq 1 ] && break
        echo "($name: attempt $attempt missed; the screen: $screen)"
    done
}

# The menu: the status of the key, and the rest of the typed line reaches no
# one after it (the next reader gets the next line).
typed menu $'2abc\r' "'$wine' main.exe m m m m; echo \"status=\$?\"; read -r -t 3 next; echo \"next=[\$next]\"" \
    $'zz\r' "status=2" "next=[zz]"
expect_shown "the menu gives the key's status and discards the rest of the line" "status=2" "next=[zz]"

typed full_width $'\xef\xbc\x93\r' "'$wine' main.exe m m m m; echo \"status=\$?\"" "" "status=3"
expect_shown "a full-width digit counts as its digit" "status=3"

typed letter $'x\r' "'$wine' main.exe m m m m; echo \"status=\$?\"" "" "status=99"
expect_shown "another key gives 99" "status=99"

# Ctrl+C at the menu is no key: the program ends with STATUS_CONTROL_C_EXIT
# (0xC000013A), of which Wine hands the shell the low byte, 0x3A: 58; never
# 0, which menu.bat reads as "quit". Wine's console, unlike Windows', leaves
# the read waiting and only runs the control handlers, whose default would
# end the program with 0.
typed interrupted $'\x03' "'$wine' main.exe m m m m; echo \"status=\$?\"" "" "status=58"
expect_shown "Ctrl+C at the menu ends it as an interruption" "status=58"

# Standard output redirected beside the console: the file gets the Shift_JIS
# bytes with CR LF, while the warning on the console reads right.
rm -f out.txt
console redirected "" "'$wine' main.exe in.txt z r >out.txt; echo \"status=\$?\""
problems=()
[[ $screen == *"警告: 2 行目が"* ]] || problems+=("the warning is not on the console")
[[ $screen != *"処理は終了しました"* ]] || problems+=("the completion message is on the console")
[[ $screen == *"status=0"* ]] || problems+=("not status 0")
cmp -s out.txt <(printf '処理は終了しました\r\n' | iconv -f UTF-8 -t CP932) ||
    problems+=("out.txt holds: $(od -c out.txt | head -3)")
report "a redirected standard output gets Shift_JIS bytes" "${problems[@]}"

# Files beside the outputs that look like a run's own, now and of old: no run
# writes, moves or removes them.
plant() {
    printf 'planted\r\n' >.tally-0123456789abcdef
    printf 'left by an older run\r\n' >r.incomplete
}
planted_intact() {
    cmp -s .tally-0123456789abcdef <(printf 'planted\r\n') && cmp -s r.incomplete <(printf 'left by an older run\r\n')
}
# The new files of runs here: names of a run's own, other than the planted one.
new_files() {
    local name
    for name in .tally-*; do
        [ -e "$name" ] && [ "$name" != .tally-0123456789abcdef ] && echo "$name"
    done
}
# Old outputs z and r, with the planted files beside them.
old_outputs() {
    rm -f z r .tally-* r.incomplete
    printf 'old zero list\r\n' >z
    printf 'old report\r\n' >r
    plant
}
# Waits up to a minute for a run's new file to be made.
wait_for_new_file() {
    for _ in $(seq 600); do
        [ -n "$(new_files)" ] && return 0
        sleep 0.1
    done
    return 1
}

# Ctrl+C during a tally: the new files go, the old outputs stay as they were,
# and the run ends as interrupted. The input comes through a pipe that stays
# open (a blank line now and then, until its reader is gone), so that the run
# is still going when the key is typed; a new file beside the old outputs
# says that it has started.
interrupted_tally() {
    rm -f tally.keys tally.screen
    old_outputs
    mkfifo tally.keys
    SHELL=$bash script -qc "(printf '0 *1\\n'; while printf '\\n'; do sleep 0.2; done) | '$wine' main.exe - z r; echo \"status=\$?\"" /dev/null \
        <tally.keys >tally.screen 2>&1 &
    local pid=$!
    exec 3>tally.keys
    wait_for_new_file
    sleep 0.5
    printf '\x03' >&3
    wait_for tally.screen "status=" || true
    kill "$pid" 2>/dev/null
    exec 3>&-
    wait "$pid" 2>/dev/null
    screen=$(screen_text <tally.screen)
}
for attempt in 1 2 3; do
    interrupted_tally
    [[ $screen == *"status=58"* ]] && break
    echo "(interrupted tally: attempt $attempt missed; the screen: $screen)"
done
problems=()
[[ $screen == *"status=58"* ]] || problems+=("not ended as interrupted")
[ "$(cat z)" = $'old zero list\r' ] || problems+=("z holds: $(od -c z | head -2)")
[ "$(cat r)" = $'old report\r' ] || problems+=("r holds: $(od -c r | head -2)")
[ -z "$(new_files)" ] || problems+=("a new file is left: $(ls -A)")
planted_intact || problems+=("a planted file changed: $(ls -A)")
report "Ctrl+C during a tally keeps the old outputs and removes the new files" "${problems[@]}"

# Two runs on the same outputs: while the first writes them (its input a pipe
# that stays open until the file "go" is made), a second is refused with
# status 1 and its reason, and changes nothing; the first then puts its
# outputs in place as any run does, with no file of its own left beside them.
old_outputs
rm -f go first.status
printf '0 *1\n' >two.txt
{
    (printf '0 *1\n'; while [ ! -e go ]; do sleep 0.2; done) | "$wine" main.exe - z r >first.out 2>first.err
    echo $? >first.status
} &
first=$!
problems=()
wait_for_new_file || problems+=("the first run made no new file")
"$wine" main.exe two.txt z r >second.out 2>second.err
second=$?
[ "$second" = 1 ] || problems+=("the second run's status: $second")
grep -qF '別の集計が、いまこのファイルに書き込んでいます' <(iconv -f CP932 -t UTF-8 second.err) ||
    problems+=("the second run's reason: $(iconv -f CP932 -t UTF-8 second.err)")
[ "$(cat z)" = $'old zero list\r' ] && [ "$(cat r)" = $'old report\r' ] ||
    problems+=("the outputs changed while the first run wrote them")
touch go
wait "$first"
[ "$(cat first.status 2>/dev/null)" = 0 ] || problems+=("the first run's status: $(cat first.status 2>/dev/null)")
"$wine" main.exe two.txt z2 r2 >/dev/null 2>&1
cmp -s z z2 && cmp -s r r2 || problems+=("z holds: $(od -c z | head -2); r holds: $(od -c r | head -2)")
[ -z "$(new_files)" ] || problems+=("a new file is left: $(ls -A)")
planted_intact || problems+=("a planted file changed: $(ls -A)")
screen="(no screen: $(ls -A))"
report "a second run on outputs being written is refused, and the first puts its outputs in place" "${problems[@]}"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
