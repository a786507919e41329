# The test command builds everything twice (release and sanitizers) on machines with two cores, where
# parsing the same headers in every source file is most of the time, and linking the whole game into
# each test program is most of the rest.

# Each target compiles its sources in batches of one translation unit. File-local names (anonymous
# namespaces, statics) must therefore be unique within a target. -DWAKEFIRE_UNITY_BUILD=OFF compiles
# file by file, e.g. to check that every file includes what it uses.
option(WAKEFIRE_UNITY_BUILD "Compile each target's sources in batches" ON)
if(WAKEFIRE_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)
  # GCC takes the batched sources for headers and warns about test fixtures in anonymous namespaces.
  add_compile_options($<$<COMPILE_LANG_AND_ID:CXX,GNU>:-Wno-subobject-linkage>)
endif()

# lld links several times faster than the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" WAKEFIRE_HAVE_LLD)
if(WAKEFIRE_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()
