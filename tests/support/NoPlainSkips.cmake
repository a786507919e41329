# cmake -DTESTS=<tests folder> -P NoPlainSkips.cmake
# A test that calls GTEST_SKIP itself passes by skipping even where prerequisites are required: every
# skip goes through WAKEFIRE_MISSING_PREREQUISITE (MissingPrerequisite.h) instead.
file(GLOB_RECURSE sources ${TESTS}/*.cpp ${TESTS}/*.h)
set(found "")
foreach(source ${sources})
  if(source MATCHES "/support/MissingPrerequisite\\.h$")
    continue()
  endif()
  file(STRINGS ${source} lines REGEX "GTEST_SKIP")
  foreach(line ${lines})
    string(APPEND found "\n${source}: ${line}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "plain GTEST_SKIP (use WAKEFIRE_MISSING_PREREQUISITE):${found}")
endif()
