#pragma once
// Rumble through SDL's game-controller API. The subsystem starts on the first rumble, so runs that
// never play a haptic never touch it; a missing subsystem or controller just means "no rumble". The
// controller and the subsystem are closed with this object.
#include "engine/services/Haptics.h"

#include <memory>

namespace engine {

class ControllerRumble : public RumbleDevice {
public:
    ControllerRumble();
    ~ControllerRumble() override;
    ControllerRumble(const ControllerRumble&) = delete;
    ControllerRumble& operator=(const ControllerRumble&) = delete;

    bool rumble(const RumblePattern& pattern) override;

private:
    struct Controllers; // the subsystem and the open controller, SDL's types kept out of this header

    Controllers* controllers(); // null when the subsystem cannot start

    bool triedToStart_ = false;
    std::unique_ptr<Controllers> controllers_;
};

} // namespace engine
