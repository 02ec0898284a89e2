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
rem   run.bat 入力 ゼロ一覧 レポート [モード (0 か 1)]
rem                          名前を指定して集計する (名前は今のフォルダーから
rem                          見たもの)。コマンドプロンプトから使う形。
rem main.exe は、同じ文字で始まる引数を四つ渡されると一文字メニューになる
rem (run.bat 1月.txt 1月zero.txt 1月report.txt 1 がそう)。そこで、この形では、
rem 今のフォルダーから見た名前を .\名前 として渡す (.\1月.txt)。渡す名前は
rem どれも「.」「\」「/」かドライブ名 (入力の「-」は標準入力で、そのまま) で
rem 始まるので、数字で始まるモードと重なることはない。モードが三つの名前と
rem 同じ文字で始まるときは、main.exe を呼ばずに、モードが違うと伝える。
rem エクスプローラーでファイルを run.bat にドロップしたときは、いくつドロップ
rem しても、どれも入力として一つずつ二つ目の形で集計する。ドロップされた
rem ファイルに上書きすることはない。
rem main.exe には --strict を付けて渡す。記録のあとに空行以外の行があるときや、
rem 入力について警告が出たときは、終了コード 3 が返る。その警告が、同じ番号の
rem 記録が離れているという警告なら、同じ入力を --by-person (番号ごとに合計する)
rem で集計し直すかを一つのキーで尋ね、1 なら同じ名前に保存し直して、保存した
rem ファイルを伝える (下の :offer_by_person を参照)。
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
set "WARNED="
set "BY_PERSON="
set "RUN_MODE="
call :find_explorer_start
rem ドロップされたときの %1 から %9 は当てにならない
rem (下の :find_explorer_start を参照)。
if defined DROPPED_NAMES goto tally_dropped

if "%~1"=="" goto tally_settings
if "%~2"=="" goto tally_one_file
set "SHOWN_ZERO_LIST=%~2"
set "SHOWN_REPORT=%~3"
set "REPORT_PATH=%~3"
set "NAME=%~1"
rem 「-」は標準入力なので、そのまま渡す。
if not "%~1"=="-" call :as_passed
set "PASSED_INPUT=%NAME%"
set "NAME=%~2"
call :as_passed
set "PASSED_ZERO_LIST=%NAME%"
set "NAME=%~3"
call :as_passed
set "PASSED_REPORT=%NAME%"
set "MODE=%~4"
set "RUN_INPUT=%PASSED_INPUT%"
set "RUN_ZERO_LIST=%PASSED_ZERO_LIST%"
set "RUN_REPORT=%PASSED_REPORT%"
set "RUN_MODE=%MODE%"
call :note_report
rem 名前が二つだけのときや、引数が五つ以上のときは、main.exe がそう伝える。
if "%~3"=="" goto run_with_two_names
if not "%~5"=="" goto run_with_five
if not defined MODE goto run_with_names
call :mode_alike
if defined ALIKE goto mode_like_names
"%MAIN%" --strict -- "%PASSED_INPUT%" "%PASSED_ZERO_LIST%" "%PASSED_REPORT%" "%MODE%"
goto tell_named
:run_with_names
"%MAIN%" --strict -- "%PASSED_INPUT%" "%PASSED_ZERO_LIST%" "%PASSED_REPORT%"
goto tell_named
:run_with_two_names
"%MAIN%" --strict -- "%PASSED_INPUT%" "%PASSED_ZERO_LIST%"
goto tell_named
:run_with_five
"%MAIN%" --strict -- "%PASSED_INPUT%" "%PASSED_ZERO_LIST%" "%PASSED_REPORT%" "%MODE%" "%~5"
:tell_named
set "STATUS=%ERRORLEVEL%"
call :tell_status
goto finish

