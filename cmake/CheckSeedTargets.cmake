# cmake -DSOURCE=<root> -DSEEDS=<folder> -P CheckSeedTargets.cmake
# A seed lands in <corpus>/<target>/, and scripts/fuzz.sh gives fuzz_<name>
# the folder of its own name only: seeds written under a name that no
# fuzz/<name>.cpp has are never read, and a target whose folder is missing or
# empty starts from nothing; nothing else would say either. The check takes
# the seeds the build made (the folder SEEDS, target fuzz_seeds) and the
# hand-written fuzz/seeds, and fails naming every folder of them that names
# no fuzz target, and every fuzz target that neither gives a seed.
cmake_minimum_required(VERSION 3.25)

file(GLOB target_sources "${SOURCE}/fuzz/*.cpp")
set(targets "")
foreach(source IN LISTS target_sources)
  get_filename_component(stem "${source}" NAME_WE)
  list(APPEND targets "${stem}")
endforeach()
if(NOT targets)
  message(FATAL_ERROR "No fuzz target under ${SOURCE}/fuzz")
endif()
if(NOT IS_DIRECTORY "${SEEDS}")
  message(FATAL_ERROR "No seeds at ${SEEDS}: the build's target fuzz_seeds makes them")
endif()

set(faults "")
set(seeded "")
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
    file(GLOB_RECURSE seeds "${entry}/*")
    if(seeds)
      list(APPEND seeded "${name}")
    endif()
  endforeach()
endforeach()
foreach(name IN LISTS targets)
  if(NOT name IN_LIST seeded)
    string(APPEND faults "  fuzz/${name}.cpp: no seed (none written under ${name}/, none in fuzz/seeds/${name}/)\n")
  endif()
endforeach()
if(faults)
  message(FATAL_ERROR "Seeds and fuzz targets that do not match (fuzz targets: ${targets}):\n${faults}")
endif()
