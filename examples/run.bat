@echo off
rem run.bat: 寄付の記録を集計して、main.exe の終了コードで分岐する例。
rem   run.bat                          付属の contributions.txt から、このフォルダーに zero.txt と report.txt を作る
rem   run.bat 入力 ゼロ一覧 レポート [モード]  名前を指定して集計する (名前は今のフォルダーから見たもの)
rem どこから起動しても、ダブルクリックしても動く。ダブルクリックのときは、閉じる前にキーを待つ。
setlocal
rem main.exe は、このバッチファイルと同じフォルダーか、一つ上のフォルダーに置く。
set "MAIN=%~dp0main.exe"
if not exist "%MAIN%" set "MAIN=%~dp0..\main.exe"
set "SELF=%~f0"
call :find_double_click

set "REPORT=%~3"
if "%~1"=="" (
    pushd "%~dp0"
    set "BACK=1"
    set "REPORT=report.txt"
    "%MAIN%" contributions.txt zero.txt report.txt
) else (
    "%MAIN%" %*
)
rem 「if errorlevel N」は終了コードが N 以上のとき成り立つので、大きい値から調べる。
if errorlevel 2 goto wrong_arguments
if errorlevel 1 goto file_error

echo 集計できました。レポート:
type "%REPORT%"
set "STATUS=0"
goto finish

:wrong_arguments
echo 引数を直してください: run.bat 入力 ゼロ一覧 レポート [0か1]
set "STATUS=2"
goto finish

:file_error
echo 入力ファイルがあるか、出力ファイルが書けるか確かめてください。
set "STATUS=1"
goto finish

:finish
if defined BACK popd
if defined WAIT_FOR_KEY (
    echo 何かキーを押すと、このウィンドウを閉じます。
    pause >nul
)
exit /b %STATUS%

rem ダブルクリックされたバッチファイルは、自分だけのウィンドウで
rem   C:\Windows\system32\cmd.exe /c ""C:\...\run.bat" "
rem として動き、終わるとウィンドウが閉じる。cmd の起動行が、引用符を除いて「/c このファイル 空白」で
rem 終わるときだけ WAIT_FOR_KEY を立てる。コマンドプロンプトやほかのバッチファイルから呼ばれたときは、
rem 起動行はそのコマンドプロンプトやバッチファイルのもの。
:find_double_click
set "WAIT_FOR_KEY="
rem cmdcmdline のない cmd もあるので、まず遅延展開で (引用符を気にせず) 確かめる。
setlocal EnableDelayedExpansion
set "LINE=!cmdcmdline!"
set "KNOWN="
if defined LINE set "KNOWN=1"
endlocal & set "KNOWN=%KNOWN%"
if not defined KNOWN exit /b 0
set "BARE=%cmdcmdline:"=%"
set "AFTER=%BARE:* /c =%"
if /i "%AFTER%"=="%SELF% " set "WAIT_FOR_KEY=1"
exit /b 0
