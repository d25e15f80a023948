# cmake -P CheckForeignInclude.cmake: configures a small project of two
# libraries, the second of which includes a header of the first, and runs the
# include check on it twice: it must fail, naming the file and the header,
# while the second library does not depend on the first, and pass once it
# does. It works in a temporary folder of its own, removed again whatever the
# outcome.
include(${CMAKE_CURRENT_LIST_DIR}/ProbeFolder.cmake)
corvellan_probe_folder(WORK foreign-include)
file(MAKE_DIRECTORY "${WORK}/low" "${WORK}/side")
file(WRITE "${WORK}/low/Low.h" "int Low();\n")
file(WRITE "${WORK}/low/Low.cpp" "#include \"low/Low.h\"\nint Low() { return 0; }\n")
file(WRITE "${WORK}/side/Side.cpp" "#include \"low/Low.h\"\nint Side() { return Low(); }\n")
file(WRITE "${WORK}/CMakeLists.txt" "cmake_minimum_required(VERSION 3.25)
project(ForeignInclude LANGUAGES CXX)
include([==[${CMAKE_CURRENT_LIST_DIR}/Modules.cmake]==])
corvellan_library(probe_low low)
corvellan_library(probe_side side PUBLIC_DEPS \${SIDE_DEPS})
corvellan_write_floors(\${CMAKE_BINARY_DIR}/floors.cmake)
")

# Configures with the side library's dependencies and runs the check;
# `outcome` is the check's exit code, `said` what it printed.
function(check_with side_deps outcome said)
  set(build "${WORK}/build")
  file(REMOVE_RECURSE "${build}")
  execute_process(COMMAND ${CMAKE_COMMAND} -S "${WORK}" -B "${build}" "-DSIDE_DEPS=${side_deps}"
                  RESULT_VARIABLE configured
                  OUTPUT_VARIABLE output
                  ERROR_VARIABLE errors)
  if(NOT configured EQUAL 0)
    file(REMOVE_RECURSE "${WORK}")
    message(FATAL_ERROR "The probe project did not configure:\n${output}${errors}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} "-DFLOORS=${build}/floors.cmake" "-DSOURCE=${WORK}"
                          -P "${CMAKE_CURRENT_LIST_DIR}/CheckIncludeFloors.cmake"
                  RESULT_VARIABLE result
                  OUTPUT_VARIABLE output
                  ERROR_VARIABLE errors)
  set(${outcome} ${result} PARENT_SCOPE)
  set(${said} "${output}${errors}" PARENT_SCOPE)
endfunction()

check_with("" foreign foreign_said)
check_with("probe_low" declared declared_said)
file(REMOVE_RECURSE "${WORK}")
if(foreign EQUAL 0)
  message(FATAL_ERROR "An include of a library not depended on passed the check:\n${foreign_said}")
endif()
if(NOT foreign_said MATCHES "side/Side.cpp includes low/Low.h: probe_side does not depend on probe_low")
  message(FATAL_ERROR "The check failed, but not for the foreign include:\n${foreign_said}")
endif()
if(NOT declared EQUAL 0)
  message(FATAL_ERROR "The include of a library depended on failed the check:\n${declared_said}")
endif()
