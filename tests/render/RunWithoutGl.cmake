# cmake -DPROGRAM=<render_tests> -DREQUIRED=<0|1> -P RunWithoutGl.cmake
# Runs every render test where no GL context can be made (SDL is pointed at an EGL library that does
# not exist). Where prerequisites are required each test must fail, and the program must end as a
# test program does, not crash in a fixture that went on without its window; elsewhere each must skip.
if(REQUIRED)
  set(prerequisites WAKEFIRE_REQUIRE_PREREQUISITES=1)
  set(expected_exit 1)
  set(outcome "  FAILED  ")
else()
  set(prerequisites --unset=WAKEFIRE_REQUIRE_PREREQUISITES)
  set(expected_exit 0)
  set(outcome "  SKIPPED ")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEO_EGL_DRIVER=/nonexistent/libEGL.so ${prerequisites} ${PROGRAM}
  RESULT_VARIABLE exit_code OUTPUT_VARIABLE output ERROR_VARIABLE output)
string(REGEX MATCHALL "\n\\[ RUN      \\] [^\n]*" started "${output}")
string(REGEX MATCHALL "\n\\[${outcome}\\] [^\n]* \\([0-9]+ ms\\)" ended "${output}")
list(LENGTH started started_count)
list(LENGTH ended ended_count)
if(NOT exit_code STREQUAL "${expected_exit}" OR started_count EQUAL 0 OR NOT started_count EQUAL ended_count)
  message(FATAL_ERROR "without GL: exit ${exit_code} (expected ${expected_exit}), ${started_count} tests started, "
                      "${ended_count} ended [${outcome}]:\n${output}")
endif()
message(STATUS "without GL, all ${started_count} render tests ended [${outcome}]")
