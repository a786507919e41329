#pragma once
#include <cstdint>
#include <vector>

namespace Quirn::Common {

// The phone's vibrator service. Nothing in the game calls it (haptics go through SFXManager's
// presets) and the desktop build has no vibrator bridge, so every operation is a no-op.
class QuirnVibration {
public:
    static void Vibrate() {}
    static void Vibrate(std::int64_t /*milliseconds*/) {}
    static void Vibrate(const std::vector<std::int64_t>& /*pattern*/, int /*repeat*/) {}
    static bool HasVibrator() { return true; }
    static void Cancel() {}
    static bool isAndroid() { return true; }
};

} // namespace Quirn::Common
