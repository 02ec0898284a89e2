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
rem menu.bat: main.exe の一文字メニューを使う例。
rem main.exe に同じ文字で始まる引数を四つ渡すと、">" を出して一文字読み、
rem それを終了コードにして終わる: 0 から 3 はその数 (全角でも)、Enter、
rem スペース、Esc、日本語の文字は 0、ほかは 99。Ctrl+C で止めたときは、
rem 止められたプログラムの終了コード -1073741510 (0xC000013A) になる。
rem 1 から 3 でなければ、メニューを終える。
rem どこから起動しても、このバッチファイルのフォルダーで集計する。
rem 集計で、同じ番号の記録が離れているという警告が出たときは、--by-person
rem (番号ごとに合計する) で集計し直すかを、同じ一文字メニューで尋ねる。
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
set "STATUS=0"
set "TALLY_FAILED="
set "BY_PERSON="
set "MAIN=%~dp0main.exe"
if not exist "%MAIN%" set "MAIN=%~dp0..\main.exe"
if not exist "%MAIN%" goto no_program
pushd "%~dp0"
set "BACK=1"

rem 名前は for の変数で見せる: & や ^ のある名前も、そのまま表示される。
:menu
echo.
for /f "eol=? delims=" %%I in ("%INPUT%") do echo ===== 寄付の集計 (入力ファイル: %%I) =====
for /f "eol=? delims=" %%Z in ("%ZERO_LIST%") do for /f "eol=? delims=" %%R in ("%REPORT%") do (
    echo 1: 集計して、ゼロ一覧を %%Z に、レポートを %%R に保存します
)
echo 2: レポートを表示します
echo 3: ゼロ一覧 (合計が 0 の人の番号) を表示します
echo 0: 終了します (Enter だけでも終了します)
echo 半角の数字を入力して Enter を押してください。
echo 0 から 3 以外 (日本語の文字なども) を入力したときも終了します。
"%MAIN%" m m m m
rem 終了コードは値そのもので比べる。「if errorlevel N」は N 以上で成り立つので、
rem main.exe が動かなかったときの 9009 などを 99 と取り違え、動かなかったことを
rem 伝えずに終わってしまう。
set "STATUS=%ERRORLEVEL%"
if "%STATUS%"=="0" goto finish
if "%STATUS%"=="1" goto tally
if "%STATUS%"=="2" goto show_report
if "%STATUS%"=="3" goto show_zero_list
if "%STATUS%"=="99" goto other_key
if "%STATUS%"=="-1073741510" goto interrupted
if "%STATUS%"=="9009" goto program_failed
goto program_stopped

:other_key
echo 0 から 3 以外が入力されたので、終わります。
set "STATUS=0"
goto leave

rem 集計には --strict を付ける。終了コードごとに、何が起きたかを伝える。
rem 集計できなかったとき (1 と 2) は、main.exe が前のゼロ一覧とレポートを
rem そのまま残すので、そのあと 2 や 3 で見せるときは、今回の結果ではないと
rem 伝える (TALLY_FAILED)。番号ごとに集計し直すとき (BY_PERSON) は、
rem --by-person も付けて、同じように伝える。
:tally
set "BY_PERSON="
set "TALLY_FAILED=1"
"%MAIN%" --strict -- "%INPUT%" "%ZERO_LIST%" "%REPORT%"
goto tell_tally
:tally_by_person
set "BY_PERSON=1"
set "TALLY_FAILED=1"
"%MAIN%" --strict --by-person -- "%INPUT%" "%ZERO_LIST%" "%REPORT%"
:tell_tally
set "STATUS=%ERRORLEVEL%"
set "LEAD="
if defined BY_PERSON set "LEAD=番号ごとに集計し直しました。"
if "%STATUS%"=="0" goto tallied
if "%STATUS%"=="1" goto tally_failed
if "%STATUS%"=="2" goto wrong_names
if "%STATUS%"=="3" goto tallied_with_warnings
if "%STATUS%"=="-1073741510" goto interrupted
if "%STATUS%"=="9009" goto program_failed
goto tally_stopped

:tallied
set "TALLY_FAILED="
if not defined LEAD set "LEAD=集計できました。"
echo %LEAD%ゼロ一覧とレポートを保存しました。
goto tell_choices

rem 終了コード 3: 集計は終わり、ゼロ一覧とレポートは書けている。記録のあとの
rem 行 (1 行目のこともあり、そのときは何も数えていない)、離れた同じ番号、行の
rem 途中の CR、長すぎる行のどれかで、集計が利用者の思ったものと違うかもしれ
rem ない。どれなのか、何行目をどう直すのかは、main.exe の警告が伝える。
rem 警告が、同じ番号の記録が離れているという警告なら (:split_warned)、
rem 番号ごとに集計し直すかを尋ねる。集計し直したあとは尋ねない。
:tallied_with_warnings
set "TALLY_FAILED="
echo %LEAD%ゼロ一覧とレポートを保存しました。
echo ただし、上に「警告」で始まる行が出ています。
echo 集計の結果が、意図したものと違っているおそれがあります。
echo 警告には、入力ファイルのどこをどう直せばよいかが書かれています。
echo 警告に行番号が出ているときは、メモ帳で入力ファイルを開き、
echo Ctrl+G で行番号を入れると、その行に移動できます。
echo 入力ファイルを直してから、もう一度 1 で集計してください。
if defined BY_PERSON goto tell_choices
call :split_warned
if not defined SPLIT goto tell_choices
echo.
echo 上の警告の番号のように記録が離れていても、番号ごとに足し合わせて 1 人と数える
echo ように集計し直すこともできます (--by-person。ゼロ一覧は番号の小さい順です)。
echo 1: 集計し直して、ゼロ一覧とレポートを同じファイルに保存します
echo 0: このままにします (Enter だけでも同じです)
echo 半角の数字を入力して Enter を押してください。
"%MAIN%" m m m m
set "STATUS=%ERRORLEVEL%"
if "%STATUS%"=="1" goto tally_by_person
if "%STATUS%"=="-1073741510" goto interrupted
set "STATUS=0"
echo 集計し直しませんでした。ゼロ一覧とレポートは、上の結果のままです。
:tell_choices
echo 2 でレポートを、3 でゼロ一覧 (合計が 0 の人の番号) を表示できます。
goto menu

