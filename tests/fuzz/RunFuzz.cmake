# Runs a fuzzer for a bounded time on a copy of the seed corpus, so the run never writes
# into the source tree. Invoked by CTest as: cmake -DFUZZER= -DCORPUS= -DWORK= -DSECONDS= -P RunFuzz.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/corpus")
file(GLOB seeds "${CORPUS}/*")
file(COPY ${seeds} DESTINATION "${WORK}/corpus")
execute_process(
  COMMAND "${FUZZER}" -max_total_time=${SECONDS} -rss_limit_mb=1024 -timeout=10 -max_len=8192
          -print_final_stats=1 "-artifact_prefix=${WORK}/" "${WORK}/corpus"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the fuzzer ${FUZZER} failed (${result}); the crashing input is in ${WORK}")
endif()
