#!/usr/bin/env bash
# Installs the build into a fresh prefix, as a user would, and runs the
# installed program on the installed example: the files go where the user's
# guide says, and the run gives the example's report.
#
#   install_test.sh BUILD_DIR WORK_DIR
set -euo pipefail
build=$1
work=$2

rm -rf "$work"
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work.log" || { cat "$work.log"; exit 1; }

# The program under a name of its own, stripped; every document that --help
# names, where it says they are.
program="$prefix/bin/contribution-tally"
docs="$prefix/share/doc/contribution-tally"
for file in "$program" "$docs/README.ja.md" "$docs/USERS-GUIDE.md" "$docs/README.md" "$docs/examples/contributions.txt"; do
    [ -f "$file" ] || { echo "not installed: $file"; exit 1; }
done
[ ! -e "$prefix/bin/main" ] || { echo "installed as bin/main"; exit 1; }
if readelf -S "$program" | grep -q '\.symtab'; then echo "not stripped: $program"; exit 1; fi
for help in "$(LC_ALL=C "$program" --help)" "$(LC_ALL=ja_JP.UTF-8 "$program" --help | iconv -f CP932 -t UTF-8)"; do
    for named in README.ja.md USERS-GUIDE.md share/doc/contribution-tally/; do
        grep -qF "$named" <<<"$help" || { echo "--help does not name $named: $help"; exit 1; }
    done
done

# Shift_JIS text with CR LF line ends, as the program writes it.
sjis() { printf '%s\n' "$1" | iconv -f UTF-8 -t CP932 | sed 's/$/\r/'; }

status=0
"$program" "$docs/examples/contributions.txt" "$work/zero.txt" "$work/report.txt" >"$work/stdout" || status=$?
problems=0
[ "$status" -eq 0 ] || { echo "exit status $status"; problems=1; }
cmp -s "$work/stdout" <(sjis '処理は終了しました') || { echo "standard output: $(od -c "$work/stdout")"; problems=1; }
cmp -s "$work/zero.txt" <(sjis '*3') || { echo "zero list: $(od -c "$work/zero.txt")"; problems=1; }
cmp -s "$work/report.txt" <(sjis '4 人が入れたようです。
そのうち0円の人を除くと3 人が入れたようです。
最高金額 >>4 の人：\500
1回の最高金額 >>4 の人：\300
合計金額 ：\650') || { echo "report: $(od -c "$work/report.txt")"; problems=1; }
[ "$problems" -eq 0 ] || exit 1
echo "installed under $prefix; the installed program tallies the installed example"
