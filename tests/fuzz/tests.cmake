# Readers of outside files under libFuzzer. The main build may use g++, so each fuzzer is compiled by
# clang++ directly from the reader's own sources, which need nothing but the standard library (and
# glm). With WAKEFIRE_BUILD_FUZZ the fuzzers are part of the default build; otherwise CTest builds
# them before the run.
find_program(WAKEFIRE_CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
set(WAKEFIRE_FUZZ_SECONDS 60 CACHE STRING "How long the save-file fuzz test runs, in seconds")
set(WAKEFIRE_MONSTER_FUZZ_SECONDS 30 CACHE STRING "How long the monster document fuzz test runs, in seconds")

# wakefire_fuzz_test(<name> SOURCES files... HEADERS_DIR dir CORPUS dir SECONDS n TIMEOUT s)
# adds the tests <name>_fuzzer_build and <name>_fuzz.
function(wakefire_fuzz_test name)
  cmake_parse_arguments(FUZZ "" "HEADERS_DIR;CORPUS;SECONDS;TIMEOUT" "SOURCES" ${ARGN})
  if(NOT WAKEFIRE_CLANGXX)
    message(STATUS "clang++ not found: the ${name}_fuzz test is disabled")
    add_test(NAME ${name}_fuzz COMMAND ${CMAKE_COMMAND} -E echo "clang++ not found")
    set_tests_properties(${name}_fuzz PROPERTIES DISABLED TRUE)
    return()
  endif()
  file(GLOB headers CONFIGURE_DEPENDS ${FUZZ_HEADERS_DIR}/*.h)
  set(fuzzer ${CMAKE_CURRENT_BINARY_DIR}/fuzz/${name}_fuzzer)
  add_custom_command(
    OUTPUT ${fuzzer}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/fuzz
    COMMAND ${WAKEFIRE_CLANGXX} -std=c++20 -g -O1 -Wall -Wextra -fno-omit-frame-pointer
            -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
            -I${PROJECT_SOURCE_DIR}/game ${FUZZ_SOURCES} -o ${fuzzer}
    DEPENDS ${FUZZ_SOURCES} ${headers}
    COMMENT "Building the ${name} fuzzer with clang++"
    VERBATIM)
  if(WAKEFIRE_BUILD_FUZZ)
    add_custom_target(${name}_fuzzer ALL DEPENDS ${fuzzer})
  else()
    add_custom_target(${name}_fuzzer DEPENDS ${fuzzer})
  endif()

  add_test(NAME ${name}_fuzzer_build COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target ${name}_fuzzer)
  set_tests_properties(${name}_fuzzer_build PROPERTIES FIXTURES_SETUP ${name}_fuzzer)
  add_test(NAME ${name}_fuzz
           COMMAND ${CMAKE_COMMAND} -DFUZZER=${fuzzer} -DCORPUS=${FUZZ_CORPUS}
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/fuzz/${name}-work -DSECONDS=${FUZZ_SECONDS}
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/RunFuzz.cmake)
  set_tests_properties(${name}_fuzz PROPERTIES FIXTURES_REQUIRED ${name}_fuzzer TIMEOUT ${FUZZ_TIMEOUT})
endfunction()

set(save_dir ${PROJECT_SOURCE_DIR}/game/Quirn/Save)
wakefire_fuzz_test(save_file
  SOURCES ${save_dir}/ByteCursor.cpp ${save_dir}/ObjectGraph.cpp ${save_dir}/RecordParser.cpp
          ${save_dir}/SaveFileNames.cpp ${save_dir}/SaveFileReader.cpp ${save_dir}/SaveFileWriter.cpp
          ${save_dir}/PlayerData.cpp ${save_dir}/GridData.cpp ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/SaveFileReaderFuzz.cpp
  HEADERS_DIR ${save_dir}
  CORPUS ${PROJECT_SOURCE_DIR}/content/test-data/save/corpus
  SECONDS ${WAKEFIRE_FUZZ_SECONDS} TIMEOUT 600)

set(voxel_dir ${PROJECT_SOURCE_DIR}/game/VoxelData)
wakefire_fuzz_test(monster_document
  SOURCES ${voxel_dir}/MonsterDocumentReader.cpp ${voxel_dir}/MonsterDocumentWriter.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/MonsterDocumentFuzz.cpp
  HEADERS_DIR ${voxel_dir}
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/monster-corpus
  SECONDS ${WAKEFIRE_MONSTER_FUZZ_SECONDS} TIMEOUT 300)
