/*
 * Plays rumble patterns on the first game controller SDL can open. Each rumble() call starts the
 * subsystem if that was not yet tried, finds or reuses a controller, then sends both motor
 * strengths; a failure along the way returns false.
 */
#include "engine/platform/ControllerRumble.h"

#include "engine/core/Log.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace engine {
namespace {

SDL_GameController* asController(void* handle) { return static_cast<SDL_GameController*>(handle); }

// Clamped first, as a float outside the range of Uint16 has no defined conversion. 0.5 gives
// 32767.
Uint16 motorStrength(float strength) { return static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF); }

} // namespace

ControllerRumble::~ControllerRumble() {
    // A controller is opened only after a successful start, so without one there is nothing to
    // close.
    if (!started_) return;
    if (controller_) SDL_GameControllerClose(asController(controller_));
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool ControllerRumble::startSubsystem() {
    if (triedToStart_) return started_;
    // Set before the attempt, so a failure is remembered and logged once instead of retried on
    // each rumble.
    triedToStart_ = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        log::debug("Haptics: no game-controller support ({})", SDL_GetError());
        return false;
    }
    started_ = true;
    return true;
}

void* ControllerRumble::openController() {
    // An unplugged controller leaves a stale handle, which is closed before looking for another.
    if (controller_ && SDL_GameControllerGetAttached(asController(controller_))) return controller_;
    if (controller_) {
        SDL_GameControllerClose(asController(controller_));
        controller_ = nullptr;
    }
    // Refreshes SDL's device list, so a controller plugged in since is found.
    SDL_GameControllerUpdate();
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (!SDL_IsGameController(index)) continue;
        if (SDL_GameController* opened = SDL_GameControllerOpen(index)) {
            log::info("Haptics: rumble on '{}'", SDL_GameControllerName(opened) ? SDL_GameControllerName(opened) : "controller");
            controller_ = opened;
            break;
        }
    }
    return controller_;
}

bool ControllerRumble::rumble(const RumblePattern& pattern) {
    if (!startSubsystem()) return false;
    void* controller = openController();
    if (!controller) return false;
    return SDL_GameControllerRumble(asController(controller), motorStrength(pattern.lowFrequency),
                                    motorStrength(pattern.highFrequency), static_cast<Uint32>(pattern.milliseconds)) == 0;
}

} // namespace engine
