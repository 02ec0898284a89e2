@echo off
setlocal
set "USER_CODE_PAGE="
for /f "tokens=2 delims=:" %%a in ('chcp') do set "USER_CODE_PAGE=%%a"
if defined USER_CODE_PAGE set "USER_CODE_PAGE=%USER_CODE_PAGE: =%"
if defined USER_CODE_PAGE set "USER_CODE_PAGE=%USER_CODE_PAGE:.=%"
if defined USER_CODE_PAGE for /f "delims=0123456789" %%a in ("%USER_CODE_PAGE%") do set "USER_CODE_PAGE="
if "%USER_CODE_PAGE%"=="932" set "USER_CODE_PAGE="
if defined USER_CODE_PAGE chcp 932 >nul 2>&1
if errorlevel 1 set "USER_CODE_PAGE="
rem =========================================================================
rem 自分のファイルを集計するときは、次の 3 行の名前を書き換えてください。
rem 名前は、このバッチファイルのあるフォルダーから見たものです。ほかの
rem フォルダーのファイルは、C:\Users\...\寄付.txt のように書きます。
rem 入力ファイルは、メモ帳の「名前を付けて保存」で、文字コードを「ANSI」に
rem して保存してください (日本語の Windows では Shift_JIS になります)。
rem このバッチファイルも、書き換えたあとは「ANSI」のまま保存してください。
set "INPUT=contributions.txt"
set "ZERO_LIST=zero.txt"
set "REPORT=report.txt"
rem =========================================================================
rem
rem run.bat: 寄付の記録を集計して、main.exe の終了コードごとに結果を伝える例。
rem   run.bat                上の INPUT を集計して、ZERO_LIST と REPORT に
rem                          保存する。
rem   run.bat 入力           入力と同じフォルダーに、入力の名前で保存する
rem                          (寄付.txt なら 寄付.zero.txt と 寄付.report.txt)。
rem   run.bat 入力 ゼロ一覧 レポート [モード]
rem                          名前を指定して集計する (名前は今のフォルダーから
rem                          見たもの)。コマンドプロンプトから使う形。
rem エクスプローラーでファイルを run.bat にドロップしたときは、いくつドロップ
rem しても、どれも入力として一つずつ二つ目の形で集計する。ドロップされた
rem ファイルに上書きすることはない。
rem main.exe には --strict を付けて渡す。記録のあとに空行以外の行があるときや、
rem 入力について警告が出たときは、終了コード 3 が返る。
rem どこから起動しても動く。ダブルクリックやドロップで起動したときは、
rem ウィンドウが閉じる前にキーを待つ。
rem
rem 先頭の chcp の行について: このファイルは Shift_JIS (コード ページ 932) で
rem 書いてある。「ワールドワイド言語サポートで Unicode UTF-8 を使用」を有効に
rem した Windows では、コンソールのコード ページが 65001 (UTF-8) になり、cmd は
rem このファイルの行を UTF-8 として読む。すると日本語が化けるだけでなく、
rem 「ポ」(83 7C) の 7C をパイプ記号、「録」(98 5E) の 5E をキャレットと
rem 読んで、行そのものが壊れる。type で見せる Shift_JIS のレポートも化ける。
rem cmd はバッチファイルを 1 行ずつ、そのときのコード ページで読む。そこで、
rem 最初に利用者のコード ページを chcp で調べて覚え、932 でなければ 932 に
rem 切り替えてから、日本語のある行に進む。そのため、切り替えの行までは ASCII の
rem 文字だけで書く。どこで終わるときも、最後の :leave で覚えたコード ページに
rem 戻す。戻したあとに読まれる :leave から下も ASCII の文字だけで書く。
rem 切り替えられなかったとき (コンソールがないときなど) は、戻すこともしない。
rem Ctrl+C のあとの「バッチ ジョブを終了しますか」に Y と答えたときだけは、
rem 932 のままになる (chcp 65001 で戻せる)。
rem
rem main.exe は、このバッチファイルと同じフォルダーか、一つ上のフォルダーに
rem 置く。見つからないとき (zip を展開せずに開いたときなど) は、ほかのことを
rem する前にそう伝える。
set "MAIN=%~dp0main.exe"
if not exist "%MAIN%" set "MAIN=%~dp0..\main.exe"
if not exist "%MAIN%" goto no_program
set "SELF=%~f0"
set "STATUS=0"
set "STOP="
call :find_explorer_start
rem ドロップされたときの %1 から %9 は当てにならない
rem (下の :find_explorer_start を参照)。
if defined DROPPED_NAMES goto tally_dropped

if "%~1"=="" goto tally_settings
if "%~2"=="" goto tally_one_file
set "SHOWN_ZERO_LIST=%~2"
set "SHOWN_REPORT=%~3"
set "REPORT_PATH=%~3"
"%MAIN%" --strict %*
set "STATUS=%ERRORLEVEL%"
call :tell_status
goto finish

