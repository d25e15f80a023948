# cmake -DSOURCE=<root> [-DMAKE_FUZZ_SEEDS=<program>] [-DMKDATA=<program>]
#       [-DSEEDS=<folder>] -P CheckSeedTargets.cmake
# A seed lands in <corpus>/<target>/, and scripts/fuzz.sh gives fuzz_<name>
# the folder of its own name only: seeds written under a name that no
# fuzz/<name>.cpp has are never read, and nothing else would say so. The
# check makes the seeds the programs given write (make_fuzz_seeds <folder>,
# mkdata --seed-corpus <folder>) in a temporary folder of its own, or takes
# the folder SEEDS, and fails naming every folder of it, and of the
# hand-written fuzz/seeds, that names no fuzz target.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/ProbeFolder.cmake)

file(GLOB target_sources "${SOURCE}/fuzz/*.cpp")
set(targets "")
foreach(source IN LISTS target_sources)
  get_filename_component(stem "${source}" NAME_WE)
  list(APPEND targets "${stem}")
endforeach()
if(NOT targets)
  message(FATAL_ERROR "No fuzz target under ${SOURCE}/fuzz")
endif()

set(made "")
if(NOT DEFINED SEEDS)
  corvellan_probe_folder(SEEDS seed-targets)
  set(made "${SEEDS}")
  foreach(maker IN ITEMS MAKE_FUZZ_SEEDS MKDATA)
    if(NOT DEFINED ${maker})
      continue()
    endif()
    set(arguments "${SEEDS}")
    if(maker STREQUAL "MKDATA")
      set(arguments --seed-corpus "${SEEDS}")
    endif()
    execute_process(COMMAND "${${maker}}" ${arguments}
                    RESULT_VARIABLE result
                    OUTPUT_VARIABLE output
                    ERROR_VARIABLE errors)
    if(NOT result EQUAL 0)
      file(REMOVE_RECURSE "${made}")
      message(FATAL_ERROR "${${maker}} did not write its seeds (${result}):\n${output}${errors}")
    endif()
  endforeach()
endif()

set(faults "")
foreach(corpus IN ITEMS "${SEEDS}" "${SOURCE}/fuzz/seeds")
  file(GLOB entries LIST_DIRECTORIES true "${corpus}/*")
  foreach(entry IN LISTS entries)
    if(NOT IS_DIRECTORY "${entry}")
      continue()
    endif()
    get_filename_component(name "${entry}" NAME)
    if(NOT name IN_LIST targets)
      if(corpus STREQUAL "${SEEDS}")
        set(where "the seeds written")
      else()
        set(where "fuzz/seeds")
      endif()
      string(APPEND faults "  ${where}: ${name}/ names no fuzz target (no fuzz/${name}.cpp)\n")
    endif()
  endforeach()
endforeach()
if(made)
  file(REMOVE_RECURSE "${made}")
endif()
if(faults)
  message(FATAL_ERROR "Seeds under a name no fuzz target reads (fuzz targets: ${targets}):\n${faults}")
endif()
