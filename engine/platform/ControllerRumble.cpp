/*
 * Plays rumble patterns on the first game controller that SDL can open. The first call starts the
 * SDL subsystem, and its outcome is remembered either way. Each call then reuses the open
 * controller while it is attached or looks for another, so unplugging and replugging needs no
 * event handling here.
 */
#include "engine/platform/ControllerRumble.h"

#include "engine/core/Log.h"
#include "engine/platform/SdlSubsystem.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace engine {
namespace {

struct CloseController {
    void operator()(SDL_GameController* controller) const { SDL_GameControllerClose(controller); }
};
using OpenController = std::unique_ptr<SDL_GameController, CloseController>;

// Clamps before scaling, so an out-of-range strength can't wrap around in 16 bits: 0.5 gives 32767
// and 1.5 gives 65535.
Uint16 motorStrength(float strength) { return static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF); }

OpenController openFirstController() {
    // Refreshes SDL's device state first, so the scan doesn't depend on an event loop having run.
    SDL_GameControllerUpdate();
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (!SDL_IsGameController(index)) continue;
        // A controller that fails to open is passed over and the next index is tried.
        if (SDL_GameController* opened = SDL_GameControllerOpen(index)) {
            log::info("Haptics: rumble on '{}'", SDL_GameControllerName(opened) ? SDL_GameControllerName(opened) : "controller");
            return OpenController(opened);
        }
    }
    return nullptr;
}

} // namespace

// The controller is declared after the subsystem, so it is closed first.
struct ControllerRumble::Controllers {
    std::unique_ptr<SdlSubsystem> subsystem;
    OpenController controller;

    // The open controller while it stays attached, else the first one there is now.
    SDL_GameController* attached() {
        if (controller && SDL_GameControllerGetAttached(controller.get())) return controller.get();
        // Closes the detached controller before the search for a replacement.
        controller.reset();
        controller = openFirstController();
        return controller.get();
    }
};

ControllerRumble::ControllerRumble() = default;

// Defined here because destroying the unique_ptr needs the complete Controllers type.
ControllerRumble::~ControllerRumble() = default;

ControllerRumble::Controllers* ControllerRumble::controllers() {
    if (triedToStart_) return controllers_.get();
    // Set before the attempt, so a failed start isn't repeated on every rumble.
    triedToStart_ = true;
    std::string error;
    auto subsystem = SdlSubsystem::start(SDL_INIT_GAMECONTROLLER, error);
    if (!subsystem) {
        log::debug("Haptics: no game-controller support ({})", error);
        return nullptr;
    }
    controllers_ = std::make_unique<Controllers>(Controllers{std::move(subsystem), nullptr});
    return controllers_.get();
}

bool ControllerRumble::rumble(const RumblePattern& pattern) {
    Controllers* all = controllers();
    SDL_GameController* controller = all ? all->attached() : nullptr;
    if (!controller) return false;
    // SDL returns 0 on success, so a controller that can't rumble yields false.
    return SDL_GameControllerRumble(controller, motorStrength(pattern.lowFrequency), motorStrength(pattern.highFrequency),
                                    static_cast<Uint32>(pattern.milliseconds)) == 0;
}

} // namespace engine
