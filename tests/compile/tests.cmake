# Mistakes that must fail to compile rather than link into silently different meanings per translation
# unit. Each snippet is compiled with the engine's include paths and must be refused with the message its
# "// Refused with: <regex>" line gives (a failed static assertion when it has none), not merely fail.
file(GLOB must_not_compile CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/compile/*.cpp)
foreach(snippet ${must_not_compile})
  get_filename_component(name ${snippet} NAME_WE)
  add_test(NAME compile_refuses_${name}
           COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only -I${PROJECT_SOURCE_DIR}
                   -I$<JOIN:$<TARGET_PROPERTY:glm::glm,INTERFACE_INCLUDE_DIRECTORIES>,;-I>
                   -I$<JOIN:$<TARGET_PROPERTY:fmt::fmt,INTERFACE_INCLUDE_DIRECTORIES>,;-I> ${snippet}
           COMMAND_EXPAND_LISTS)
  set(refusal "static assertion failed")
  file(STRINGS ${snippet} refused_with REGEX "^// Refused with: ")
  if(refused_with)
    string(REGEX REPLACE "^// Refused with: " "" refusal "${refused_with}")
  endif()
  set_tests_properties(compile_refuses_${name} PROPERTIES PASS_REGULAR_EXPRESSION "${refusal}")
endforeach()
