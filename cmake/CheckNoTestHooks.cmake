# cmake -DPROGRAM=<file> -P CheckNoTestHooks.cmake: fails when the program
# holds any symbol of a platform family's test hooks.
execute_process(COMMAND nm -C ${PROGRAM} OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "nm could not read ${PROGRAM}")
endif()
string(REGEX MATCHALL "[^\n]*::testing::[^\n]*" hooks "${symbols}")
include(${CMAKE_CURRENT_LIST_DIR}/FailOnSymbols.cmake)
corvellan_fail_on_symbols(${PROGRAM} "test hook symbols" ${hooks})
