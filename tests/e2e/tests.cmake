# The autoplay bot and the run report live with the executable; the end-to-end runs drive them too.
if(TARGET e2e_tests)
  target_link_libraries(e2e_tests PRIVATE wakefire_app)
endif()