rem 名前は、このバッチファイルのフォルダーから見たもの。
:tally_settings
pushd "%~dp0"
set "BACK=1"
set "SHOWN_ZERO_LIST=%ZERO_LIST%"
set "SHOWN_REPORT=%REPORT%"
set "REPORT_PATH=%REPORT%"
"%MAIN%" --strict -- "%INPUT%" "%ZERO_LIST%" "%REPORT%"
set "STATUS=%ERRORLEVEL%"
call :tell_status
goto finish

:tally_one_file
set "INPUT_FILE=%~1"
call :tally_beside
goto finish

rem ドロップされたファイルを一つずつ集計する。終了コードは、うまくいかなかった
rem 最初のファイルのもの。main.exe が動かないときや、集計が中断されたときは、
rem 残りのファイルには進まない。
:tally_dropped
set "LEFT=%DROPPED_NAMES%"
set "FIRST_FILE=1"
:tally_next_dropped
set "INPUT_FILE="
for /f "tokens=1* delims=?" %%a in ("%LEFT%") do (
    set "INPUT_FILE=%%a"
    set "LEFT=%%b"
)
if not defined INPUT_FILE goto finish
if not defined FIRST_FILE echo.
set "FIRST_FILE="
set "STATUS_BEFORE=%STATUS%"
call :tally_dropped_file
if not "%STATUS_BEFORE%"=="0" set "STATUS=%STATUS_BEFORE%"
if defined STOP goto finish
goto tally_next_dropped

rem 入力の名前から作る保存先が、ドロップされたファイルのどれかなら (寄付.txt と
rem 寄付.zero.txt を一緒にドロップしたときなど)、上書きしないように、その入力は
rem 集計しない。
:tally_dropped_file
for /f "eol=? delims=" %%F in ("%INPUT_FILE%") do (
    echo %%~nxF を集計します。
    set "BASE=%%~dpnF"
)
set "CANDIDATE=%BASE%.zero.txt"
call :is_dropped
if not defined CLASH set "CANDIDATE=%BASE%.report.txt"
if not defined CLASH call :is_dropped
if not defined CLASH goto tally_beside
for /f "eol=? delims=" %%F in ("%INPUT_FILE%") do echo %%~nxF は集計しませんでした。
for /f "eol=? delims=" %%G in ("%CANDIDATE%") do (
    echo 保存先の %%~nxG もドロップされていたので、上書きしないようにしました。
)
echo 集計するファイルだけをドロップしてください。
set "STATUS=1"
exit /b 0

rem CANDIDATE がドロップされたファイルのどれかなら CLASH を立てる (大文字と
rem 小文字は区別しない)。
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

rem INPUT_FILE を集計して、ゼロ一覧とレポートを入力と同じフォルダーに、入力の
rem 名前で作る。名前は for の変数で扱う: & や ^ のある名前も、コマンドの区切り
rem や特別な文字として読まれない。for /f の文字列は、* や ? をファイルの一覧に
rem 広げない。
:tally_beside
for /f "eol=? delims=" %%F in ("%INPUT_FILE%") do (
    set "BASE=%%~dpnF"
    set "SHOWN_ZERO_LIST=%%~nF.zero.txt"
    set "SHOWN_REPORT=%%~nF.report.txt"
)
set "REPORT_PATH=%BASE%.report.txt"
set "SAVED_BESIDE=1"
"%MAIN%" --strict -- "%INPUT_FILE%" "%BASE%.zero.txt" "%REPORT_PATH%"
set "STATUS=%ERRORLEVEL%"
call :tell_status
exit /b 0

rem 終了コード STATUS を伝える。値そのもので比べる。「if errorlevel N」は N 以上
rem で成り立つので、プログラムが見つからないときの 9009 や、異常終了したときの
rem 負の値を取り違える。
:tell_status
if "%STATUS%"=="0" goto done
if "%STATUS%"=="1" goto file_error
if "%STATUS%"=="2" goto wrong_arguments
if "%STATUS%"=="3" goto warned
rem Ctrl+C で止めたときの STATUS_CONTROL_C_EXIT (0xC000013A)。
if "%STATUS%"=="-1073741510" goto interrupted
goto program_failed

:done
set "LEAD=集計できました。"
call :tell_saved
echo レポートの内容は次のとおりです。
type "%REPORT_PATH%"
exit /b 0

rem 終了コード 3: 集計は終わり、ゼロ一覧とレポートは書けている。記録のあとの
rem 行 (1 行目のこともあり、そのときは何も数えていない)、離れた同じ番号、行の
rem 途中の CR、長すぎる行のどれかで、集計が利用者の思ったものと違うかもしれ
rem ない。どれなのか、何行目をどう直すのかは、main.exe の警告が伝える。
:warned
set "LEAD="
call :tell_saved
echo ただし、上に「警告」で始まる行が出ています。
echo 集計の結果が、意図したものと違っているおそれがあります。
echo 警告には、入力ファイルのどこをどう直せばよいかが書かれています。
echo メモ帳で入力ファイルを開き、Ctrl+G で行番号を入れると、その行に移動できます。
echo 入力ファイルを直してから、もう一度実行してください。
exit /b 0

