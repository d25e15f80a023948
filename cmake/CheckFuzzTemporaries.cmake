# cmake -DPROGRAM=<fuzz target> -DINPUT=<input> -P CheckFuzzTemporaries.cmake
# A fuzz target keeps its temporaries in a folder of its process
# (tests/support/fuzz/FuzzProcessFolder.h), which must be gone once the
# process has ended: after a normal run, and after one that libFuzzer ends
# at once with a finding, past every destructor (here its allocation limit
# of 1 MiB, which the input passes). The check runs the target on the input
# both ways with TMPDIR a probe folder of its own, and fails when the folder
# holds a temporary afterwards. The target's watcher holds the target's output
# until it has removed the folder, so each run returns only after it.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/ProbeFolder.cmake)
corvellan_probe_folder(WORK fuzz-temporaries)

set(faults "")
foreach(run IN ITEMS normal limited)
  set(options -runs=1 -artifact_prefix=${WORK}/)
  if(run STREQUAL "limited")
    list(APPEND options -malloc_limit_mb=1 -rss_limit_mb=2048)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TMPDIR=${WORK} ${PROGRAM} ${options} ${INPUT}
                  RESULT_VARIABLE result
                  OUTPUT_VARIABLE output
                  ERROR_VARIABLE errors)
  if(run STREQUAL "normal" AND NOT result EQUAL 0)
    string(APPEND faults "The normal run failed (${result}):\n${output}${errors}\n")
  elseif(run STREQUAL "limited" AND (result EQUAL 0 OR NOT "${errors}" MATCHES "out-of-memory \\(malloc"))
    string(APPEND faults "The run under the allocation limit did not end on it, so it shows nothing (${result}):\n"
                         "${output}${errors}\n")
  endif()
  file(GLOB left LIST_DIRECTORIES true "${WORK}/corvellan-*")
  if(left)
    string(APPEND faults "The ${run} run left its temporaries behind: ${left}\n")
    file(REMOVE_RECURSE ${left})
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
if(faults)
  message(FATAL_ERROR "${faults}")
endif()
