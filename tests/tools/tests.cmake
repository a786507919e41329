# The tool tests exercise the content generators' libraries directly.
if(TARGET tools_tests AND TARGET sfxsynth_lib)
  target_link_libraries(tools_tests PRIVATE sfxsynth_lib)
endif()
if(TARGET tools_tests AND TARGET coursegen_lib)
  target_link_libraries(tools_tests PRIVATE coursegen_lib)
endif()
if(TARGET tools_tests AND TARGET includecheck_lib)
  target_link_libraries(tools_tests PRIVATE includecheck_lib)
endif()
# The save-file command is tested through the real executable.
add_dependencies(tools_tests wakefire)
target_compile_definitions(tools_tests PRIVATE WAKEFIRE_BINARY="$<TARGET_FILE:wakefire>")

# The tree's includes against the module graph (the build runs the same check), and the architecture
# document's module tables against the same graph.
add_test(NAME include_rules COMMAND includecheck ${WAKEFIRE_INCLUDE_RULES})
add_test(NAME include_rules_in_architecture_doc
         COMMAND includecheck ${WAKEFIRE_INCLUDE_RULES} --check-doc ${PROJECT_SOURCE_DIR}/docs/ARCHITECTURE.md)

# The balance tool's statistics, report reading and targets; with the game, a small sweep whose aggregates
# must equal its runs' reports (in the release build only: the tool is what is tested, not the game, and
# the sanitizers' game is too slow for a sweep).
add_test(NAME balance_tool COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/tools/balance/test_balance.py)
set(BALANCE_TOOL_ENVIRONMENT "WAKEFIRE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  list(APPEND BALANCE_TOOL_ENVIRONMENT "WAKEFIRE_BINARY=$<TARGET_FILE:wakefire>")
endif()
set_tests_properties(balance_tool PROPERTIES ENVIRONMENT "${BALANCE_TOOL_ENVIRONMENT}" TIMEOUT 300)
