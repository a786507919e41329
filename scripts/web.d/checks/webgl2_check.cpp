// SDL2 opens a WebGL2 context on the page's canvas and paints it in two halves with a scissored clear:
// the top orange, the bottom teal. The screenshot shows both, or the reason on the page.
#include <SDL2/SDL.h>
#include <SDL2/SDL_opengles2.h>
#include <cstdio>
#include <emscripten.h>

namespace {

constexpr int width = 320;
constexpr int height = 240;
SDL_Window* window = nullptr;
int frames = 0;

void paint() {
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0.0f, 0.5f, 0.5f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, height / 2, width, height / 2);  // GL's origin is the bottom left
  glClearColor(1.0f, 0.5f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  if (++frames == 3) std::printf("painted %d frames, GL error 0x%x\n", frames, glGetError());
}

int fail(const char* what) {
  std::printf("FAIL %s: %s\n", what, SDL_GetError());
  return 1;
}

}  // namespace

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail("SDL_Init");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  window = SDL_CreateWindow("webgl2 check", 0, 0, width, height, SDL_WINDOW_OPENGL);
  if (!window) return fail("SDL_CreateWindow");
  if (!SDL_GL_CreateContext(window)) return fail("SDL_GL_CreateContext");
  std::printf("SDL %d.%d.%d, %s, %s\n", SDL_MAJOR_VERSION, SDL_MINOR_VERSION, SDL_PATCHLEVEL,
              glGetString(GL_VERSION), glGetString(GL_SHADING_LANGUAGE_VERSION));
  emscripten_set_main_loop(paint, 0, false);
  return 0;
}
