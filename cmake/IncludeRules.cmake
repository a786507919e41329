# The include check: every #include of engine/ and game/ against the declared graph. The rules are
# written from the engine modules' and game libraries' declarations; the check runs with every build
# (a violation fails it, naming file and line) and as a test, which also holds docs/ARCHITECTURE.md's
# tables to the same graph.
function(wakefire_include_rules)
  # Which include texts are whose: a platform library's headers belong to the module that owns it.
  set(WAKEFIRE_PLATFORM_GLOBS
    "sdl SDL2/* SDL.h SDL_*.h"
    "gl GL/* GLES/* GLES2/* GLES3/* EGL/* KHR/* epoxy/*"
    "bullet bullet/* bt*.h LinearMath/* BulletCollision/* BulletDynamics/* BulletSoftBody/* Bullet3Common/*"
    "openal AL/*"
    "sqlite sqlite3.h sqlite3ext.h"
    "curl curl/*"
    "simdjson simdjson.h simdjson/*"
    "spdlog spdlog/*"
    "stb stb/* stb_*.h")
  set(rules ${CMAKE_BINARY_DIR}/include-rules.txt)
  set(text "# Written by cmake/IncludeRules.cmake from the module and library declarations.\n")
  string(APPEND text "root ${PROJECT_SOURCE_DIR}\ninclude-root .\ninclude-root game\nscan engine\nscan game\n")
  foreach(entry ${WAKEFIRE_PLATFORM_GLOBS})
    string(APPEND text "platform ${entry}\n")
  endforeach()
  foreach(target ${ENGINE_MODULES})
    string(REGEX REPLACE "^engine_" "" module ${target})
    string(APPEND text "module engine/${module} engine/${module}\n")
    get_property(depends GLOBAL PROPERTY ${target}_MODULE_DEPENDS)
    if(depends)
      list(TRANSFORM depends PREPEND "engine/")
      list(JOIN depends " " joined)
      string(APPEND text "depends engine/${module} ${joined}\n")
    endif()
    get_property(owns GLOBAL PROPERTY ${target}_OWNS)
    if(owns)
      list(JOIN owns " " joined)
      string(APPEND text "owns engine/${module} ${joined}\n")
    endif()
  endforeach()
  foreach(target ${GAME_LIBRARIES})
    get_property(folder GLOBAL PROPERTY ${target}_FOLDER)
    get_property(game_depends GLOBAL PROPERTY ${target}_GAME_DEPENDS)
    get_property(engine_depends GLOBAL PROPERTY ${target}_ENGINE_DEPENDS)
    string(APPEND text "module ${folder} game/${folder}\n")
    list(TRANSFORM engine_depends PREPEND "engine/")
    set(depends ${game_depends} ${engine_depends})
    if(depends)
      list(JOIN depends " " joined)
      string(APPEND text "depends ${folder} ${joined}\n")
    endif()
  endforeach()
  file(GENERATE OUTPUT ${rules} CONTENT "${text}")

  file(GLOB_RECURSE checked CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/engine/*.h ${PROJECT_SOURCE_DIR}/engine/*.cpp
    ${PROJECT_SOURCE_DIR}/game/*.h ${PROJECT_SOURCE_DIR}/game/*.cpp)
  set(stamp ${CMAKE_BINARY_DIR}/include-check.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND $<TARGET_FILE:includecheck> ${rules}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS includecheck ${rules} ${checked}
    COMMENT "Checking every #include of engine/ and game/ against the module graph"
    VERBATIM)
  add_custom_target(include_check ALL DEPENDS ${stamp})
  set(WAKEFIRE_INCLUDE_RULES ${rules} PARENT_SCOPE)
endfunction()
