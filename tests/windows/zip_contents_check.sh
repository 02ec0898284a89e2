#!/usr/bin/env bash
# Checks the zip for Windows users: its name carries the version; it holds
# main.exe, the user's documentation and the examples in one folder of the
# zip's name, and nothing else; every text file in it has CR LF line ends, so
# that every Notepad shows it, and none a CR too many (CR CR LF, which a
# newer Notepad shows as one more, blank, line); README.ja.md starts with
# a UTF-8 BOM and reads in Notepad as it is: at most 300 lines, none wider
# than 79 columns; and no document names a file the zip lacks.
#
#   zip_contents_check.sh ZIP VERSION
set -euo pipefail
zip=$1
version=$2

[ -f "$zip" ] || { echo "$zip is missing"; exit 1; }
zip="$(cd "$(dirname "$zip")" && pwd)/$(basename "$zip")"

folder="main-$version-windows-x86_64"
[ "$(basename "$zip")" = "$folder.zip" ] || { echo "$zip: the name should be $folder.zip"; exit 1; }

expected="$folder/README.ja.md
$folder/USERS-GUIDE.md
$folder/examples/contributions.txt
$folder/examples/menu.bat
$folder/examples/run.bat
$folder/main.exe"
listing=$(cmake -E tar tf "$zip" | grep -v '/$' | LC_ALL=C sort)
if [ "$listing" != "$expected" ]; then
    echo "$zip holds:"
    echo "$listing"
    echo "expected:"
    echo "$expected"
    exit 1
fi

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
(cd "$unpacked" && cmake -E tar xf "$zip")
problems=0
for file in README.ja.md USERS-GUIDE.md examples/contributions.txt examples/menu.bat examples/run.bat; do
    path="$unpacked/$folder/$file"
    # Every line feed has a CR before it, and the last line ends in both.
    if [ "$(LC_ALL=C grep -c $'\r$' "$path")" != "$(wc -l <"$path")" ] ||
        [ "$(tail -c 2 "$path" | od -An -tx1 | tr -d ' ')" != 0d0a ]; then
        echo "$file: not every line ends in CR LF"
        problems=1
    fi
    if LC_ALL=C grep -q $'\r\r$' "$path"; then
        echo "$file: a line ends in CR CR LF, line $(LC_ALL=C grep -n $'\r\r$' "$path" | head -n 1 | cut -d: -f1) first"
        problems=1
    fi
done
# The Japanese guide is plain text for Notepad: a UTF-8 BOM (so that an older
# Notepad takes it for UTF-8), at most 300 lines, none wider than 79 columns
# of a Japanese console or Notepad, where a wide or full-width character
# (East Asian width W or F) takes two.
guide="$unpacked/$folder/README.ja.md"
if [ "$(head -c 3 "$guide" | od -An -tx1 | tr -d ' ')" != efbbbf ]; then
    echo "README.ja.md: does not start with a UTF-8 BOM"
    problems=1
fi
python3 - "$guide" <<'EOF_PYTHON' || problems=1
import sys
import unicodedata

MAX_LINES = 300
MAX_COLUMNS = 79
with open(sys.argv[1], encoding="utf-8-sig", newline="") as guide:
    lines = guide.read().split("\r\n")
if lines[-1] == "":
    lines.pop()
bad = False
if len(lines) > MAX_LINES:
    print(f"README.ja.md: {len(lines)} lines, more than {MAX_LINES}")
    bad = True
for number, line in enumerate(lines, 1):
    columns = sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in line)
    if columns > MAX_COLUMNS:
        print(f"README.ja.md: line {number} is {columns} columns wide, more than {MAX_COLUMNS}: {line}")
        bad = True
sys.exit(1 if bad else 0)
EOF_PYTHON
# Every document a document names, and every file it links to, must be in
# the zip (the developers' README.md, which links to files of the source
# tree, is not).
for doc in README.ja.md USERS-GUIDE.md; do
    text="$unpacked/$folder/$doc"
    for named in $( (grep -oE '[A-Za-z0-9_.-]+\.md\b' "$text"; grep -oE '\]\([^)#]+' "$text" | cut -c3- | grep -v '://') | sort -u); do
        if ! grep -qxF "$folder/$named" <<<"$listing"; then
            echo "$doc names $named, which the zip does not hold"
            problems=1
        fi
    done
done
# So must every document that main.exe itself names (its help, in either
# language).
for named in $(LC_ALL=C grep -aoE '[A-Za-z0-9_.-]+\.md\b' "$unpacked/$folder/main.exe" | sort -u); do
    if ! grep -qxF "$folder/$named" <<<"$listing"; then
        echo "main.exe names $named, which the zip does not hold"
        problems=1
    fi
done
LC_ALL=C grep -qaF 'README.ja.md' "$unpacked/$folder/main.exe" || { echo "main.exe's help names no document"; problems=1; }
[ "$problems" -eq 0 ] || exit 1
echo "$zip: main.exe, the user's documentation and the examples, CR LF line ends, README.ja.md fit for Notepad, no missing files named"
