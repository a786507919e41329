# Mistakes that must fail to compile rather than link into silently different meanings per translation
# unit. Each snippet is compiled with the engine's include paths and must be refused with the message its
# "// Refused with: <regex>" line gives, not merely fail: a snippet refused for another reason (a typo, a
# missing header) would otherwise pass and test nothing.
file(GLOB must_not_compile CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/compile/*.cpp)
# -I before each directory; nothing at all for a target with none (a bare -I would swallow the snippet).
set(glm_includes "$<TARGET_PROPERTY:glm::glm,INTERFACE_INCLUDE_DIRECTORIES>")
set(fmt_includes "$<TARGET_PROPERTY:fmt::fmt,INTERFACE_INCLUDE_DIRECTORIES>")
set(glm_flags "$<$<BOOL:${glm_includes}>:-I$<JOIN:${glm_includes},;-I>>")
set(fmt_flags "$<$<BOOL:${fmt_includes}>:-I$<JOIN:${fmt_includes},;-I>>")
foreach(snippet ${must_not_compile})
  get_filename_component(name ${snippet} NAME_WE)
  file(STRINGS ${snippet} refused_with REGEX "^// Refused with: ")
  if(NOT refused_with)
    message(FATAL_ERROR "${snippet} has no \"// Refused with: <regex>\" line naming the message that refuses it")
  endif()
  string(REGEX REPLACE "^// Refused with: " "" refusal "${refused_with}")
  add_test(NAME compile_refuses_${name}
           COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only -I${PROJECT_SOURCE_DIR} "${glm_flags}" "${fmt_flags}"
                   ${snippet}
           COMMAND_EXPAND_LISTS)
  set_tests_properties(compile_refuses_${name} PROPERTIES PASS_REGULAR_EXPRESSION "${refusal}")
endforeach()
