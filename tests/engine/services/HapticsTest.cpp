/*
 * Plays the haptic presets through a recording fake device and checks both outcomes: a debug line
 * when no controller takes the rumble, and rumble without logging when one does. The device is
 * static state of Haptics, so the fixture clears it after each test.
 */
#include "engine/services/Haptics.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

class FakeRumble : public RumbleDevice {
public:
    explicit FakeRumble(bool connected) : connected_(connected) {}
    bool rumble(const RumblePattern& pattern) override {
        // Recorded even when the answer is false, so a test can count attempts on a missing
        // controller.
        patterns.push_back(pattern);
        // This result is how Haptics learns whether the rumble was felt or the log line is needed.
        return connected_;
    }
    std::vector<RumblePattern> patterns;

private:
    bool connected_;
};

class HapticsTest : public testing::Test {
protected:
    void TearDown() override { Haptics::setDevice(nullptr); }
};

// The order matters: the names in the first test run parallel to it, and the weight checks take
// index 0 as light and index 2 as heavy.
const HapticPreset allPresets[] = {HapticPreset::LightImpact, HapticPreset::SoftImpact, HapticPreset::HeavyImpact,
                                   HapticPreset::Failure, HapticPreset::Success};

} // namespace

TEST_F(HapticsTest, WithoutAControllerEachPresetIsADebugLineNamingIt) {
    auto device = std::make_shared<FakeRumble>(false);
    Haptics::setDevice(device);
    const char* names[] = {"light impact", "soft impact", "heavy impact", "failure", "success"};
    for (int i = 0; i < 5; ++i) {
        // A new capture for each preset, so the line count below covers one play() only.
        LogCapture capture;
        Haptics::play(allPresets[i]);
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_EQ(capture.lines()[0].level, LogLevel::Debug);
        EXPECT_EQ(capture.lines()[0].text, std::string("Haptic: ") + names[i]);
    }
    EXPECT_EQ(device->patterns.size(), 5u) << "the controller is asked every time: one may be plugged in later";

    // Having no device at all must end in the same debug line as a disconnected one.
    Haptics::setDevice(nullptr);
    LogCapture capture;
    Haptics::play(HapticPreset::Success);
    EXPECT_TRUE(capture.contains(LogLevel::Debug, "Haptic: success"));
}

TEST_F(HapticsTest, AConnectedControllerRumblesInsteadOfLogging) {
    auto device = std::make_shared<FakeRumble>(true);
    Haptics::setDevice(device);
    LogCapture capture;
    for (HapticPreset preset : allPresets) Haptics::play(preset);
    EXPECT_TRUE(capture.lines().empty());
    ASSERT_EQ(device->patterns.size(), 5u);
    // Impacts grow in weight; every pattern is felt and within the motors' range.
    EXPECT_LT(device->patterns[0].lowFrequency, device->patterns[2].lowFrequency);
    EXPECT_LT(device->patterns[0].milliseconds, device->patterns[2].milliseconds);
    for (const RumblePattern& pattern : device->patterns) {
        EXPECT_GT(pattern.milliseconds, 0);
        // The sum is tested, so a pattern may leave one motor at rest as long as the other runs.
        EXPECT_GT(pattern.lowFrequency + pattern.highFrequency, 0.0f);
        EXPECT_LE(std::max(pattern.lowFrequency, pattern.highFrequency), 1.0f);
    }
}
