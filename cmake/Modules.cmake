# Every library: what tests, benchmarks and fuzz targets link. The shipped
# program links only the program's libraries, so the content writers and
# their font rasteriser stay out of it; each content tool links only the
# content library it needs.
add_library(corvellan_program_libraries INTERFACE)
add_library(corvellan_all_libraries INTERFACE)
target_link_libraries(corvellan_all_libraries INTERFACE corvellan_program_libraries)
set_property(GLOBAL PROPERTY CORVELLAN_LIBRARIES "")
# Every library of a code folder, the hook libraries included, in declaration
# order: the floors the include check walks (corvellan_write_floors).
set_property(GLOBAL PROPERTY CORVELLAN_FLOORS "")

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
  corvellan_floor(${name} ${folder} "${ARG_PUBLIC_DEPS}" "${ARG_PRIVATE_DEPS}")
endfunction()

# corvellan_floor(name folder public-deps private-deps): records a library's
# folder and dependencies for the include check.
function(corvellan_floor name folder public private)
  set_property(TARGET ${name} PROPERTY CORVELLAN_FOLDER ${folder})
  set_property(TARGET ${name} PROPERTY CORVELLAN_PUBLIC_DEPS ${public})
  set_property(TARGET ${name} PROPERTY CORVELLAN_PRIVATE_DEPS ${private})
  set_property(GLOBAL APPEND PROPERTY CORVELLAN_FLOORS ${name})
endfunction()

# corvellan_hooks(family [HOOKS family...] [DEPS ...]): platform/<family>/testing
# as the hook library platform_<family>_testing, part of corvellan_test_hooks.
# HOOKS names the families whose hooks these call; they are linked whole, as
# every hook library is, since an archive linked both whole and plainly
# cannot be linked at all.
function(corvellan_hooks family)
  cmake_parse_arguments(ARG "" "" "HOOKS;DEPS" ${ARGN})
  set(name platform_${family}_testing)
  set(hooks "")
  set(hook_links "")
  foreach(other IN LISTS ARG_HOOKS)
    list(APPEND hooks platform_${other}_testing)
    list(APPEND hook_links "$<LINK_LIBRARY:WHOLE_ARCHIVE,platform_${other}_testing>")
  endforeach()
  corvellan_require_targets("Hook library ${name}" platform_${family} ${hooks} ${ARG_DEPS})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/${family}/testing/*.cpp)
  if(NOT sources)
    message(FATAL_ERROR "Hook library ${name}: platform/${family}/testing holds no source file")
  endif()
  add_library(${name} STATIC ${sources})
  corvellan_target_options(${name})
  target_link_libraries(${name} PUBLIC platform_${family} ${hook_links} ${ARG_DEPS})
  target_link_libraries(corvellan_test_hooks INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>")
  corvellan_floor(${name} platform/${family}/testing "platform_${family};${hooks};${ARG_DEPS}" "")
endfunction()

# corvellan_write_floors(file): the table the include check reads
# (CheckIncludeFloors.cmake), written once every library is declared: each
# library's folder and the folders whose headers it may include, which are
# its own and those of the libraries it depends on, directly or through their
# public dependencies. Links form a tree by the declaration order; this table
# lets a test hold the includes to the same tree, since every library sees
# the whole source tree and an include alone would never fail to compile.
function(corvellan_write_floors file)
  get_property(libraries GLOBAL PROPERTY CORVELLAN_FLOORS)
  set(table "# Written by corvellan_write_floors: the include check's floors.\n")
  string(APPEND table "set(floor_libraries [==[${libraries}]==])\n")
  foreach(library IN LISTS libraries)
    get_property(public TARGET ${library} PROPERTY CORVELLAN_PUBLIC_DEPS)
    get_property(private TARGET ${library} PROPERTY CORVELLAN_PRIVATE_DEPS)
    set(reached ${library})
    set(pending ${public} ${private})
    while(pending)
      list(POP_FRONT pending dep)
      # Outside libraries (SDL, GL, the threads) have no folder of ours.
      if(dep IN_LIST reached OR NOT dep IN_LIST libraries)
        continue()
      endif()
      list(APPEND reached ${dep})
      get_property(next TARGET ${dep} PROPERTY CORVELLAN_PUBLIC_DEPS)
      list(APPEND pending ${next})
    endwhile()
    set(folders "")
    foreach(dep IN LISTS reached)
      get_property(folder TARGET ${dep} PROPERTY CORVELLAN_FOLDER)
      list(APPEND folders ${folder})
    endforeach()
    get_property(folder TARGET ${library} PROPERTY CORVELLAN_FOLDER)
    string(APPEND table "set(floor_${library}_folder [==[${folder}]==])\n")
    string(APPEND table "set(floor_${library}_reaches [==[${folders}]==])\n")
  endforeach()
  file(CONFIGURE OUTPUT ${file} CONTENT "${table}" @ONLY)
endfunction()
