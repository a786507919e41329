#pragma once
// Named haptic presets: a game controller's rumble where one is connected, else a debug log line.
#include <memory>
#include <string_view>

namespace engine {

enum class HapticPreset { LightImpact, SoftImpact, HeavyImpact, Failure, Success };

std::string_view hapticPresetName(HapticPreset preset); // "light impact", …

// One rumble of a device: motor strengths 0..1 for a duration.
struct RumblePattern {
    float lowFrequency;
    float highFrequency;
    int milliseconds;
};

class RumbleDevice {
public:
    virtual ~RumbleDevice() = default;
    // False when there is nothing to rumble (no controller, or one without motors).
    virtual bool rumble(const RumblePattern& pattern) = 0;
};

class Haptics {
public:
    static void play(HapticPreset preset);
    static RumblePattern patternOf(HapticPreset preset);
    // The device behind play(); the game controller by default. nullptr: log lines only.
    static void setDevice(std::shared_ptr<RumbleDevice> device);
};

} // namespace engine
