# Included by ctest with program, list_file, working_directory and properties
# set (SuiteTests.cmake): lists the program's suites and writes one add_test
# for each into list_file. A suite whose tests all skipped shows as skipped:
# the shared test main then exits with the code asked for here.
# Listing runs no test: the leak check at its exit would only cost time.
set(asan_options "$ENV{ASAN_OPTIONS}")
set(ENV{ASAN_OPTIONS} "${asan_options}:detect_leaks=0")
execute_process(COMMAND "${program}" --gtest_list_tests
                WORKING_DIRECTORY "${working_directory}"
                TIMEOUT 300
                RESULT_VARIABLE result
                OUTPUT_VARIABLE output
                ERROR_VARIABLE errors)
if(asan_options STREQUAL "")
  unset(ENV{ASAN_OPTIONS})
else()
  set(ENV{ASAN_OPTIONS} "${asan_options}")
endif()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${program} failed (${result}):\n${output}${errors}")
endif()

string(REPLACE ";" "\\;" output "${output}")
string(REPLACE "\n" ";" lines "${output}")
set(script "")
set(count 0)
foreach(line IN LISTS lines)
  # A suite's line starts at the left margin and ends its name with a dot;
  # its tests follow, indented. Typed and parameterised suites add a comment.
  if(line MATCHES "^([^ #]+)\\.( |$)")
    set(suite "${CMAKE_MATCH_1}")
    if(suite MATCHES "^DISABLED_")
      continue()
    endif()
    string(APPEND script
      "add_test([==[${suite}]==] [==[${program}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${working_directory}]==]"
      " ENVIRONMENT CORVELLAN_SKIPPED_RUN_EXIT_CODE=77 SKIP_RETURN_CODE 77")
    foreach(item IN LISTS properties)
      string(APPEND script " [==[${item}]==]")
    endforeach()
    string(APPEND script ")\n")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${program} lists no test suite")
endif()
# Written aside and renamed, so that an interrupted listing is never taken
# for a whole one.
file(WRITE "${list_file}.new" "${script}")
file(RENAME "${list_file}.new" "${list_file}")
