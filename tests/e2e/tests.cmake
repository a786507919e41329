# The autoplay bot and the run report live with the executable; the end-to-end runs drive them too.
if(TARGET e2e_tests)
  file(GLOB autoplay_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/app/autoplay/*.cpp)
  target_sources(e2e_tests PRIVATE ${autoplay_sources})
  target_include_directories(e2e_tests PRIVATE ${PROJECT_SOURCE_DIR})
endif()
