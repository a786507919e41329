#pragma once
// Rumble through SDL's game-controller API. The subsystem starts on the first rumble, so runs that
// never play a haptic never touch it; a missing subsystem or controller just means "no rumble".
#include "engine/services/Haptics.h"

namespace engine {

class ControllerRumble : public RumbleDevice {
public:
    ControllerRumble() = default;
    ~ControllerRumble() override;
    ControllerRumble(const ControllerRumble&) = delete;
    ControllerRumble& operator=(const ControllerRumble&) = delete;

    bool rumble(const RumblePattern& pattern) override;

private:
    bool startSubsystem();
    void* openController(); // SDL_GameController*, kept out of this header

    bool triedToStart_ = false;
    bool started_ = false;
    void* controller_ = nullptr;
};

} // namespace engine
