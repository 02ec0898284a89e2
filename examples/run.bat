@echo off
rem run.bat: 寄付の記録を集計して、main.exe の終了コードで分岐する例。
rem   run.bat                          contributions.txt から zero.txt と report.txt を作る
rem   run.bat 入力 ゼロ一覧 レポート [モード]  名前を指定して集計する
setlocal
rem main.exe は、このバッチファイルと同じフォルダーか、一つ上のフォルダーに置く。
set "MAIN=%~dp0main.exe"
if not exist "%MAIN%" set "MAIN=%~dp0..\main.exe"

set "REPORT=%~3"
if "%~1"=="" (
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
exit /b 0

:wrong_arguments
echo 引数を直してください: run.bat 入力 ゼロ一覧 レポート [0か1]
exit /b 2

:file_error
echo 入力ファイルがあるか、出力ファイルが書けるか確かめてください。
exit /b 1