rem 名前は、このバッチファイルのフォルダーから見たもの。渡す引数は名前の三つ
rem だけなので、main.exe がメニューになることはない。
:tally_settings
pushd "%~dp0"
set "BACK=1"
set "SHOWN_ZERO_LIST=%ZERO_LIST%"
set "SHOWN_REPORT=%REPORT%"
set "REPORT_PATH=%REPORT%"
set "RUN_INPUT=%INPUT%"
set "RUN_ZERO_LIST=%ZERO_LIST%"
set "RUN_REPORT=%REPORT%"
call :note_report
"%MAIN%" --strict -- "%INPUT%" "%ZERO_LIST%" "%REPORT%"
set "STATUS=%ERRORLEVEL%"
call :tell_status
goto finish

:tally_one_file
set "INPUT_FILE=%~1"
call :is_output
if not defined OUTPUT_FILE call :tally_beside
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

rem ドロップされた集計結果 (*.zero.txt と *.report.txt) は、入力ではないので
rem 集計しない (寄付.zero.zero.txt などは作らない)。入力の名前から作る保存先が
rem ドロップされたファイルのどれかなら (寄付.txt と 寄付.zero.txt を一緒に
rem ドロップしたときなど)、上書きしないように、その入力も集計しない。どちらも
rem 理由を一文で伝える。
:tally_dropped_file
call :is_output
if defined OUTPUT_FILE exit /b 0
for /f "eol=? delims=" %%F in ("%INPUT_FILE%") do set "BASE=%%~dpnF"
set "CANDIDATE=%BASE%.zero.txt"
call :is_dropped
if not defined CLASH set "CANDIDATE=%BASE%.report.txt"
if not defined CLASH call :is_dropped
if defined CLASH goto dropped_output_clash
for /f "eol=? delims=" %%F in ("%INPUT_FILE%") do echo %%~nxF を集計します。
goto tally_beside
:dropped_output_clash
for /f "eol=? delims=" %%F in ("%INPUT_FILE%") do for /f "eol=? delims=" %%G in ("%CLASH%") do (
    echo %%~nxF は、保存先の %%~nxG も一緒にドロップされたので、
    echo 上書きしないように、集計しませんでした。
)
set "STATUS=1"
exit /b 0

rem INPUT_FILE が集計結果 (名前が .zero.txt か .report.txt で終わる。大文字と
rem 小文字は区別しない) なら、そう伝えて OUTPUT_FILE を立てる。
:is_output
set "OUTPUT_FILE="
set "NAME_END=%INPUT_FILE:~-9%"
if /i "%NAME_END%"==".zero.txt" set "OUTPUT_FILE=1"
set "NAME_END=%INPUT_FILE:~-11%"
if /i "%NAME_END%"==".report.txt" set "OUTPUT_FILE=1"
if not defined OUTPUT_FILE exit /b 0
for /f "eol=? delims=" %%F in ("%INPUT_FILE%") do echo %%~nxF は集計結果のファイルなので、集計しませんでした。
exit /b 0

rem CANDIDATE がドロップされたファイルのどれかなら、そのファイルを CLASH に
rem 入れる (大文字と小文字は区別しない)。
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
if /i "%OTHER%"=="%CANDIDATE%" set "CLASH=%OTHER%"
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
set "RUN_INPUT=%INPUT_FILE%"
set "RUN_ZERO_LIST=%BASE%.zero.txt"
set "RUN_REPORT=%REPORT_PATH%"
call :note_report
"%MAIN%" --strict -- "%INPUT_FILE%" "%BASE%.zero.txt" "%REPORT_PATH%"
set "STATUS=%ERRORLEVEL%"
call :tell_status
exit /b 0

rem NAME を main.exe に渡す形にする: 今のフォルダーから見た名前には、前に
rem .\ を付ける。「.」「\」「/」で始まる名前と、ドライブ名 (C: など) で始まる
rem 名前は、そのまま渡す。
:as_passed
if not defined NAME exit /b 0
if "%NAME:~0,1%"=="." exit /b 0
if "%NAME:~0,1%"=="\" exit /b 0
if "%NAME:~0,1%"=="/" exit /b 0
if "%NAME:~1,1%"==":" exit /b 0
set "NAME=.\%NAME%"
exit /b 0

