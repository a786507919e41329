# No test skips past WAKEFIRE_REQUIRE_PREREQUISITES.
add_test(NAME tests_skip_only_for_missing_prerequisites
         COMMAND ${CMAKE_COMMAND} -DTESTS=${CMAKE_CURRENT_SOURCE_DIR} -P ${CMAKE_CURRENT_SOURCE_DIR}/support/NoPlainSkips.cmake)
