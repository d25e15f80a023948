# Links with lld when the machine has it: the tree links some fifty programs
# (tests, fuzz targets, benchmarks), each with the whole engine, and lld does
# that in a fraction of the time and memory of the default linker.
find_program(CORVELLAN_LLD NAMES ld.lld)
if(CORVELLAN_LLD)
  add_link_options(-fuse-ld=lld)
endif()
