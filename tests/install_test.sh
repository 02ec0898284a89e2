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
for help in "$(LC_ALL=C "$program" --help)" "$(LC_ALL=ja_JP.UTF-8 "$program" --help)"; do
    for named in README.ja.md USERS-GUIDE.md share/doc/contribution-tally/ "contribution-tally [--strict]"; do
        grep -qF "$named" <<<"$help" || { echo "--help does not name $named: $help"; exit 1; }
    done
done
# The reasons point to the help by the name the program was started by.
reason=$(LC_ALL=C "$program" 2>&1 >/dev/null) || true
grep -qF "contribution-tally --help" <<<"$reason" || { echo "the reason does not name contribution-tally --help: $reason"; exit 1; }

# The manual page, where man looks for it: by MANPATH, and by the PATH alone
# (man-db looks in ../share/man beside every bin/ on it), as a user who
# installed into ~/.local finds it.
page="$prefix/share/man/man1/contribution-tally.1"
[ -f "$page" ] || { echo "not installed: $page"; exit 1; }
command -v man >/dev/null || { echo "man is needed to read the manual page (Debian: man-db, groff-base)"; exit 1; }
for how in "MANPATH=$prefix/share/man" "PATH=$prefix/bin:$PATH"; do
    found=$(env -u MANPATH "$how" man -w contribution-tally 2>&1) || true
    [ "$found" = "$page" ] || { echo "man -w contribution-tally with $how: $found"; exit 1; }
done
# It renders without a warning from groff, within 80 columns, in an ASCII
# and in a UTF-8 locale; it has every section, and names every option that
# --help names.
options=$(LC_ALL=C "$program" --help | grep -o -- '--[a-z]*' | sort -u)
for locale in C C.UTF-8; do
    warnings=$(LC_ALL=$locale MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || true
    [ -z "$warnings" ] || { echo "man --warnings -l in $locale: $warnings"; exit 1; }
    rendered=$(LC_ALL=$locale MANWIDTH=80 man -l "$page")
    width=$(LC_ALL=$locale wc -L <<<"$rendered")
    [ "$width" -le 80 ] || { echo "a line of $width columns in $locale:"; echo "$rendered"; exit 1; }
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS INPUT 'EXIT STATUS' ENVIRONMENT FILES EXAMPLES 'SEE ALSO'; do
        grep -qx "$section" <<<"$rendered" || { echo "no section $section in $locale:"; echo "$rendered"; exit 1; }
    done
    grep -q '^ *contribution-tally  *- ' <<<"$rendered" || { echo "NAME does not name contribution-tally in $locale"; exit 1; }
    for option in $options; do
        grep -qF -- "$option" <<<"$rendered" || { echo "the manual page does not name $option"; exit 1; }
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
