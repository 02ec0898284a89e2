# The Windows build's tests, run under Wine on the Linux host: the unit tests,
# the end-to-end tests against main.exe, the zip for users, the example batch
# files from it under Wine's cmd, and the check that main.exe needs no MinGW
# DLL.
#
# Wine runs in a prefix of this build's own, with a home folder of its own
# (nothing in the user's home is read or written) and a Japanese locale, so
# that it has code page 932 as the program's users do. The prefix is made
# ready once per test run by the wine_prefix fixture. Each test program is one
# CTest test, so that Wine starts once per program rather than once per case.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  message(FATAL_ERROR "The Windows tests run under Wine: install the wine and wine64 packages "
                      "(or configure with -DTALLY_BUILD_TESTS=OFF).")
endif()

set(wine_home ${CMAKE_BINARY_DIR}/wine)
set(wine_environment
  HOME=${wine_home}/home
  WINEPREFIX=${wine_home}/prefix
  WINEDEBUG=-all
  WINEDLLOVERRIDES=mscoree,mshtml=
  LOCPATH=${wine_home}/locale
  LANG=ja_JP.UTF-8
  LC_ALL=ja_JP.UTF-8
)

add_test(NAME wine_prefix COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/windows/wine_prefix.sh ${wine_home})
set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine ENVIRONMENT "${wine_environment}")

# CTest puts the emulator, Wine, in front of each test program.
foreach(program unit_tests end_to_end_tests)
  add_test(NAME ${program} COMMAND ${program})
endforeach()

# The zip for users, made as the package step makes it and unpacked: the
# example batch files run from there.
set(users_zip ${CMAKE_CURRENT_BINARY_DIR}/users_zip)
add_test(NAME users_zip
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows/unpacked_zip.sh ${CMAKE_CPACK_COMMAND}
          ${PROJECT_BINARY_DIR}/CPackConfig.cmake ${PROJECT_VERSION} ${users_zip})
set_tests_properties(users_zip PROPERTIES FIXTURES_SETUP users_zip)

# A stand-in for main.exe that ends as Ctrl+C ends it, for the batch files'
# answer to that status.
add_executable(interrupted_program windows/interrupted_program_win32.cpp)
# A stand-in that crashes, or ends with a given status having written nothing.
add_executable(stand_in_program windows/stand_in_program_win32.cpp)

add_test(NAME batch_examples
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows/batch_examples_test.sh ${CMAKE_CROSSCOMPILING_EMULATOR}
          ${users_zip}/unpacked/main-${PROJECT_VERSION}-windows-x86_64 ${CMAKE_CURRENT_BINARY_DIR}/batch_examples
          $<TARGET_FILE:interrupted_program> $<TARGET_FILE:stand_in_program>)

# main.exe on a console of Wine's own, on a pseudo-terminal.
add_test(NAME windows_console
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows/console_test.sh ${CMAKE_CROSSCOMPILING_EMULATOR}
          $<TARGET_FILE:main> ${CMAKE_CURRENT_BINARY_DIR}/windows_console)

set_tests_properties(batch_examples PROPERTIES FIXTURES_REQUIRED "wine;users_zip")
set_tests_properties(unit_tests end_to_end_tests windows_console PROPERTIES FIXTURES_REQUIRED wine)
set_tests_properties(unit_tests end_to_end_tests batch_examples windows_console PROPERTIES
  ENVIRONMENT "${wine_environment}"
  # The prompt test hangs on a program that waits before it shows its prompt.
  TIMEOUT 900
)

add_test(NAME main_exe_needs_no_mingw_dll
  COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DPROGRAM=$<TARGET_FILE:main>
          -P ${CMAKE_CURRENT_SOURCE_DIR}/windows/no_mingw_dlls.cmake)
