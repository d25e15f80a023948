# Every library: what tests, benchmarks and fuzz targets link. The shipped
# program links only the program's libraries, so the content writers and
# their font rasteriser stay out of it; each content tool links only the
# content library it needs.
add_library(corvellan_program_libraries INTERFACE)
add_library(corvellan_all_libraries INTERFACE)
target_link_libraries(corvellan_all_libraries INTERFACE corvellan_program_libraries)
set_property(GLOBAL PROPERTY CORVELLAN_LIBRARIES "")

# The test hooks of every platform family: test, benchmark and fuzz programs
# link this, the shipped program never does. Each hook library is linked
# whole, so that its static initialiser puts the family's hook table in place
# even where the program calls none of its functions.
add_library(corvellan_test_hooks INTERFACE)

function(corvellan_target_options target)
  target_link_libraries(${target} PRIVATE corvellan_warnings)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# corvellan_unity(target): compiles the target's sources in batches of
# sixteen, one translation unit a batch. The headers each source shares with
# its neighbours are then parsed and their inline code generated once a batch
# instead of once a source: the tree's many short files otherwise spend most of
# their build in the same headers. File-local names must therefore be unique
# within a folder (a library's, or a test program's).
function(corvellan_unity target)
  if(CORVELLAN_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  endif()
endfunction()

# corvellan_require_targets(what dep...): stops the configure when a
# dependency names no target. Linked as it is, such a name would only surface
# at link time as a missing -l library, or, for a library that happens to be
# linked anyway, not at all.
function(corvellan_require_targets what)
  foreach(dep IN LISTS ARGN)
    if(NOT TARGET ${dep})
      message(FATAL_ERROR "${what}: the dependency ${dep} names no target (misspelt, or declared below)")
    endif()
  endforeach()
endfunction()

# corvellan_library(name folder [NOT_IN_PROGRAM] [PUBLIC_DEPS ...] [PRIVATE_DEPS ...] [EXCLUDE files...])
# Builds every source of the folder into one static library. A folder without
# a source is an error, and so is a dependency that names no target: a
# misspelt name, or a library declared below this one (the libraries are
# declared floor by floor, lowest first). A library NOT_IN_PROGRAM is left
# out of the shipped program's link.
function(corvellan_library name folder)
  cmake_parse_arguments(ARG "NOT_IN_PROGRAM" "" "PUBLIC_DEPS;PRIVATE_DEPS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  foreach(skip IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/${folder}/${skip})
  endforeach()
  if(NOT sources)
    message(FATAL_ERROR "Library ${name}: ${folder} holds no source file")
  endif()
  corvellan_require_targets("Library ${name}" ${ARG_PUBLIC_DEPS} ${ARG_PRIVATE_DEPS})
  add_library(${name} STATIC ${sources})
  corvellan_target_options(${name})
  corvellan_unity(${name})
  if(CORVELLAN_SANITIZE AND CORVELLAN_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
  if(ARG_PUBLIC_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS})
  endif()
  if(ARG_PRIVATE_DEPS)
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_DEPS})
  endif()
  if(ARG_NOT_IN_PROGRAM)
    target_link_libraries(corvellan_all_libraries INTERFACE ${name})
  else()
    target_link_libraries(corvellan_program_libraries INTERFACE ${name})
  endif()
  set_property(GLOBAL APPEND PROPERTY CORVELLAN_LIBRARIES ${name})
endfunction()

# corvellan_hooks(family [DEPS ...]): platform/<family>/testing as the hook
# library platform_<family>_testing, part of corvellan_test_hooks.
function(corvellan_hooks family)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  set(name platform_${family}_testing)
  corvellan_require_targets("Hook library ${name}" platform_${family} ${ARG_DEPS})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/${family}/testing/*.cpp)
  if(NOT sources)
    message(FATAL_ERROR "Hook library ${name}: platform/${family}/testing holds no source file")
  endif()
  add_library(${name} STATIC ${sources})
  corvellan_target_options(${name})
  target_link_libraries(${name} PUBLIC platform_${family} ${ARG_DEPS})
  target_link_libraries(corvellan_test_hooks INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>")
endfunction()
