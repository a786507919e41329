#include "engine/platform/ControllerRumble.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Under the asan preset the leak check fails this program when the controller subsystem, or what SDL
// made to start it, outlives the rumble that started it.
TEST(ControllerRumble, WithNoControllerRumblesNothingAndClosesWhatItStarted) {
    for (int device = 0; device < 2; ++device) { // a second device starts SDL afresh
        ControllerRumble rumble;
        EXPECT_FALSE(rumble.rumble({0.5f, 0.5f, 20}));
        EXPECT_FALSE(rumble.rumble({0.5f, 0.5f, 20}));
    }
}

} // namespace
} // namespace engine
