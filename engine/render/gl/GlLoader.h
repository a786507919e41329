#pragma once

namespace engine {

using GlProcLoader = void* (*)(const char* name);

// Fills the renderer's GL entry points from the context's loader (SDL_GL_GetProcAddress or alike).
// False (each missing one logged) when the context lacks any of them.
bool loadGlFunctions(GlProcLoader load);

} // namespace engine
