@echo off
rem menu.bat: main.exe の一文字メニューを使う例。
rem main.exe に同じ文字で始まる引数を四つ渡すと、">" を出して一文字読み、
rem それを終了コードにして終わる: 0 から 3 はその数、Enter だけは 0、ほかは 99。
rem どこから起動しても、このバッチファイルのフォルダーで集計する。
setlocal
rem main.exe は、このバッチファイルと同じフォルダーか、一つ上のフォルダーに置く。
set "MAIN=%~dp0main.exe"
if not exist "%MAIN%" set "MAIN=%~dp0..\main.exe"
pushd "%~dp0"

:menu
echo.
echo ===== 寄付の集計 =====
echo 1: 集計する (contributions.txt から zero.txt と report.txt を作る)
echo 2: レポートを見る
echo 3: 合計が 0 の人を見る
echo 0: 終わる (Enter だけでも)
"%MAIN%" m m m m
rem 「if errorlevel N」は N 以上で成り立つので、大きい値から 99, 3, 2, 1 の順に調べる。
if errorlevel 99 goto unknown_key
if errorlevel 3 goto show_zero_list
if errorlevel 2 goto show_report
if errorlevel 1 goto tally
goto finish

:unknown_key
echo 0 から 3 の数字を押してください。
goto menu

:tally
"%MAIN%" contributions.txt zero.txt report.txt
if errorlevel 1 echo 集計できませんでした。
goto menu

:show_report
if not exist report.txt (
    echo まだレポートがありません。先に 1 で集計してください。
    goto menu
)
type report.txt
goto menu

:show_zero_list
if not exist zero.txt (
    echo まだ集計していません。先に 1 で集計してください。
    goto menu
)
type zero.txt
goto menu

:finish
echo 終わります。
popd
exit /b 0
