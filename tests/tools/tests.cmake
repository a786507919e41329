# The tool tests exercise the content generators' libraries directly.
if(TARGET tools_tests AND TARGET sfxsynth_lib)
  target_link_libraries(tools_tests PRIVATE sfxsynth_lib)
endif()
