# cmake -DPROGRAM=<file> -DLIBRARY=<static library> -P CheckNoLibraryCode.cmake:
# fails when the program holds any function the library defines, that is when
# some of the program's code reached into the library.
cmake_minimum_required(VERSION 3.25)
function(global_functions file out)
  execute_process(COMMAND nm --defined-only -P ${file} OUTPUT_VARIABLE listing RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "nm could not read ${file}")
  endif()
  # "<symbol> T <value> <size>": the global code the file defines.
  string(REGEX MATCHALL "[^ \n]+ T [^\n]*" lines "${listing}")
  list(TRANSFORM lines REPLACE " T .*" "")
  set(${out} ${lines} PARENT_SCOPE)
endfunction()

global_functions(${LIBRARY} library_functions)
list(LENGTH library_functions library_count)
if(library_count EQUAL 0)
  message(FATAL_ERROR "${LIBRARY} defines no function")
endif()
global_functions(${PROGRAM} program_functions)
set(found "")
foreach(symbol IN LISTS library_functions)
  if(symbol IN_LIST program_functions)
    list(APPEND found ${symbol})
  endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/FailOnSymbols.cmake)
corvellan_fail_on_symbols(${PROGRAM} "functions of ${LIBRARY}" ${found})