rem 終了コード 1: 入力が開けない・読めない、出力が作れない・書けない (入力や
rem もう一方の出力と同じファイル、ほかの集計が書き込み中も)、数値が範囲外。
rem どれなのかは、main.exe が標準エラー出力の「理由:」の行で伝える。
:tally_failed
echo 集計できませんでした。上の「理由」で始まる行に、原因が書かれています。
echo その原因を取り除いてから、もう一度 1 で集計してください。
goto menu

rem 終了コード 2 は、先頭で書き換えた名前のせいで main.exe の引数が正しくなく
rem なったときだけ起きる。
:wrong_names
echo main.exe に渡した引数が正しくないため、集計しませんでした。
echo menu.bat の先頭で、ファイルの名前を指定している行を確かめてください。
goto menu

:show_report
set "SHOWN=%REPORT%"
call :tell_failed_tally
if not exist "%REPORT%" goto not_tallied
type "%REPORT%"
goto menu

:show_zero_list
set "SHOWN=%ZERO_LIST%"
call :tell_failed_tally
if not exist "%ZERO_LIST%" goto not_tallied
for %%F in ("%ZERO_LIST%") do set "ZERO_LIST_SIZE=%%~zF"
if "%ZERO_LIST_SIZE%"=="0" (
    echo 合計が 0 の人はいません。
    goto menu
)
echo 合計が 0 の人の番号は、次のとおりです。
type "%ZERO_LIST%"
goto menu

rem 最後の集計ができなかったときは、その前の結果を見せると伝える。
:tell_failed_tally
if not defined TALLY_FAILED exit /b 0
if not exist "%SHOWN%" (
    echo 最後の集計はできなかったので、表示できる結果はありません。
) else (
    echo 最後の集計はできなかったので、次に表示するのは、それより前の結果です。
)
exit /b 0

:not_tallied
if defined TALLY_FAILED goto menu
echo まだ集計の結果がありません。先に 1 で集計してください。
goto menu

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
"%MAIN%" --json -- "%INPUT%" "%PRIVATE_FOLDER%\zero.txt" "%PRIVATE_FOLDER%\report.txt" >"%PRIVATE_FOLDER%\outcome.json" 2>nul
"%SystemRoot%\system32\find.exe" """kind"":""split_person""" <"%PRIVATE_FOLDER%\outcome.json" >nul 2>&1
if "%ERRORLEVEL%"=="0" set "SPLIT=1"
rmdir /s /q "%PRIVATE_FOLDER%"
exit /b 0

rem この確認だけのフォルダーを TEMP (利用者ごとのフォルダー) に新しく作り、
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
set "TRIED_FOLDER=%TEMP%\menu.bat-%RANDOM%-%RANDOM%"
(call )
mkdir "%TRIED_FOLDER%" 2>nul
if not errorlevel 1 set "PRIVATE_FOLDER=%TRIED_FOLDER%"
exit /b 0

:finish
echo 終わります。
goto leave

:interrupted
echo 中断しました。
goto leave

rem 0 から 3、99、Ctrl+C、9009 のどれでもない終了コードは、main.exe が途中で
rem 異常終了したもの (アクセス違反の 0xC0000005 なら -1073741819)。
rem main.exe は集計を終えてから出力を置き換えるので、前のファイルがそのまま
rem 残っている。終了コードは、そのまま返す。
:tally_stopped
echo main.exe が途中で異常終了しました (終了コード %STATUS%)。
echo ゼロ一覧とレポートは、集計の前のままです。
goto wait_and_leave

:program_stopped
echo main.exe が途中で異常終了しました (終了コード %STATUS%)。
goto wait_and_leave

:program_failed
echo main.exe を実行できませんでした (終了コード %STATUS%)。
echo zip ファイルをもう一度すべて展開して、展開したフォルダーから実行してください。
set "STATUS=1"
:wait_and_leave
echo 何かキーを押すと終了します。
pause >nul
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

rem ここで終わる。利用者のコード ページに戻す (先頭の説明を参照)。戻したあとの
rem 行は、そのコード ページで読まれるので、ここから下は ASCII の文字だけで書く。
:leave
if defined BACK popd
if defined USER_CODE_PAGE chcp %USER_CODE_PAGE% >nul
exit /b %STATUS%