rem モードが、渡す三つの名前と同じ文字で始まるなら ALIKE を立てる。main.exe は
rem バイトで比べるので、大文字と小文字は区別する。
:mode_alike
set "ALIKE="
set "FIRST=%MODE:~0,1%"
if "%PASSED_INPUT:~0,1%"=="%FIRST%" if "%PASSED_ZERO_LIST:~0,1%"=="%FIRST%" (
    if "%PASSED_REPORT:~0,1%"=="%FIRST%" set "ALIKE=1"
)
exit /b 0

rem 終了コード STATUS を伝える。値そのもので比べる。「if errorlevel N」は N 以上
rem で成り立つので、プログラムが見つからないときの 9009 や、異常終了したときの
rem 負の値を取り違える。
:tell_status
if "%STATUS%"=="0" goto done
if "%STATUS%"=="1" goto file_error
if "%STATUS%"=="2" goto wrong_arguments
if "%STATUS%"=="3" goto done
rem Ctrl+C で止めたときの STATUS_CONTROL_C_EXIT (0xC000013A)。
if "%STATUS%"=="-1073741510" goto interrupted
rem cmd が main.exe を実行できなかったときの 9009。
if "%STATUS%"=="9009" goto program_failed
goto program_stopped

rem 終了コード 0 と 3: 集計は終わり、ゼロ一覧とレポートは書けている。それでも、
rem 保存したと伝えてレポートを見せるのは、この集計がレポートを書いたと確かめて
rem から (下の :report_written を参照)。
rem 終了コード 3 は、記録のあとの行 (1 行目のこともあり、そのときは何も数えて
rem いない)、離れた同じ番号、行の途中の CR、長すぎる行のどれかで、集計が利用者
rem の思ったものと違うかもしれないとき。どれなのか、何行目をどう直すのかは、
rem main.exe の警告が伝える。そのときもレポートを見せ、「ただし」からの案内は、
rem いくつドロップされても、最後に一度だけ出す (:finish)。番号ごとに集計し直す
rem かは、レポートのあとで尋ねる。集計し直したあとも、ここに来る (BY_PERSON)。
:done
call :report_written
if not defined WRITTEN goto not_written
set "LEAD=集計できました。"
if "%STATUS%"=="3" set "LEAD="
if defined BY_PERSON set "LEAD=番号ごとに集計し直しました。"
set "WARNED_BEFORE=%WARNED%"
if "%STATUS%"=="3" set "WARNED=1"
call :tell_saved
echo レポートの内容は次のとおりです。
type "%REPORT_PATH%"
if "%STATUS%"=="3" if not defined BY_PERSON call :offer_by_person
exit /b 0

rem 終了コード 3 の警告のうち、同じ番号の記録が離れているという警告だけは、
rem 入力を直さなくても、--by-person で集計し直せば出ない (番号ごとに、離れた
rem 記録も足し合わせる)。その警告だったときは、集計し直すかを尋ねる。キーは
rem main.exe の一文字メニューで読む: 1 なら、同じ入力を同じ名前に --strict
rem --by-person で集計し直し、終了コードごとに結果を伝える (保存したファイルの
rem 名前も)。ほかのキー (入力の終わりも) なら、今の結果のままにする。
rem 標準入力 (「-」) は読み直せないので、尋ねない。
:offer_by_person
if "%RUN_INPUT%"=="-" exit /b 0
call :split_warned
if not defined SPLIT exit /b 0
echo.
echo 上の警告の番号のように記録が離れていても、番号ごとに足し合わせて 1 人と数える
echo ように集計し直すこともできます (--by-person。ゼロ一覧は番号の小さい順です)。
echo 1: 集計し直して、ゼロ一覧とレポートを同じファイルに保存します
echo 0: このままにします (Enter だけでも同じです)
echo 半角の数字を入力して Enter を押してください。
"%MAIN%" m m m m
set "KEY=%ERRORLEVEL%"
if "%KEY%"=="1" goto tally_by_person
if "%KEY%"=="-1073741510" goto key_interrupted
echo 集計し直しませんでした。ゼロ一覧とレポートは、上の結果のままです。
exit /b 0
:key_interrupted
set "STATUS=%KEY%"
goto interrupted
rem 集計し直すと、この入力の警告は、集計し直したときのものだけになる。
:tally_by_person
set "WARNED=%WARNED_BEFORE%"
set "BY_PERSON=1"
call :note_report
if defined RUN_MODE goto by_person_with_mode
"%MAIN%" --strict --by-person -- "%RUN_INPUT%" "%RUN_ZERO_LIST%" "%RUN_REPORT%"
goto tell_by_person
:by_person_with_mode
"%MAIN%" --strict --by-person -- "%RUN_INPUT%" "%RUN_ZERO_LIST%" "%RUN_REPORT%" "%RUN_MODE%"
:tell_by_person
set "STATUS=%ERRORLEVEL%"
call :tell_status
set "BY_PERSON="
exit /b 0

