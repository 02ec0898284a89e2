#!/bin/sh
# Makes the Wine prefix of this build ready, once per test run: a Japanese
# locale of its own (so that Wine runs with code page 932, as the program's
# users do, without the host needing that locale installed), a home folder
# and the prefix itself, all under WINE_HOME.
#
#   wine_prefix.sh WINE_HOME
#
# WINEPREFIX, HOME, LOCPATH and the rest come from the caller.
set -eu
wine_home=$1
mkdir -p "$wine_home/home" "$wine_home/locale"
if [ ! -d "$wine_home/locale/ja_JP.UTF-8" ]; then
    localedef -i ja_JP -f UTF-8 "$wine_home/locale/ja_JP.UTF-8"
fi
wineboot -i
# Waits until the start-up processes are done and the server has gone.
wineserver -w
