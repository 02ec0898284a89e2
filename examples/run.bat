@echo off
rem run.bat: 寄付の記録を集計して、main.exe の終了コードで分岐する例。
rem   run.bat                          付属の contributions.txt から、このフォルダーに zero.txt と report.txt を作る。
rem   run.bat 入力                     入力と同じフォルダーに、入力の名前でゼロ一覧とレポートを作る
rem                                    (寄付.txt なら 寄付.zero.txt と 寄付.report.txt)。
rem   run.bat 入力 ゼロ一覧 レポート [モード]  名前を指定して集計する (名前は今のフォルダーから見たもの)。
rem                                    コマンドプロンプトから使う形。
rem エクスプローラーでファイルを run.bat にドロップしたときは、いくつドロップしても、どれも入力として
rem 一つずつ二つ目の形で集計する。ドロップされたファイルに上書きすることはない。
rem main.exe には --strict を付けて渡す。記録のあとに空行以外の行があると (書き間違えた行など)、終了コード 3 が返る。
rem どこから起動しても動く。ダブルクリックやドロップで起動したときは、閉じる前にキーを待つ。
setlocal
rem main.exe は、このバッチファイルと同じフォルダーか、一つ上のフォルダーに置く。
rem 見つからないとき (zip を展開せずに開いたときなど) は、ほかのことをする前にそう伝える。
set "MAIN=%~dp0main.exe"
if not exist "%MAIN%" set "MAIN=%~dp0..\main.exe"
if not exist "%MAIN%" goto no_program
set "SELF=%~f0"
set "STATUS=0"
set "STOP="
call :find_explorer_start
rem ドロップされたときの %1 から %9 は当てにならない (下の :find_explorer_start を参照)。
if defined DROPPED_NAMES goto tally_dropped

if "%~1"=="" goto tally_example
if "%~2"=="" goto tally_one_file
set "REPORT=%~3"
"%MAIN%" --strict %*
set "STATUS=%ERRORLEVEL%"
call :tell_status
goto finish

:tally_example
pushd "%~dp0"
set "BACK=1"
set "REPORT=report.txt"
"%MAIN%" --strict contributions.txt zero.txt report.txt
set "STATUS=%ERRORLEVEL%"
call :tell_status
goto finish

:tally_one_file
set "INPUT=%~1"
call :tally_beside
goto finish

rem ドロップされたファイルを一つずつ集計する。終了コードは、うまくいかなかった最初のファイルのもの。
rem main.exe が動かないときや、集計が中断されたときは、残りのファイルには進まない。
:tally_dropped
set "LEFT=%DROPPED_NAMES%"
set "FIRST_FILE=1"
:tally_next_dropped
set "INPUT="
for /f "tokens=1* delims=?" %%a in ("%LEFT%") do (
    set "INPUT=%%a"
    set "LEFT=%%b"
)
if not defined INPUT goto finish
if not defined FIRST_FILE echo.
set "FIRST_FILE="
set "STATUS_BEFORE=%STATUS%"
call :tally_dropped_file
if not "%STATUS_BEFORE%"=="0" set "STATUS=%STATUS_BEFORE%"
if defined STOP goto finish
goto tally_next_dropped

rem 入力の名前から作る保存先が、ドロップされたファイルのどれかなら (寄付.txt と 寄付.zero.txt を
rem 一緒にドロップしたときなど)、上書きしないように、その入力は集計しない。
:tally_dropped_file
for /f "eol=? delims=" %%F in ("%INPUT%") do (
    echo %%~nxF を集計します。
    set "BASE=%%~dpnF"
)
set "CANDIDATE=%BASE%.zero.txt"
call :is_dropped
if not defined CLASH set "CANDIDATE=%BASE%.report.txt"
if not defined CLASH call :is_dropped
if not defined CLASH goto tally_beside
for /f "eol=? delims=" %%F in ("%INPUT%") do for /f "eol=? delims=" %%G in ("%CANDIDATE%") do (
    echo %%~nxF は集計しませんでした。保存先の %%~nxG もドロップされていたため、上書きしないようにしました。
)
echo 集計するファイルだけをドロップしてください。
set "STATUS=1"
exit /b 0

rem CANDIDATE がドロップされたファイルのどれかなら CLASH を立てる (大文字と小文字は区別しない)。
:is_dropped
set "CLASH="
set "OTHERS=%DROPPED_NAMES%"
:is_dropped_next
set "OTHER="
for /f "tokens=1* delims=?" %%a in ("%OTHERS%") do (
    set "OTHER=%%a"
    set "OTHERS=%%b"
)
if not defined OTHER exit /b 0
if /i "%OTHER%"=="%CANDIDATE%" set "CLASH=1"
goto is_dropped_next

rem INPUT を集計して、ゼロ一覧とレポートを入力と同じフォルダーに、入力の名前で作る。
rem 名前は for の変数で扱う: & や ^ のある名前も、コマンドの区切りや特別な文字として読まれない。
rem for /f の文字列は、* や ? をファイルの一覧に広げない。
:tally_beside
for /f "eol=? delims=" %%F in ("%INPUT%") do set "BASE=%%~dpnF"
set "REPORT=%BASE%.report.txt"
"%MAIN%" --strict -- "%INPUT%" "%BASE%.zero.txt" "%REPORT%"
set "STATUS=%ERRORLEVEL%"
call :tell_status
if not "%STATUS%"=="0" exit /b 0
for /f "eol=? delims=" %%F in ("%INPUT%") do echo ゼロ一覧は %%~nF.zero.txt、レポートは %%~nF.report.txt として、入力ファイルと同じフォルダーに保存しました。
exit /b 0