rem 上の集計の警告が、記録の離れた番号の警告だったなら、SPLIT を立てる。
rem 終了コードは、どの警告でも 3 なので、警告の種類はわからない。そこで、同じ
rem 入力を --json でもう一度集計して、JSON の警告の一覧に "kind":"split_person"
rem があるかを find で探す (" はファイル名に使えないので、入力の名前がこれに
rem 当たることはない)。この集計の出力と JSON は、この確認だけのフォルダー
rem (:private_folder) に書いて、フォルダーごと消す。警告の文は、上の集計が
rem 出したものを利用者が読むので、この集計の標準エラー出力は捨てる。フォルダー
rem が作れないときや、find が動かないときは、SPLIT は立てない。find は
rem Windows のもの (同じ名前のほかのプログラムが PATH にあることもある)。
:split_warned
set "SPLIT="
call :private_folder
if not defined PRIVATE_FOLDER exit /b 0
"%MAIN%" --json -- "%RUN_INPUT%" "%PRIVATE_FOLDER%\zero.txt" "%PRIVATE_FOLDER%\report.txt" >"%PRIVATE_FOLDER%\outcome.json" 2>nul
"%SystemRoot%\system32\find.exe" """kind"":""split_person""" <"%PRIVATE_FOLDER%\outcome.json" >nul 2>&1
if "%ERRORLEVEL%"=="0" set "SPLIT=1"
rmdir /s /q "%PRIVATE_FOLDER%"
exit /b 0

:not_written
echo main.exe は終了コード %STATUS% で終わりましたが、レポートを保存していません。
echo 今回の集計の結果がないので、レポートは表示しません。
set "STATUS=1"
set "STOP=1"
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

rem 集計の前に、REPORT_PATH のレポートがあるかどうかと、あればその日時 (分
rem まで) と大きさを覚える。あるときは、今の日時 (分まで) も覚える。
:note_report
set "NOW_BEFORE="
call :report_stamp
set "REPORT_BEFORE=%STAMP%"
set "REPORT_TIME=%STAMP_TIME%"
if not defined REPORT_BEFORE exit /b 0
call :now
set "NOW_BEFORE=%NOW%"
exit /b 0

rem この集計がレポートを書いたなら WRITTEN を立てる。main.exe はレポートを
rem 新しいファイルとして作るので、集計の前になかったレポートがあれば、書いた
rem もの。前からあったレポートは、日時か大きさが変わっていれば書いたもの。
rem どちらも変わっていなくても、前の日時が集計の前かあとの今と同じ分なら、
rem この集計が同じ中身を書いたのかもしれないので、書いたものとする。
:report_written
set "WRITTEN="
call :report_stamp
if not defined STAMP exit /b 0
set "WRITTEN=1"
if not defined REPORT_BEFORE exit /b 0
if not "%STAMP%"=="%REPORT_BEFORE%" exit /b 0
if not defined NOW_BEFORE exit /b 0
if "%REPORT_TIME%"=="%NOW_BEFORE%" exit /b 0
call :now
if not defined NOW exit /b 0
if "%REPORT_TIME%"=="%NOW%" exit /b 0
set "WRITTEN="
exit /b 0

