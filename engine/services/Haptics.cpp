/*
 * Turns a named preset into motor strengths and a duration, and offers that pattern to one
 * process-wide device. Playing works without a device: the preset is then only named in the debug
 * log.
 */
#include "engine/services/Haptics.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

struct DeviceSlot {
    std::shared_ptr<RumbleDevice> device; // the platform installs a controller rumble where one exists
};

// Built on first use and shared by play() and setDevice(), so a new device takes effect from the
// next play().
DeviceSlot& slot() {
    static DeviceSlot instance;
    return instance;
}

} // namespace

std::string_view hapticPresetName(HapticPreset preset) {
    switch (preset) {
    case HapticPreset::LightImpact: return "light impact";
    case HapticPreset::SoftImpact: return "soft impact";
    case HapticPreset::HeavyImpact: return "heavy impact";
    case HapticPreset::Failure: return "failure";
    case HapticPreset::Success: return "success";
    }
    return "unknown";
}

RumblePattern Haptics::patternOf(HapticPreset preset) {
    // Impacts are short taps of rising weight; the notifications are longer, felt rather than tapped.
    switch (preset) {
    case HapticPreset::LightImpact: return {0.15f, 0.35f, 25};
    case HapticPreset::SoftImpact: return {0.35f, 0.10f, 45};
    case HapticPreset::HeavyImpact: return {0.90f, 0.60f, 80};
    case HapticPreset::Failure: return {0.80f, 0.20f, 300};
    case HapticPreset::Success: return {0.30f, 0.70f, 180};
    }
    return {0, 0, 0};
}

void Haptics::play(HapticPreset preset) {
    const auto& device = slot().device;
    // A device that returns false falls through to the log line, exactly as no device does;
    // LightImpact then logs "light impact".
    if (device && device->rumble(patternOf(preset))) return;
    log::debug("Haptic: {}", hapticPresetName(preset));
}

void Haptics::setDevice(std::shared_ptr<RumbleDevice> device) { slot().device = std::move(device); }

} // namespace engine
