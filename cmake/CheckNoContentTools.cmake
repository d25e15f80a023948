# cmake -DPROGRAM=<file> -P CheckNoContentTools.cmake: fails when the program
# holds any of the content writers or needs the font engine that only the
# content tools use.
execute_process(COMMAND nm -C ${PROGRAM} OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "nm could not read ${PROGRAM}")
endif()
# One pattern a name: with the two as alternatives, cmake's matcher takes
# tens of seconds over a sanitizer build's symbol table.
string(REGEX MATCHALL "[^\n]*corvellan::content::[^\n]*" content "${symbols}")
string(REGEX MATCHALL "[^\n]*FT_Init_FreeType[^\n]*" font_engine "${symbols}")
set(found ${content} ${font_engine})
include(${CMAKE_CURRENT_LIST_DIR}/FailOnSymbols.cmake)
corvellan_fail_on_symbols(${PROGRAM} "content symbols" ${found})
execute_process(COMMAND ldd ${PROGRAM} OUTPUT_VARIABLE libraries RESULT_VARIABLE result)
if(result EQUAL 0 AND libraries MATCHES "libfreetype")
  message(FATAL_ERROR "${PROGRAM} needs libfreetype")
endif()
message(STATUS "${PROGRAM}: no content writer, no font engine")