rem REPORT_PATH のレポートがあれば、その日時と大きさを STAMP に、日時を
rem STAMP_TIME に入れる。なければ、どちらも空。
:report_stamp
set "STAMP_ATTRIBUTES="
for /f "eol=? delims=" %%F in ("%REPORT_PATH%") do (
    set "STAMP_ATTRIBUTES=%%~aF"
    set "STAMP=%%~tF %%~zF"
    set "STAMP_TIME=%%~tF"
)
if defined STAMP_ATTRIBUTES exit /b 0
set "STAMP="
set "STAMP_TIME="
exit /b 0

rem 今の日時 (分まで) を、ファイルの日時と同じ形で NOW に入れる。この集計だけの
rem フォルダー (:private_folder) に作ったファイルの日時を読んで、フォルダーごと
rem 消す。作れなければ NOW は空。
:now
set "NOW="
call :private_folder
if not defined PRIVATE_FOLDER exit /b 0
type nul >"%PRIVATE_FOLDER%\now"
for %%G in ("%PRIVATE_FOLDER%\now") do set "NOW=%%~tG"
rmdir /s /q "%PRIVATE_FOLDER%"
exit /b 0

rem この集計だけのフォルダーを TEMP (利用者ごとのフォルダー) に新しく作り、
rem その名前を PRIVATE_FOLDER に入れる。mkdir は、同じ名前のもの (ファイルや
rem リンクも) があれば失敗するので、前からあるものを使うことはない。%RANDOM% は
rem 同じ秒に起動した cmd どうしで同じ値になるので、失敗したら別の名前で作り
rem 直す (10 回まで)。作れなければ PRIVATE_FOLDER は空。mkdir は、うまくいった
rem ときに ERRORLEVEL を 0 にしないことがあるので、先に (call ) で 0 にしておく。
:private_folder
set "PRIVATE_FOLDER="
for /l %%N in (1,1,10) do if not defined PRIVATE_FOLDER call :try_private_folder
exit /b 0
:try_private_folder
set "TRIED_FOLDER=%TEMP%\run.bat-%RANDOM%-%RANDOM%"
(call )
mkdir "%TRIED_FOLDER%" 2>nul
if not errorlevel 1 set "PRIVATE_FOLDER=%TRIED_FOLDER%"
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
call :tell_usage
exit /b 0

:mode_like_names
echo モードには 0 か 1 を指定してください。集計はしていません。
call :tell_usage
set "STATUS=2"
goto finish

:tell_usage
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

rem 0 から 3、Ctrl+C、9009 のどれでもない終了コードは、main.exe が途中で異常
rem 終了したもの (アクセス違反の 0xC0000005 なら -1073741819)。main.exe は、
rem 集計を終えてから出力を置き換えるので、前のファイルがそのまま残っている。
rem 終了コードは、そのまま返す。
:program_stopped
echo main.exe が途中で異常終了しました (終了コード %STATUS%)。
echo ゼロ一覧とレポートは、集計の前のままです。
set "STOP=1"
exit /b 0

rem 警告が出たときの案内。いくつドロップされても、最後に一度だけ出す。
:tell_warned
echo ただし、上に「警告」で始まる行が出ています。
echo 集計の結果が、意図したものと違っているおそれがあります。
echo 警告には、入力ファイルのどこをどう直せばよいかが書かれています。
echo 警告に行番号が出ているときは、メモ帳で入力ファイルを開き、
echo Ctrl+G で行番号を入れると、その行に移動できます。
echo 入力ファイルを直してから、もう一度実行してください。
exit /b 0

:finish
if defined BACK popd
if defined WARNED call :tell_warned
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