rem 終了コード STATUS を伝える。値そのもので比べる。「if errorlevel N」は N 以上で成り立つので、
rem プログラムが見つからないときの 9009 や、異常終了したときの負の値を取り違える。
:tell_status
if "%STATUS%"=="0" goto done
if "%STATUS%"=="1" goto file_error
if "%STATUS%"=="2" goto wrong_arguments
if "%STATUS%"=="3" goto records_end_early
rem Ctrl+C で止めたときの STATUS_CONTROL_C_EXIT (0xC000013A)。
if "%STATUS%"=="-1073741510" goto interrupted
goto program_failed

:done
echo 集計できました。レポート:
type "%REPORT%"
exit /b 0

:file_error
echo 入力ファイルがあるか、出力ファイルが書けるか確かめてください。
exit /b 0

:wrong_arguments
echo 引数を直してください: run.bat 入力 ゼロ一覧 レポート [0か1]
exit /b 0

:records_end_early
echo 入力ファイルに記録ではない行があったため、その行から後は集計していません。
echo レポートは途中までの集計で、完全ではありません。
echo 行番号は上の警告に出ています。メモ帳で入力ファイルを開き、Ctrl+G でその行に移動できます。
echo その行を直すか削除してから、もう一度実行してください。
exit /b 0

:interrupted
echo 集計を中断しました。
set "STOP=1"
exit /b 0

:program_failed
echo main.exe を実行できませんでした (終了コード %STATUS%)。
echo zip ファイルをもう一度すべて展開して、展開したフォルダーから実行してください。
set "STATUS=1"
set "STOP=1"
exit /b 0

:finish
if defined BACK popd
if defined WAIT_FOR_KEY (
    echo 何かキーを押すと、このウィンドウを閉じます。
    pause >nul
)
rem ドロップされた名前に & があると、cmd は起動行をそこで区切り、このバッチファイルのあとに
rem 残りをコマンドとして実行しようとする。exit /b ではなく exit で、cmd ごと終える。
if defined DROPPED_NAMES exit %STATUS%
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
rem   C:\Windows\system32\cmd.exe /c ""C:\...\run.bat" C:\...\4月.txt "C:\...\寄付 5月.txt" C:\...\見積&請求.txt"
rem として動かし、終わるとウィンドウが閉じる。名前を引用符で囲むのは、空白があるときだけ。
rem そのため & のある名前で cmd が起動行を区切り、%1 から %9 には途中までの名前しか来ない
rem (^ も cmd に取られる)。ドロップされた名前は、起動行そのものから読む。
rem 起動行が、引用符を含めて「/c ""このファイル" 」で始まるときだけ WAIT_FOR_KEY を立て、
rem 続く名前を ? で区切って DROPPED_NAMES に入れる (? はファイル名に使えない)。
rem コマンドプロンプトやほかのバッチファイルから呼ばれたときは、起動行はそのコマンドプロンプトや
rem バッチファイルのもの。
:find_explorer_start
set "WAIT_FOR_KEY="
set "DROPPED_NAMES="
rem cmdcmdline のない cmd もあるので、まず遅延展開で (引用符を気にせず) 確かめる。
setlocal EnableDelayedExpansion
set "LINE=!cmdcmdline!"
set "KNOWN="
if defined LINE set "KNOWN=1"
endlocal & set "KNOWN=%KNOWN%"
if not defined KNOWN exit /b 0
rem 引用符は ?* に置き換える (* もファイル名には使えない)。引用符のなくなった行は、"" で
rem 囲めば、名前に & や ^ があっても特別な文字として読まれない。
set "LINE=%cmdcmdline:"=?*%"
set "AFTER=%LINE:* /c =%"
set "NAMES=%AFTER:*?* =%"
if /i not "%AFTER%"=="?*?*%SELF%?* %NAMES%" exit /b 0
set "WAIT_FOR_KEY=1"
if not defined NAMES exit /b 0
rem 最後の ?* は、/c のあとの全体を囲む引用符の閉じ。
if "%NAMES:~-2%"=="?*" set "NAMES=%NAMES:~0,-2%"
rem ? で区切ると、引用符の外と中が交互に来る。どの区切りも先頭に * を付けて、空にならないようにする。
set "SEGMENTS=*%NAMES%"
set "QUOTED="
:next_segment
set "SEGMENT="
for /f "tokens=1* delims=?" %%a in ("%SEGMENTS%") do (
    set "SEGMENT=%%a"
    set "SEGMENTS=%%b"
)
if not defined SEGMENT exit /b 0
set "SEGMENT=%SEGMENT:~1%"
if defined QUOTED goto quoted_segment
call :add_unquoted_names
set "QUOTED=1"
goto next_segment
:quoted_segment
if defined SEGMENT set "DROPPED_NAMES=%DROPPED_NAMES%?%SEGMENT%"
set "QUOTED="
goto next_segment

rem 引用符の外では、名前は空白で区切られている。
:add_unquoted_names
set "WORDS=%SEGMENT%"
:next_unquoted_name
set "WORD="
for /f "tokens=1* eol=? delims= " %%a in ("%WORDS%") do (
    set "WORD=%%a"
    set "WORDS=%%b"
)
if not defined WORD exit /b 0
set "DROPPED_NAMES=%DROPPED_NAMES%?%WORD%"
goto next_unquoted_name
