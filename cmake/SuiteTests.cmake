# Writes one ctest test per test suite of a GoogleTest program: each suite
# runs in a process of its own, its tests one after another. Starting the
# test program costs about a tenth of a second, which over one process per
# test was minutes of a CI run on two cores; suites still never share a
# process, and the whole program also runs as one process (scripts/test).
#
# Run as a script after the program is linked:
#   cmake -DTEST_EXE=... -DOUT=... -DTEST_TMPDIR=... -P SuiteTests.cmake
execute_process(COMMAND "${TEST_EXE}" --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TEST_EXE} --gtest_list_tests failed (${status})")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
set(order "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND order "${suite}")
    set(count_${suite} 0)
  elseif(line MATCHES "^  ([^ #][^ ]*)" AND NOT suite STREQUAL "")
    if(NOT CMAKE_MATCH_1 MATCHES "^DISABLED_")
      math(EXPR count_${suite} "${count_${suite}} + 1")
    endif()
  endif()
endforeach()
set(text "# Written by SuiteTests.cmake from ${TEST_EXE} --gtest_list_tests.\n")
foreach(suite IN LISTS order)
  set(n ${count_${suite}})
  if(suite MATCHES "^DISABLED_" OR n EQUAL 0)
    continue()
  endif()
  # A suite's time limit grows with its tests: a game test may take a
  # minute on a loaded two-core machine.
  math(EXPR limit "300 + 90 * ${n}")
  if(limit GREATER 1800)
    set(limit 1800)
  endif()
  string(APPEND text
    "add_test([=[${suite}]=] [=[${TEST_EXE}]=] [=[--gtest_filter=${suite}.*]=])\n"
    "set_tests_properties([=[${suite}]=] PROPERTIES TIMEOUT ${limit} COST ${n}"
    " ENVIRONMENT [=[TEST_TMPDIR=${TEST_TMPDIR}]=])\n")
endforeach()
file(WRITE "${OUT}.new" "${text}")
file(RENAME "${OUT}.new" "${OUT}")
