# With no GL context, every render test fails where prerequisites are required and skips elsewhere.
foreach(required 0 1)
  add_test(NAME render_tests_without_gl_required_${required}
           COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:render_tests> -DREQUIRED=${required}
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/render/RunWithoutGl.cmake)
  set_tests_properties(render_tests_without_gl_required_${required} PROPERTIES TIMEOUT 300)
endforeach()
