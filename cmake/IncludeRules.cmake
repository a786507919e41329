# Each platform library's headers may be included only by the engine module that owns it. Every
# other module (and the game) gets, ahead of the system include paths, a folder of stub headers with
# the libraries' names that stop the compile and say where the library belongs.
set(WAKEFIRE_PLATFORM_HEADERS
  "sdl:SDL2/SDL.h,SDL2/SDL_video.h,SDL2/SDL_events.h,SDL2/SDL_timer.h,SDL2/SDL_gamecontroller.h,SDL2/SDL_opengl.h,SDL.h"
  "gl:GL/gl.h,GL/glcorearb.h,GL/glext.h,GLES3/gl3.h,EGL/egl.h"
  "bullet:btBulletDynamicsCommon.h,btBulletCollisionCommon.h,bullet/btBulletDynamicsCommon.h,bullet/btBulletCollisionCommon.h"
  "openal:AL/al.h,AL/alc.h,AL/alext.h"
  "sqlite:sqlite3.h"
  "curl:curl/curl.h"
  "simdjson:simdjson.h"
  "spdlog:spdlog/spdlog.h,spdlog/sinks/stdout_color_sinks.h,spdlog/sinks/base_sink.h,spdlog/sinks/ostream_sink.h"
  "stb:stb/stb_image.h,stb/stb_image_write.h,stb/stb_truetype.h,stb/stb_rect_pack.h")
set(WAKEFIRE_PLATFORM_OWNERS
  "sdl:engine/platform" "gl:engine/render (its gl/ back end)" "bullet:engine/physics" "openal:engine/audio"
  "sqlite:engine/storage" "curl:engine/services" "simdjson:engine/storage" "spdlog:engine/core"
  "stb:engine/render")

function(wakefire_platform_owner library out)
  foreach(entry ${WAKEFIRE_PLATFORM_OWNERS})
    string(REPLACE ":" ";" parts "${entry}")
    list(GET parts 0 name)
    list(GET parts 1 owner)
    if(name STREQUAL library)
      set(${out} "${owner}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# wakefire_forbid_platform_headers(<target> [OWNS libraries...])
function(wakefire_forbid_platform_headers target)
  cmake_parse_arguments(RULE "" "" "OWNS" ${ARGN})
  set(stubs ${CMAKE_BINARY_DIR}/forbidden-headers/${target})
  foreach(entry ${WAKEFIRE_PLATFORM_HEADERS})
    string(FIND "${entry}" ":" colon)
    string(SUBSTRING "${entry}" 0 ${colon} library)
    math(EXPR start "${colon} + 1")
    string(SUBSTRING "${entry}" ${start} -1 headers)
    string(REPLACE "," ";" headers "${headers}")
    if(library IN_LIST RULE_OWNS)
      continue()
    endif()
    wakefire_platform_owner(${library} owner)
    foreach(header ${headers})
      set(text "#error \"${header} belongs to ${owner} only: use that module's own types\"\n")
      if(EXISTS ${stubs}/${header})
        file(READ ${stubs}/${header} existing)
      else()
        set(existing "")
      endif()
      if(NOT existing STREQUAL text)
        file(WRITE ${stubs}/${header} "${text}")
      endif()
    endforeach()
  endforeach()
  target_include_directories(${target} BEFORE PRIVATE ${stubs})
endfunction()
