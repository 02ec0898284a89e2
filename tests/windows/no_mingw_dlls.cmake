# Checks that a Windows program needs only DLLs that every Windows has: the
# MinGW runtime (libstdc++, libgcc, winpthreads) must be linked in.
#
#   cmake -DOBJDUMP=... -DPROGRAM=main.exe -P no_mingw_dlls.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${OBJDUMP}" -p "${PROGRAM}" OUTPUT_VARIABLE headers RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${PROGRAM} failed")
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" lines "${headers}")
if(NOT lines)
  message(FATAL_ERROR "no DLL imports found in ${PROGRAM}: not a Windows program?")
endif()
# advapi32.dll: the security calls, by which a replaced output keeps its
# access rules; part of every Windows.
set(system_dlls kernel32.dll msvcrt.dll advapi32.dll)
set(foreign)
foreach(line IN LISTS lines)
  string(REPLACE "DLL Name: " "" dll "${line}")
  string(STRIP "${dll}" dll)
  message(STATUS "${PROGRAM} imports ${dll}")
  string(TOLOWER "${dll}" lower)
  if(NOT lower IN_LIST system_dlls)
    list(APPEND foreign "${dll}")
  endif()
endforeach()
if(foreign)
  message(FATAL_ERROR "${PROGRAM} needs DLLs that Windows does not have: ${foreign}")
endif()
