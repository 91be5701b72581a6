# cmake -DPROGRAM=<test program> -DROWS=<file> -P testrows.cmake
# Writes to ROWS how many rows the QtTest program PROGRAM runs, as set(rows <n>), and how many the
# test function with the most of them runs, as set(function_rows <n>): the lines of its -datatags
# listing, one for each data row and one for each function without rows. cmake/testlimits reads
# them for the program's time limits. The file is written only when they changed. A program that
# cannot list its rows fails the build, naming it: its limits would not follow them.
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env --unset=ZR35_TEST_TIMEOUT QT_QPA_PLATFORM=offscreen ZR35_DEVICES=
          ASAN_OPTIONS=detect_leaks=0 TSAN_OPTIONS=report_bugs=0:exitcode=0 "${PROGRAM}" -datatags
  RESULT_VARIABLE result
  OUTPUT_VARIABLE listed
  ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} -datatags could not list its rows (${result}):\n${errors}")
endif()
# A line each: "<test class> <function>[ <data tag>]". A data tag may hold what a CMake list would
# split at.
string(REPLACE ";" "," listed "${listed}")
string(REGEX MATCHALL "[^\n]+" lines "${listed}")
set(rows 0)
set(function_rows 0)
set(functions "")
foreach(line IN LISTS lines)
  string(REGEX MATCH "^[^ ]+ [^ ]+" function "${line}")
  if(NOT DEFINED "count_${function}")
    set("count_${function}" 0)
  endif()
  math(EXPR "count_${function}" "${count_${function}} + 1")
  math(EXPR rows "${rows} + 1")
  if(count_${function} GREATER function_rows)
    set(function_rows ${count_${function}})
  endif()
endforeach()
set(content "set(rows ${rows})\nset(function_rows ${function_rows})\n")
set(old "")
if(EXISTS "${ROWS}")
  file(READ "${ROWS}" old)
endif()
if(NOT old STREQUAL content)
  file(WRITE "${ROWS}" "${content}")
endif()
