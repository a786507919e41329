# The executable players start, run headless by the bot for two levels on a fresh data folder; the
# report must hold both levels, the first left with its coins counted.
add_test(NAME smoke_autoplay_two_levels
         COMMAND ${CMAKE_COMMAND} -DWAKEFIRE=$<TARGET_FILE:wakefire> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/smoke
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/smoke/RunSmoke.cmake)
set_tests_properties(smoke_autoplay_two_levels PROPERTIES TIMEOUT 600)

# The same levels under differently laid out heaps must give byte-identical reports. Seed 6 is a run
# whose bot once took a new level's objects for the last level's where the heap reused their memory.
# Under AddressSanitizer (its own allocator, and each level several times slower) fewer levels.
if(CMAKE_CXX_FLAGS MATCHES "sanitize=address")
  add_test(NAME smoke_same_run_whatever_the_heap
           COMMAND ${CMAKE_COMMAND} -DWAKEFIRE=$<TARGET_FILE:wakefire> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/determinism
                   -DSEED=6 -DLEVELS=16 -DSANITIZED=ON -P ${CMAKE_CURRENT_SOURCE_DIR}/smoke/RunDeterminism.cmake)
else()
  # The allocator the downward layout preloads into the executable.
  add_library(wakefire_downward_heap MODULE ${CMAKE_CURRENT_SOURCE_DIR}/support/DownwardHeap.cpp)
  wakefire_warnings(wakefire_downward_heap)
  add_test(NAME smoke_same_run_whatever_the_heap
           COMMAND ${CMAKE_COMMAND} -DWAKEFIRE=$<TARGET_FILE:wakefire> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/determinism
                   -DSEED=6 -DLEVELS=20 -DDOWNWARD_HEAP=$<TARGET_FILE:wakefire_downward_heap>
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/smoke/RunDeterminism.cmake)
endif()
set_tests_properties(smoke_same_run_whatever_the_heap PROPERTIES TIMEOUT 900)
