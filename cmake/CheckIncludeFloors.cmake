# cmake -DFLOORS=<table> -DSOURCE=<tree> -P CheckIncludeFloors.cmake: fails
# when a file of a library's folder includes a header of a library its own
# library does not depend on, or a header that no library holds (a test hook,
# a benchmark's or a test's file, or a path not named from the root). The
# table is the one corvellan_write_floors wrote at configure time.
cmake_minimum_required(VERSION 3.25)
if(NOT EXISTS "${FLOORS}" OR NOT IS_DIRECTORY "${SOURCE}")
  message(FATAL_ERROR "Give the floors table (FLOORS=${FLOORS}) and the source tree (SOURCE=${SOURCE})")
endif()
include("${FLOORS}")

foreach(library IN LISTS floor_libraries)
  set("owner_of_${floor_${library}_folder}" ${library})
endforeach()

set(faults "")
set(scanned 0)
foreach(library IN LISTS floor_libraries)
  set(folder "${floor_${library}_folder}")
  # The folder's own files only: a subfolder is a library of its own.
  file(GLOB files LIST_DIRECTORIES false "${SOURCE}/${folder}/*.cpp" "${SOURCE}/${folder}/*.c"
       "${SOURCE}/${folder}/*.h")
  foreach(file IN LISTS files)
    math(EXPR scanned "${scanned} + 1")
    file(RELATIVE_PATH relative "${SOURCE}" "${file}")
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
      get_filename_component(header_folder "${header}" DIRECTORY)
      if(NOT DEFINED "owner_of_${header_folder}")
        list(APPEND faults "${relative} includes ${header}, which no library holds")
        continue()
      endif()
      if(NOT header_folder IN_LIST floor_${library}_reaches)
        list(APPEND faults
             "${relative} includes ${header}: ${library} does not depend on ${owner_of_${header_folder}}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(scanned EQUAL 0)
  message(FATAL_ERROR "No file found to check under ${SOURCE}")
endif()
if(faults)
  list(LENGTH faults count)
  list(JOIN faults "\n  " listing)
  message(FATAL_ERROR "${count} include(s) reach off their library's floors:\n  ${listing}")
endif()
message(STATUS "${scanned} files include only headers of their library's floors")
