# The third-party libraries of the WebAssembly build, under the names the desktop build's
# cmake/Dependencies.cmake gives them, so the engine's CMakeLists link them unchanged.
# They live in the prefix that `scripts/web --deps` builds (WAKEFIRE_WEB_PREFIX); configure with emcmake.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "WebDependencies.cmake is for the emscripten toolchain (configure with emcmake)")
endif()
set(WAKEFIRE_WEB_PREFIX "" CACHE PATH "The dependency prefix built by scripts/web --deps")
if(NOT EXISTS "${WAKEFIRE_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No web dependencies in '${WAKEFIRE_WEB_PREFIX}': run scripts/web --deps, "
    "then pass -DWAKEFIRE_WEB_PREFIX=<the prefix it prints>")
endif()

# Our code throws and catches; emscripten needs the flag when compiling and when linking.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Emscripten 3.1.6 as Debian ships it calls its HTML minifier with a malformed command line.
add_link_options(-sMINIFY_HTML=0)

# Standard headers this emscripten's libc++ lacks (<coroutine>), ahead of its own.
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/include)

set(WAKEFIRE_WEB_INCLUDE "${WAKEFIRE_WEB_PREFIX}/include")

function(wakefire_web_library target)
  cmake_parse_arguments(LIBRARY "" "" "ARCHIVES;INCLUDES;DEFINES;LINK_OPTIONS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(archives "")
  foreach(archive ${LIBRARY_ARCHIVES})
    list(APPEND archives "${WAKEFIRE_WEB_PREFIX}/lib/lib${archive}.a")
  endforeach()
  if(NOT LIBRARY_INCLUDES)
    set(LIBRARY_INCLUDES "${WAKEFIRE_WEB_INCLUDE}")
  endif()
  set_target_properties(${target} PROPERTIES
    INTERFACE_LINK_LIBRARIES "${archives}"
    INTERFACE_INCLUDE_DIRECTORIES "${LIBRARY_INCLUDES}"
    INTERFACE_COMPILE_DEFINITIONS "${LIBRARY_DEFINES}"
    INTERFACE_LINK_OPTIONS "${LIBRARY_LINK_OPTIONS}")
endfunction()

# The platform module creates the GL context through SDL: WebGL2 only (our shaders are GLSL ES 3.00).
wakefire_web_library(SDL2::SDL2 ARCHIVES SDL2
  LINK_OPTIONS "-sMAX_WEBGL_VERSION=2;-sMIN_WEBGL_VERSION=2")
# Order matters for static archives: each before what it stands on.
wakefire_web_library(PkgConfig::BULLET ARCHIVES BulletDynamics BulletCollision LinearMath
  INCLUDES "${WAKEFIRE_WEB_INCLUDE}/bullet")
wakefire_web_library(SQLite::SQLite3 ARCHIVES sqlite3)
wakefire_web_library(simdjson::simdjson ARCHIVES simdjson)
# Header-only here: Debian's desktop packages link compiled fmt and spdlog, the web build compiles them in.
wakefire_web_library(fmt::fmt DEFINES FMT_HEADER_ONLY)
wakefire_web_library(spdlog::spdlog DEFINES "SPDLOG_HEADER_ONLY;SPDLOG_FMT_EXTERNAL;FMT_HEADER_ONLY")
wakefire_web_library(glm::glm)
wakefire_web_library(CLI11::CLI11)
# Emscripten's own OpenAL over Web Audio; it has al.h and alc.h but no alext.h.
wakefire_web_library(OpenAL::OpenAL LINK_OPTIONS "-lopenal")
# No threads in this build: the target exists so the engine's link lines stay the same.
wakefire_web_library(Threads::Threads)
set(STB_INCLUDE_DIR "${WAKEFIRE_WEB_INCLUDE}")
