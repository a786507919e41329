# The save-file reader under libFuzzer. The main build may use g++, so the fuzzer is compiled by
# clang++ directly from the reader's own sources, which need nothing but the standard library.
# With WAKEFIRE_BUILD_FUZZ it is part of the default build; otherwise CTest builds it before the run.
find_program(WAKEFIRE_CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
set(WAKEFIRE_FUZZ_SECONDS 60 CACHE STRING "How long the save-file fuzz test runs, in seconds")

if(NOT WAKEFIRE_CLANGXX)
  message(STATUS "clang++ not found: the save_file_fuzz test is disabled")
  add_test(NAME save_file_fuzz COMMAND ${CMAKE_COMMAND} -E echo "clang++ not found")
  set_tests_properties(save_file_fuzz PROPERTIES DISABLED TRUE)
else()
  set(save_dir ${PROJECT_SOURCE_DIR}/game/Quirn/Save)
  set(save_fuzz_sources
    ${save_dir}/ByteCursor.cpp ${save_dir}/ObjectGraph.cpp ${save_dir}/RecordParser.cpp
    ${save_dir}/SaveFileNames.cpp ${save_dir}/SaveFileReader.cpp ${save_dir}/SaveFileWriter.cpp
    ${save_dir}/PlayerData.cpp ${save_dir}/GridData.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/SaveFileReaderFuzz.cpp)
  file(GLOB save_fuzz_headers CONFIGURE_DEPENDS ${save_dir}/*.h)
  set(save_fuzzer ${CMAKE_CURRENT_BINARY_DIR}/fuzz/save_file_fuzzer)
  add_custom_command(
    OUTPUT ${save_fuzzer}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/fuzz
    COMMAND ${WAKEFIRE_CLANGXX} -std=c++20 -g -O1 -Wall -Wextra -fno-omit-frame-pointer
            -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
            -I${PROJECT_SOURCE_DIR}/game ${save_fuzz_sources} -o ${save_fuzzer}
    DEPENDS ${save_fuzz_sources} ${save_fuzz_headers}
    COMMENT "Building the save-file fuzzer with clang++"
    VERBATIM)
  if(WAKEFIRE_BUILD_FUZZ)
    add_custom_target(save_file_fuzzer ALL DEPENDS ${save_fuzzer})
  else()
    add_custom_target(save_file_fuzzer DEPENDS ${save_fuzzer})
  endif()

  add_test(NAME save_file_fuzzer_build
           COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target save_file_fuzzer)
  set_tests_properties(save_file_fuzzer_build PROPERTIES FIXTURES_SETUP save_file_fuzzer)
  add_test(NAME save_file_fuzz
           COMMAND ${CMAKE_COMMAND} -DFUZZER=${save_fuzzer} -DCORPUS=${PROJECT_SOURCE_DIR}/content/test-data/save/corpus
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/fuzz/work -DSECONDS=${WAKEFIRE_FUZZ_SECONDS}
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/RunFuzz.cmake)
  set_tests_properties(save_file_fuzz PROPERTIES FIXTURES_REQUIRED save_file_fuzzer TIMEOUT 600)
endif()

# The monster document reader under libFuzzer, in the same way: its sources need only the standard
# library and glm. A shorter run than the save file's.
set(WAKEFIRE_MONSTER_FUZZ_SECONDS 30 CACHE STRING "How long the monster document fuzz test runs, in seconds")
if(NOT WAKEFIRE_CLANGXX)
  add_test(NAME monster_document_fuzz COMMAND ${CMAKE_COMMAND} -E echo "clang++ not found")
  set_tests_properties(monster_document_fuzz PROPERTIES DISABLED TRUE)
else()
  set(voxel_dir ${PROJECT_SOURCE_DIR}/game/VoxelData)
  set(monster_fuzz_sources ${voxel_dir}/MonsterDocumentReader.cpp ${voxel_dir}/MonsterDocumentWriter.cpp
      ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/MonsterDocumentFuzz.cpp)
  file(GLOB monster_fuzz_headers CONFIGURE_DEPENDS ${voxel_dir}/*.h)
  set(monster_fuzzer ${CMAKE_CURRENT_BINARY_DIR}/fuzz/monster_document_fuzzer)
  add_custom_command(
    OUTPUT ${monster_fuzzer}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/fuzz
    COMMAND ${WAKEFIRE_CLANGXX} -std=c++20 -g -O1 -Wall -Wextra -fno-omit-frame-pointer
            -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
            -I${PROJECT_SOURCE_DIR}/game ${monster_fuzz_sources} -o ${monster_fuzzer}
    DEPENDS ${monster_fuzz_sources} ${monster_fuzz_headers}
    COMMENT "Building the monster document fuzzer with clang++"
    VERBATIM)
  if(WAKEFIRE_BUILD_FUZZ)
    add_custom_target(monster_document_fuzzer ALL DEPENDS ${monster_fuzzer})
  else()
    add_custom_target(monster_document_fuzzer DEPENDS ${monster_fuzzer})
  endif()

  add_test(NAME monster_document_fuzzer_build
           COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target monster_document_fuzzer)
  set_tests_properties(monster_document_fuzzer_build PROPERTIES FIXTURES_SETUP monster_document_fuzzer)
  add_test(NAME monster_document_fuzz
           COMMAND ${CMAKE_COMMAND} -DFUZZER=${monster_fuzzer} -DCORPUS=${CMAKE_CURRENT_SOURCE_DIR}/fuzz/monster-corpus
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/fuzz/monster-work -DSECONDS=${WAKEFIRE_MONSTER_FUZZ_SECONDS}
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/RunFuzz.cmake)
  set_tests_properties(monster_document_fuzz PROPERTIES FIXTURES_REQUIRED monster_document_fuzzer TIMEOUT 300)
endif()
