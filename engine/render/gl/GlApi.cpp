/*
 * Holds the GL function pointers and fills them through a caller-supplied lookup. They start as
 * null, so loading has to succeed before any GL call is made.
 */
#include "engine/render/gl/GlApi.h"

#include "engine/core/Log.h"
#include "engine/render/gl/GlLoader.h"

namespace engine::gl {

#define ENGINE_GL_DEFINE(type, name) type name = nullptr;
ENGINE_GL_FUNCTIONS(ENGINE_GL_DEFINE)
#undef ENGINE_GL_DEFINE

} // namespace engine::gl

namespace engine {

// Carries on after a missing function, so one run logs all the absent names. Each lookup uses the
// full name, such as "glClear" for gl::Clear.
bool loadGlFunctions(GlProcLoader load) {
    bool complete = true;
#define ENGINE_GL_LOAD(type, name)                                                                           \
    gl::name = reinterpret_cast<type>(load("gl" #name));                                                     \
    if (!gl::name) {                                                                                         \
        log::error("GL function gl{} is missing", #name);                                                    \
        complete = false;                                                                                    \
    }
    ENGINE_GL_FUNCTIONS(ENGINE_GL_LOAD)
#undef ENGINE_GL_LOAD
    return complete;
}

} // namespace engine
