# cmake -P CheckMisspeltDependency.cmake: configures a small project whose one
# library names a dependency that is no target, and fails unless that
# configure stops and names the dependency. It works in a temporary folder of
# its own, removed again whatever the outcome.
include(${CMAKE_CURRENT_LIST_DIR}/ProbeFolder.cmake)
corvellan_probe_folder(WORK misspelt-dependency)
file(MAKE_DIRECTORY "${WORK}/lib")
file(WRITE "${WORK}/lib/Unit.cpp" "int Unit() { return 0; }\n")
# No language: the configure stops before any compiler would be needed.
file(WRITE "${WORK}/CMakeLists.txt" "cmake_minimum_required(VERSION 3.25)
project(MisspeltDependency LANGUAGES NONE)
include([==[${CMAKE_CURRENT_LIST_DIR}/Modules.cmake]==])
add_library(real_library INTERFACE)
corvellan_library(probe lib PUBLIC_DEPS real_library real_libary)
")
execute_process(COMMAND ${CMAKE_COMMAND} -S "${WORK}" -B "${WORK}/build"
                RESULT_VARIABLE result
                OUTPUT_VARIABLE output
                ERROR_VARIABLE errors)
file(REMOVE_RECURSE "${WORK}")
if(result EQUAL 0)
  message(FATAL_ERROR "A dependency that names no target did not stop the configure:\n${output}${errors}")
endif()
if(NOT errors MATCHES "the dependency real_libary names no target")
  message(FATAL_ERROR "The configure stopped, but not for the misspelt dependency:\n${output}${errors}")
endif()
