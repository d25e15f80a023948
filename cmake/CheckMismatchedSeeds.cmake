# cmake -P CheckMismatchedSeeds.cmake: runs the seed check on a small tree of
# fuzz targets, one case after another: it must pass while every seed folder
# names a target and every target has a seed, written or hand-written, and
# fail, naming the folder or the target, when seeds were written for
# "mapfile", when a hand-written seed folder is misnamed, and when a target
# has no seed (no folder, or an empty one). It works in a temporary folder of
# its own, removed again whatever the outcome.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/ProbeFolder.cmake)
corvellan_probe_folder(WORK mismatched-seeds)
file(MAKE_DIRECTORY "${WORK}/fuzz/seeds" "${WORK}/seeds/map_file")
file(WRITE "${WORK}/fuzz/map_file.cpp" "\n")
file(WRITE "${WORK}/seeds/map_file/six.gmf" "\n")

# check(case expected): runs the check on the tree as it stands; `expected`
# is "passes" or the text the failure must hold.
set(faults "")
macro(check case expected)
  execute_process(COMMAND ${CMAKE_COMMAND} "-DSOURCE=${WORK}" "-DSEEDS=${WORK}/seeds"
                          -P "${CMAKE_CURRENT_LIST_DIR}/CheckSeedTargets.cmake"
                  RESULT_VARIABLE result
                  OUTPUT_VARIABLE output
                  ERROR_VARIABLE errors)
  if("${expected}" STREQUAL "passes")
    if(NOT result EQUAL 0)
      string(APPEND faults "${case}: failed the check\n${output}${errors}\n")
    endif()
  elseif(result EQUAL 0 OR NOT "${output}${errors}" MATCHES "${expected}")
    string(APPEND faults "${case}: passed the check, or failed it for another reason\n${output}${errors}\n")
  endif()
endmacro()

check("Seeds that name their target" passes)
file(MAKE_DIRECTORY "${WORK}/seeds/mapfile")
check("Seeds written for a misspelt target" "the seeds written: mapfile/ names no fuzz target")
file(REMOVE_RECURSE "${WORK}/seeds/mapfile")
file(MAKE_DIRECTORY "${WORK}/fuzz/seeds/map_files")
check("A misnamed hand-written seed folder" "fuzz/seeds: map_files/ names no fuzz target")
file(REMOVE_RECURSE "${WORK}/fuzz/seeds/map_files")
file(WRITE "${WORK}/fuzz/pack_file.cpp" "\n")
check("A target without a seed folder" "fuzz/pack_file.cpp: no seed")
file(MAKE_DIRECTORY "${WORK}/seeds/pack_file")
check("A target whose seed folder is empty" "fuzz/pack_file.cpp: no seed")
file(WRITE "${WORK}/fuzz/seeds/pack_file/one.pak" "\n")
check("A target with hand-written seeds only" passes)
file(REMOVE_RECURSE "${WORK}")
if(faults)
  message(FATAL_ERROR "${faults}")
endif()
