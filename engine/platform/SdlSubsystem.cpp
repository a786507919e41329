#include "engine/platform/SdlSubsystem.h"

#include <SDL2/SDL.h>

namespace engine {
namespace {

void quitIfIdle() {
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

} // namespace

std::unique_ptr<SdlSubsystem> SdlSubsystem::start(std::uint32_t flags, std::string& error) {
    if (SDL_InitSubSystem(flags) != 0) {
        error = SDL_GetError();
        quitIfIdle(); // a failed first start still made SDL's shared state
        return nullptr;
    }
    return std::unique_ptr<SdlSubsystem>(new SdlSubsystem(flags));
}

SdlSubsystem::~SdlSubsystem() {
    SDL_QuitSubSystem(flags_);
    quitIfIdle();
}

} // namespace engine
