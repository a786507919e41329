# The executable players start, run headless by the bot for two levels on a fresh data folder; the
# report must hold both levels, the first left with its coins counted.
add_test(NAME smoke_autoplay_two_levels
         COMMAND ${CMAKE_COMMAND} -DWAKEFIRE=$<TARGET_FILE:wakefire> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/smoke
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/smoke/RunSmoke.cmake)
set_tests_properties(smoke_autoplay_two_levels PROPERTIES TIMEOUT 600)
