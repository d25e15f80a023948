# cmake -DPROBE=<program> -P CheckSuiteOutcomes.cmake: lists
# the probe's suites as every test program's are listed (SuiteTestsList.cmake),
# runs them under ctest with the probe's failing tests on, and fails unless
# ctest reports each suite as it ended: a suite whose tests all failed, or
# that skipped some and failed the rest, must fail, and only a suite whose
# tests all skipped may show as skipped. It works in a temporary folder of
# its own, removed again whatever the outcome.
include(${CMAKE_CURRENT_LIST_DIR}/ProbeFolder.cmake)
corvellan_probe_folder(WORK suite-outcomes)
set(program "${PROBE}")
set(list_file "${WORK}/suites.cmake")
set(working_directory "${WORK}")
set(properties "")
include(${CMAKE_CURRENT_LIST_DIR}/SuiteTestsList.cmake)
file(WRITE "${WORK}/CTestTestfile.cmake" "include([==[${list_file}]==])\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env CORVELLAN_PROBE_FAILS=1 ${CMAKE_CTEST_COMMAND} --output-on-failure
                WORKING_DIRECTORY "${WORK}"
                OUTPUT_VARIABLE output
                ERROR_VARIABLE errors)
set(expected
  "ProbePasses [.]+ +Passed"
  "ProbeSkips [.]+[*]+Skipped"
  "ProbeFails [.]+[*]+Failed"
  "ProbeSkipsAndFails [.]+[*]+Failed")
file(REMOVE_RECURSE "${WORK}")
foreach(pattern IN LISTS expected)
  if(NOT output MATCHES "${pattern}")
    message(FATAL_ERROR "ctest did not report \"${pattern}\":\n${output}${errors}")
  endif()
endforeach()
