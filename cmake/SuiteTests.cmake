# corvellan_add_suite_tests(target [PROPERTIES name value ...]): one ctest test
# for each GoogleTest suite of a test program, running that suite's tests in
# one process (--gtest_filter=Suite.*).
#
# A test process under the sanitizers costs about half a CPU-second before its
# first test and at its exit (the runtime's shadow memory, the program's
# libraries, the leak check): with one process per test that was most of the
# sanitizer stage. A suite's tests share their fixture, so sharing a process
# suits them; each still gets its own fixture object, and the leak check
# still runs at every process's exit.
#
# The suites are listed when ctest reads the tests, from the built program
# (as gtest_discover_tests does in PRE_TEST mode), and listed again only when
# the program, this test's settings or the listing script changed since.
set(CORVELLAN_SUITE_LIST_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/SuiteTestsList.cmake)

function(corvellan_add_suite_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PROPERTIES")
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_tests.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  # Each property and value goes through as one bracket-quoted argument.
  set(properties "")
  foreach(item IN LISTS arg_PROPERTIES)
    string(APPEND properties " [==[${item}]==]")
  endforeach()
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(program [==[$<TARGET_FILE:${target}>]==])
set(list_file [==[${list_file}]==])
if(EXISTS \"\${program}\")
  if(NOT EXISTS \"\${list_file}\" OR NOT \"\${list_file}\" IS_NEWER_THAN \"\${program}\"
     OR NOT \"\${list_file}\" IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\"
     OR NOT \"\${list_file}\" IS_NEWER_THAN [==[${CORVELLAN_SUITE_LIST_SCRIPT}]==])
    set(working_directory [==[${CMAKE_CURRENT_BINARY_DIR}]==])
    set(properties ${properties})
    include([==[${CORVELLAN_SUITE_LIST_SCRIPT}]==])
  endif()
  include(\"\${list_file}\")
else()
  add_test([==[${target}_NOT_BUILT]==] [==[${target}_NOT_BUILT]==])
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
