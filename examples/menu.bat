@echo off
rem menu.bat: main.exe の一文字メニューを使う例。
rem main.exe に同じ文字で始まる引数を四つ渡すと、">" を出して一文字読み、
rem それを終了コードにして終わる: 0 から 3 はその数、Enter だけは 0、ほかは 99。
rem Ctrl+C で止めたときは、止められたプログラムの終了コード -1073741510 (0xC000013A) になる。
rem どこから起動しても、このバッチファイルのフォルダーで集計する。
setlocal
rem main.exe は、このバッチファイルと同じフォルダーか、一つ上のフォルダーに置く。
rem 見つからないとき (zip を展開せずに開いたときなど) は、ほかのことをする前にそう伝える。
set "MAIN=%~dp0main.exe"
if not exist "%MAIN%" set "MAIN=%~dp0..\main.exe"
if not exist "%MAIN%" goto no_program
pushd "%~dp0"

:menu
echo.
echo ===== 寄付の集計 =====
echo 1: 集計する (contributions.txt から、ゼロ一覧 zero.txt とレポート report.txt を作る)
echo 2: レポートを見る
echo 3: ゼロ一覧 (合計が 0 の人) を見る
echo 0: 終わる (Enter だけでも)
echo 半角の数字を入力して Enter を押してください。
"%MAIN%" m m m m
rem 終了コードは値そのもので比べる。「if errorlevel N」は N 以上で成り立つので、
rem main.exe が動かなかったときの 9009 などを 99 と取り違え、キーを待たずに繰り返してしまう。
set "KEY=%ERRORLEVEL%"
if "%KEY%"=="0" goto finish
if "%KEY%"=="1" goto tally
if "%KEY%"=="2" goto show_report
if "%KEY%"=="3" goto show_zero_list
if "%KEY%"=="99" goto unknown_key
if "%KEY%"=="-1073741510" goto interrupted
goto program_failed

:unknown_key
echo 0 から 3 の数字を半角で入力してください。
goto menu

rem 集計には --strict を付け、記録ではない行で止まったとき (終了コード 3) はそう伝える。
:tally
"%MAIN%" --strict contributions.txt zero.txt report.txt
set "TALLIED=%ERRORLEVEL%"
if "%TALLIED%"=="3" (
    echo contributions.txt に記録ではない行があったため、その行から後は集計していません。
    echo レポートは途中までの集計で、完全ではありません。
    echo 行番号は上の警告に出ています。メモ帳で contributions.txt を開き、Ctrl+G でその行に移動できます。
    goto menu
)
if not "%TALLIED%"=="0" echo 集計できませんでした。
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
for %%F in (zero.txt) do set "ZERO_LIST_SIZE=%%~zF"
if "%ZERO_LIST_SIZE%"=="0" (
    echo 合計が 0 の人はいません。
    goto menu
)
type zero.txt
goto menu

:finish
echo 終わります。
popd
exit /b 0

:interrupted
echo 中断しました。
popd
exit /b %KEY%

:program_failed
echo main.exe を実行できませんでした (終了コード %KEY%)。
echo zip ファイルをもう一度すべて展開して、展開したフォルダーから実行してください。
echo 何かキーを押すと終了します。
pause >nul
popd
exit /b 1

rem main.exe がないときは、どう起動されても (コマンドプロンプトからでも) キーを待つ。
rem zip をエクスプローラーで開いてダブルクリックすると、ここに来る。
:no_program
echo main.exe が見つかりません。
echo zip ファイルを右クリックして「すべて展開」を選び、中身をまるごと展開してください。
echo そのあと、展開してできたフォルダーの中にある examples\%~nx0 を実行してください。
echo エクスプローラーで zip を開いただけの状態 (「すべて展開」をしていない状態) や、
echo バッチファイルだけをほかの場所にコピーした状態では動きません。
echo 何かキーを押すと終了します。
pause >nul
exit /b 1
