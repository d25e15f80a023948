# cmake -P CheckMisnamedSeeds.cmake: runs the seed check on a small tree of
# one fuzz target, map_file, twice: it must fail, naming the folder, when
# seeds were written for "mapfile" and when a hand-written seed folder is
# misnamed, and pass when every folder names the target. It works in a
# temporary folder of its own, removed again whatever the outcome.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/ProbeFolder.cmake)
corvellan_probe_folder(WORK misnamed-seeds)
file(MAKE_DIRECTORY "${WORK}/fuzz/seeds" "${WORK}/seeds/map_file")
file(WRITE "${WORK}/fuzz/map_file.cpp" "\n")
file(WRITE "${WORK}/seeds/map_file/six.gmf" "\n")

# `outcome` is the check's exit code, `said` what it printed.
function(check outcome said)
  execute_process(COMMAND ${CMAKE_COMMAND} "-DSOURCE=${WORK}" "-DSEEDS=${WORK}/seeds"
                          -P "${CMAKE_CURRENT_LIST_DIR}/CheckSeedTargets.cmake"
                  RESULT_VARIABLE result
                  OUTPUT_VARIABLE output
                  ERROR_VARIABLE errors)
  set(${outcome} ${result} PARENT_SCOPE)
  set(${said} "${output}${errors}" PARENT_SCOPE)
endfunction()

check(matching matching_said)
file(MAKE_DIRECTORY "${WORK}/seeds/mapfile")
check(written written_said)
file(REMOVE_RECURSE "${WORK}/seeds/mapfile")
file(MAKE_DIRECTORY "${WORK}/fuzz/seeds/map_files")
check(hand hand_said)
file(REMOVE_RECURSE "${WORK}")
if(NOT matching EQUAL 0)
  message(FATAL_ERROR "Seeds that name their target failed the check:\n${matching_said}")
endif()
if(written EQUAL 0 OR NOT written_said MATCHES "the seeds written: mapfile/ names no fuzz target")
  message(FATAL_ERROR "Seeds written for a misspelt target passed the check, or failed it for another reason:\n"
                      "${written_said}")
endif()
if(hand EQUAL 0 OR NOT hand_said MATCHES "fuzz/seeds: map_files/ names no fuzz target")
  message(FATAL_ERROR "A misnamed hand-written seed folder passed the check, or failed it for another reason:\n"
                      "${hand_said}")
endif()