rem 保存したファイルの名前を、LEAD に続けて伝える。
:tell_saved
if defined SAVED_BESIDE (
    echo %LEAD%結果は、入力ファイルと同じフォルダーに保存しました。
) else (
    echo %LEAD%結果は、次のファイルに保存しました。
)
for /f "eol=? delims=" %%F in ("%SHOWN_ZERO_LIST%") do echo   ゼロ一覧: %%F
for /f "eol=? delims=" %%F in ("%SHOWN_REPORT%") do echo   レポート: %%F
exit /b 0

rem 終了コード 1: 入力が開けない・読めない、出力が作れない・書けない (入力や
rem もう一方の出力と同じファイル、ほかの集計が書き込み中も)、数値が範囲外。
rem どれなのかは、main.exe が標準エラー出力の「理由:」の行で伝える。
:file_error
echo 集計できませんでした。上の「理由」で始まる行に、原因が書かれています。
echo その原因を取り除いてから、もう一度実行してください。
exit /b 0

:wrong_arguments
echo 引数が正しくないため、集計しませんでした (理由は上に出ています)。
echo コマンドプロンプトからは、次の形で実行してください。
echo   run.bat 入力ファイル ゼロ一覧 レポート [モード (0 か 1)]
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
goto leave

rem main.exe がないときは、どう起動されても (コマンドプロンプトからでも) キーを
rem 待つ。zip をエクスプローラーで開いてダブルクリックすると、ここに来る。
:no_program
echo main.exe が見つかりません。
echo zip ファイルを右クリックして「すべて展開」を選び、
echo 中身をまるごと展開してください。そのあと、展開してできたフォルダーの中にある
echo examples\%~nx0 を実行してください。
echo zip をエクスプローラーで開いただけで「すべて展開」をしていないときや、
echo バッチファイルだけをほかの場所にコピーしたときは、動きません。
echo 何かキーを押すと終了します。
pause >nul
set "STATUS=1"
goto leave

rem エクスプローラーは、ダブルクリックされたバッチファイルを、自分だけの
rem ウィンドウで
rem   C:\Windows\system32\cmd.exe /c ""C:\...\run.bat" "
rem として、ファイルがドロップされたバッチファイルを
rem   C:\Windows\system32\cmd.exe /c ""C:\...\run.bat" C:\...\4月.txt
rem       "C:\...\寄付 5月.txt" C:\...\見積&請求.txt"
rem (本当は 1 行) として動かし、終わるとウィンドウが閉じる。名前を引用符で
rem 囲むのは、空白があるときだけ。そのため & のある名前で cmd が起動行を区切り、
rem %1 から %9 には途中までの名前しか来ない (^ も cmd に取られる)。ドロップ
rem された名前は、起動行そのものから読む。
rem 起動行が、引用符を含めて「/c ""このファイル" 」で始まるときだけ WAIT_FOR_KEY
rem を立て、続く名前を ? で区切って DROPPED_NAMES に入れる (? はファイル名に
rem 使えない)。コマンドプロンプトやほかのバッチファイルから呼ばれたときは、
rem 起動行はそのコマンドプロンプトやバッチファイルのもの。
:find_explorer_start
set "WAIT_FOR_KEY="
set "DROPPED_NAMES="
rem cmdcmdline のない cmd もあるので、まず遅延展開で (引用符を気にせず)
rem 確かめる。
setlocal EnableDelayedExpansion
set "LINE=!cmdcmdline!"
set "KNOWN="
if defined LINE set "KNOWN=1"
endlocal & set "KNOWN=%KNOWN%"
if not defined KNOWN exit /b 0
rem 引用符は ?* に置き換える (* もファイル名には使えない)。引用符のなくなった行
rem は、"" で囲めば、名前に & や ^ があっても特別な文字として読まれない。
set "LINE=%cmdcmdline:"=?*%"
set "AFTER=%LINE:* /c =%"
set "NAMES=%AFTER:*?* =%"
if /i not "%AFTER%"=="?*?*%SELF%?* %NAMES%" exit /b 0
set "WAIT_FOR_KEY=1"
if not defined NAMES exit /b 0
rem 最後の ?* は、/c のあとの全体を囲む引用符の閉じ。
if "%NAMES:~-2%"=="?*" set "NAMES=%NAMES:~0,-2%"
rem ? で区切ると、引用符の外と中が交互に来る。どの区切りも先頭に * を付けて、
rem 空にならないようにする。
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

rem ここで終わる。利用者のコード ページに戻す (先頭の説明を参照)。戻したあとの
rem 行は、そのコード ページで読まれるので、ここから下は ASCII の文字だけで書く。
rem ドロップされた名前に & があると、cmd は起動行をそこで区切り、このバッチ
rem ファイルのあとに残りをコマンドとして実行しようとする。そのときは exit /b
rem ではなく exit で、cmd ごと終える。
:leave
if defined USER_CODE_PAGE chcp %USER_CODE_PAGE% >nul
if defined DROPPED_NAMES exit %STATUS%
exit /b %STATUS%
