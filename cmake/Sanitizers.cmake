# The sanitizer build instruments every target of the tree. With fuzzing on,
# the libraries (not the test programs) also get coverage instrumentation, so
# the fuzzers see into the readers: corvellan_library adds it.
if(CORVELLAN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -O1)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
