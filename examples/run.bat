@echo off
rem run.bat: 寄付の記録を集計して、main.exe の終了コードで分岐する例。
rem   run.bat                          付属の contributions.txt から、このフォルダーに zero.txt と report.txt を作る。
rem   run.bat 入力                     入力と同じフォルダーに、入力の名前でゼロ一覧とレポートを作る
rem                                    (寄付.txt なら 寄付.zero.txt と 寄付.report.txt)。
rem                                    エクスプローラーでファイルを run.bat にドロップしたときも、これになる。
rem   run.bat 入力 ゼロ一覧 レポート [モード]  名前を指定して集計する (名前は今のフォルダーから見たもの)。
rem main.exe には --strict を付けて渡す。記録のあとに空行以外の行があると (書き間違えた行など)、終了コード 3 が返る。
rem どこから起動しても動く。ダブルクリックやドロップで起動したときは、閉じる前にキーを待つ。
setlocal
rem main.exe は、このバッチファイルと同じフォルダーか、一つ上のフォルダーに置く。
rem 見つからないとき (zip を展開せずに開いたときなど) は、ほかのことをする前にそう伝える。
set "MAIN=%~dp0main.exe"
if not exist "%MAIN%" set "MAIN=%~dp0..\main.exe"
if not exist "%MAIN%" goto no_program
set "SELF=%~f0"
set "DROPPED=%~1"
call :find_explorer_start

if "%~1"=="" goto tally_example
if "%~2"=="" goto tally_one_file
set "REPORT=%~3"
"%MAIN%" --strict %*
goto tell_status

:tally_example
pushd "%~dp0"
set "BACK=1"
set "REPORT=report.txt"
"%MAIN%" --strict contributions.txt zero.txt report.txt
goto tell_status

:tally_one_file
set "REPORT=%~dpn1.report.txt"
set "SAVED=ゼロ一覧は %~n1.zero.txt、レポートは %~n1.report.txt として、入力ファイルと同じフォルダーに保存しました。"
"%MAIN%" --strict -- "%~1" "%~dpn1.zero.txt" "%~dpn1.report.txt"
goto tell_status

rem 終了コードは値そのもので比べる。「if errorlevel N」は N 以上で成り立つので、
rem プログラムが見つからないときの 9009 や、異常終了したときの負の値を取り違える。
:tell_status
set "STATUS=%ERRORLEVEL%"
if "%STATUS%"=="0" goto done
if "%STATUS%"=="1" goto file_error
if "%STATUS%"=="2" goto wrong_arguments
if "%STATUS%"=="3" goto records_end_early
goto program_failed

:done
echo 集計できました。レポート:
type "%REPORT%"
if defined SAVED echo %SAVED%
goto finish

:file_error
echo 入力ファイルがあるか、出力ファイルが書けるか確かめてください。
goto finish

:wrong_arguments
echo 引数を直してください: run.bat 入力 ゼロ一覧 レポート [0か1]
goto finish

:records_end_early
echo 入力ファイルに記録ではない行があったため、その行から後は集計していません。
echo レポートは途中までの集計で、完全ではありません。
echo 行番号は上の警告に出ています。メモ帳で入力ファイルを開き、Ctrl+G でその行に移動できます。
echo その行を直すか削除してから、もう一度実行してください。
goto finish

:program_failed
echo main.exe を実行できませんでした (終了コード %STATUS%)。
echo zip ファイルをもう一度すべて展開して、展開したフォルダーから実行してください。
set "STATUS=1"
goto finish

:finish
if defined BACK popd
if defined WAIT_FOR_KEY (
    echo 何かキーを押すと、このウィンドウを閉じます。
    pause >nul
)
exit /b %STATUS%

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

rem エクスプローラーは、ダブルクリックされたバッチファイルを自分だけのウィンドウで
rem   C:\Windows\system32\cmd.exe /c ""C:\...\run.bat" "
rem として、ファイルがドロップされたバッチファイルを
rem   C:\Windows\system32\cmd.exe /c ""C:\...\run.bat" C:\...\寄付.txt"
rem として動かし、終わるとウィンドウが閉じる (名前に空白があるファイルは引用符で囲まれる)。
rem cmd の起動行が、引用符を除いて「/c このファイル 空白」か「/c このファイル 空白 一つ目の引数」で
rem 終わるときだけ WAIT_FOR_KEY を立てる。コマンドプロンプトやほかのバッチファイルから呼ばれたときは、
rem 起動行はそのコマンドプロンプトやバッチファイルのもの。
:find_explorer_start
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
if /i "%AFTER%"=="%SELF% %DROPPED%" set "WAIT_FOR_KEY=1"
exit /b 0
