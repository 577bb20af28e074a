# Asks a Qt Test program for its test functions and writes the CTest lines that run each of them
# in a process of its own:
#   cmake -D PROGRAM=... -D TEST_PREFIX=... -D ENVIRONMENT=NAME=VALUE -D OUTPUT=... -P list_window_tests.cmake
# A program that fails to answer, or names no function, fails the build rather than leaving its
# tests out.
#
# The listing is no test run: the program ends before Qt has matched any font, so fontconfig still
# holds what it allocated at start-up, which Qt frees with its font database. Under the
# sanitizers the leak check is left to the test runs.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ${ENVIRONMENT} ASAN_OPTIONS=detect_leaks=0 ${PROGRAM} -functions
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "${PROGRAM} -functions failed (${result}):\n${listing}${errors}")
endif()

# One function a line, as "name()".
string(REPLACE "\n" ";" lines "${listing}")
set(tests "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)\\(\\)$")
    set(function ${CMAKE_MATCH_1})
    string(APPEND tests
      "add_test([==[${TEST_PREFIX}.${function}]==] [==[${PROGRAM}]==] [==[${function}]==])\n"
      "set_tests_properties([==[${TEST_PREFIX}.${function}]==] PROPERTIES\n"
      "  ENVIRONMENT [==[${ENVIRONMENT}]==] LABELS window TIMEOUT 60)\n")
  endif()
endforeach()
if(tests STREQUAL "")
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "${PROGRAM} -functions named no test function:\n${listing}${errors}")
endif()
file(WRITE ${OUTPUT} "${tests}")
