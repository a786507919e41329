/*
 * Drives the manager that pairs sound effects with device vibration, and checks which sounds start
 * and which haptics fire. Audio goes to a silent output and haptics go to a recorder, so a test
 * reads the results from the sources' playing state, volume and pitch and from the recorder's
 * list. Each test builds its manager through the fixture, which wires the sources and runs one
 * frame so that the stored vibration setting has been read. Sounds last many frames, so tests that
 * compare the playing set stop all sources between cases.
 */
#include "Quirn/Feedback/SFXManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/services/Haptics.h"
#include "engine/storage/SettingsStore.h"
#include "support/FreshGameState.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using engine::HapticPreset;
using Quirn::Common::SFXManager;

// Records which presets reach the device (each preset has its own pattern).
class HapticRecorder : public engine::RumbleDevice {
public:
    // A pattern is recognised only by its duration, so two presets of equal length would both be
    // recorded for one call. A pattern that matches no preset leaves the list unchanged.
    bool rumble(const engine::RumblePattern& pattern) override {
        for (HapticPreset preset : {HapticPreset::LightImpact, HapticPreset::SoftImpact, HapticPreset::HeavyImpact,
                                    HapticPreset::Failure, HapticPreset::Success})
            if (engine::Haptics::patternOf(preset).milliseconds == pattern.milliseconds) played.push_back(preset);
        return true;
    }
    // Grows in call order until a test clears it, so an expectation on it covers everything since
    // the last clear.
    std::vector<HapticPreset> played;
};

// Owns the world, the clean settings and the recorder for one test. Nothing creates a manager
// until makeManager runs, so a test can store a setting first.
class Sounds : public ::testing::Test {
protected:
    void SetUp() override {
        gameState.begin("sfx", false);
        // The device is global to the process, so TearDown takes it out again; otherwise later
        // tests would still report to this recorder.
        engine::Haptics::setDevice(haptics);
        world.addSystem(std::make_unique<engine::AudioSystem>(engine::AudioOutput::Silent));
    }
    void TearDown() override {
        engine::Haptics::setDevice(nullptr);
        gameState.end();
    }

    // A manager with one second-long sound per source and both settings toggles.
    SFXManager& makeManager() {
        auto& object = engine::GameObject::create("SFXManager");
        object.setTag("SFXManager");
        auto& manager = object.addComponent<SFXManager>();
        for (auto& [name, field] : sourceFields()) {
            auto& source = engine::GameObject::create(name).addComponent<engine::AudioSource>();
            // 8000 samples at 8000 per second on one channel last one second, about 60 test
            // frames, so a sound started in a call is still playing when it is checked a frame
            // later.
            source.setClip(std::make_shared<engine::AudioClip>(
                name, engine::PcmSound{8000, 1, std::vector<std::int16_t>(8000, 1000)}));
            // The table of member pointers both fills the fields here and reads them back in
            // playing and stopAll, so a source added to the table is covered by all three.
            manager.*field = &source;
        }
        manager.vibrationOn = &engine::GameObject::create("VibrationOn");
        manager.vibrationOff = &engine::GameObject::create("VibrationOff");
        world.frame(1.0 / 60); // start: reads the setting
        return manager;
    }
    // The map orders entries by name, and playing reports in that order. Expected lists with more
    // than one sound must therefore be sorted alphabetically.
    static const std::map<std::string, engine::Ref<engine::AudioSource> SFXManager::*>& sourceFields() {
        static const std::map<std::string, engine::Ref<engine::AudioSource> SFXManager::*> fields{
            {"hit", &SFXManager::hitSfx},         {"load", &SFXManager::loadSfx},   {"reward", &SFXManager::rewardSfx},
            {"glass", &SFXManager::glassSfx},     {"stone", &SFXManager::stoneSfx}, {"metal", &SFXManager::metalSfx},
            {"wood", &SFXManager::woodSfx},       {"explosion", &SFXManager::explosionSfx},
            {"pop", &SFXManager::popSfx},         {"merge", &SFXManager::mergeSfx},
            {"levelEnd", &SFXManager::levelEndSfx}};
        return fields;
    }
    // The names of the sources now sounding.
    static std::vector<std::string> playing(const SFXManager& manager) {
        std::vector<std::string> names;
        // Every source is dereferenced here and in stopAll, so neither helper may be used once a
        // test has cleared one of the fields.
        for (const auto& [name, field] : sourceFields())
            if ((manager.*field)->isPlaying()) names.push_back(name);
        return names;
    }
    static void stopAll(SFXManager& manager) {
        for (const auto& [name, field] : sourceFields()) (manager.*field)->stop();
    }

    engine::World world;
    test_support::FreshGameState gameState;
    std::shared_ptr<HapticRecorder> haptics = std::make_shared<HapticRecorder>();
};

TEST_F(Sounds, TheVibrationSettingDefaultsToOnAndOnlyOneMeansOn) {
    // An empty stored value means the key is absent, which counts as on. Any present value other
    // than 1 counts as off, including 2 and -1.
    const struct {
        std::optional<int> stored;
        bool on;
    } cases[] = {{std::nullopt, true}, {1, true}, {0, false}, {2, false}, {-1, false}};
    for (const auto& c : cases) {
        engine::SettingsStore::instance().deleteAll();
        if (c.stored) engine::SettingsStore::instance().setInt("vibration", *c.stored);
        // The setting is read at start, so every case needs a new manager created after the value
        // is stored.
        SFXManager& manager = makeManager();
        EXPECT_EQ(manager.VibrationEnabled(), c.on) << c.stored.value_or(-99);
        EXPECT_EQ(manager.vibrationOn->activeSelf(), c.on);
        EXPECT_EQ(manager.vibrationOff->activeSelf(), !c.on);
    }
}

TEST_F(Sounds, EachOperationPlaysItsSoundAndHaptic) {
    SFXManager& manager = makeManager();
    const BoatsScriptableObject::Boat boat;
    // The sign of the gate value picks the branch: above zero gives pop with a light tap, zero or
    // below gives hit with the failure pattern. The 0.5 case guards against truncation to an
    // integer, which would turn it into 0 and play the wrong sound.
    const struct {
        const char* name;
        std::function<void()> call;
        std::vector<std::string> sounds;
        std::vector<HapticPreset> haptics;
    } cases[] = {
        {"GateEnter(500)", [&] { manager.GateEnter(500); }, {"pop"}, {HapticPreset::LightImpact}},
        {"GateEnter(0.5)", [&] { manager.GateEnter(0.5f); }, {"pop"}, {HapticPreset::LightImpact}},
        {"GateEnter(0)", [&] { manager.GateEnter(0); }, {"hit"}, {HapticPreset::Failure}},
        {"GateEnter(-2000)", [&] { manager.GateEnter(-2000); }, {"hit"}, {HapticPreset::Failure}},
        {"PickUp", [&] { manager.PickUp(); }, {"reward"}, {HapticPreset::LightImpact}},
        {"Evolution", [&] { manager.Evolution(boat); }, {"merge"}, {HapticPreset::SoftImpact}},
        {"MergeSfx", [&] { manager.MergeSfx(); }, {"merge"}, {HapticPreset::LightImpact}},
        {"LoadSfx", [&] { manager.LoadSfx(); }, {"load"}, {}},
        {"GateHitSfx", [&] { manager.GateHitSfx(); }, {"wood"}, {}},
        {"BrickHitSfx", [&] { manager.BrickHitSfx(); }, {"stone"}, {}},
        {"PopSfx", [&] { manager.PopSfx(); }, {"pop"}, {HapticPreset::LightImpact}},
        {"GiftBoxSFX", [&] { manager.GiftBoxSFX(); }, {"pop"}, {HapticPreset::LightImpact}},
        {"ExplosionSfx", [&] { manager.ExplosionSfx(); }, {"explosion"}, {HapticPreset::LightImpact}},
        {"FinishLevel", [&] { manager.FinishLevel(3); }, {"levelEnd"}, {HapticPreset::Success}},
        {"VibrateLight", [&] { manager.VibrateLight(); }, {}, {HapticPreset::LightImpact}},
        {"VibrateSoft", [&] { manager.VibrateSoft(); }, {}, {HapticPreset::SoftImpact}},
        {"VibrateHeavy", [&] { manager.VibrateHeavy(); }, {}, {HapticPreset::HeavyImpact}},
        {"VibrateFail", [&] { manager.VibrateFail(); }, {}, {HapticPreset::Failure}},
    };
    for (const auto& c : cases) {
        // No frame passes between cases, so without this the one-second sound of the case before
        // would still be listed as playing.
        stopAll(manager);
        haptics->played.clear();
        c.call();
        EXPECT_EQ(playing(manager), c.sounds) << c.name;
        EXPECT_EQ(haptics->played, c.haptics) << c.name;
    }
}

TEST_F(Sounds, TurningVibrationOffSilencesEveryHapticButTheLevelFinish) {
    SFXManager& manager = makeManager();
    manager.TurnOnVibration(false);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine::SettingsStore::instance().getInt("vibration", -1), 0);
    EXPECT_FALSE(manager.vibrationOn->activeSelf());
    EXPECT_TRUE(manager.vibrationOff->activeSelf());
    EXPECT_TRUE(haptics->played.empty()) << "no tap when turned off";

    manager.VibrateLight();
    manager.VibrateSoft();
    manager.VibrateHeavy();
    manager.VibrateFail();
    manager.GateEnter(100);
    manager.GateEnter(-100);
    manager.PickUp();
    manager.ExplosionSfx();
    EXPECT_TRUE(haptics->played.empty());
    // The level finish ignores the setting, so its success pattern is the only entry after all the
    // silenced calls.
    manager.FinishLevel(1);
    EXPECT_EQ(haptics->played, std::vector<HapticPreset>{HapticPreset::Success});

    haptics->played.clear();
    // Turning vibration on gives one light tap as confirmation, while turning it off gives none.
    manager.TurnOnVibration(true);
    EXPECT_EQ(engine::SettingsStore::instance().getInt("vibration", -1), 1);
    EXPECT_TRUE(manager.vibrationOn->activeSelf());
    EXPECT_FALSE(manager.vibrationOff->activeSelf());
    EXPECT_EQ(haptics->played, std::vector<HapticPreset>{HapticPreset::LightImpact});
}

TEST_F(Sounds, TheObstacleHitSoundFollowsTheObstaclesHealth) {
    SFXManager& manager = makeManager();
    // The expected volume is health times 0.025, with no upper cap: 250 gives 6.25. The pitch
    // rises as health falls, by 0.15 * (100 - health) / 99, held between 1.0 and 1.15. Health 50
    // gives about 1.076; health 0 would give 1.1515 without the limit.
    const struct {
        int health;
        float volume;
        float pitch;
    } cases[] = {
        {100, 2.5f, 1.0f}, {250, 6.25f, 1.0f}, {50, 1.25f, 1.0f + 0.15f * 50.0f / 99.0f},
        {1, 0.025f, 1.15f}, {0, 0.0f, 1.15f},
    };
    for (const auto& c : cases) {
        manager.ObstacleDestroy(c.health);
        EXPECT_NEAR(manager.hitSfx->volume(), c.volume, 1e-5f) << c.health;
        EXPECT_NEAR(manager.hitSfx->pitch(), c.pitch, 1e-5f) << c.health;
        EXPECT_TRUE(manager.hitSfx->isPlaying());
    }
}

TEST_F(Sounds, TheMaterialSoundFollowsOneFrameLater) {
    // Only the exact values 0, 1, 5, 50 and 100 have a material sound. These are not ranges, as 7
    // and 99 show: they play the hit alone.
    const struct {
        int health;
        std::vector<std::string> material;
    } cases[] = {{0, {"reward"}}, {1, {"glass"}}, {5, {"wood"}}, {50, {"stone"}}, {100, {"metal"}}, {7, {}}, {99, {}}};
    SFXManager& manager = makeManager();
    for (const auto& c : cases) {
        stopAll(manager);
        manager.ObstacleDestroy(c.health);
        // Checked before any frame runs: the hit starts inside the call, the material sound does
        // not.
        EXPECT_EQ(playing(manager), std::vector<std::string>{"hit"}) << c.health;
        world.frame(1.0 / 60);
        std::vector<std::string> expected = c.material;
        expected.push_back("hit");
        // Matches the name order of playing; for health 5 the list wood, hit becomes hit, wood.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(playing(manager), expected) << c.health;
    }
}

TEST_F(Sounds, RepeatedMaterialSoundsRiseInPitchExceptMetal) {
    SFXManager& manager = makeManager();
    // Three wood hits end at 1.03, which fits 0.01 added per hit. Multiplying by 1.01 each time
    // would give about 1.0303 and fall outside the tolerance.
    for (int i = 0; i < 3; ++i) {
        manager.ObstacleDestroy(5);
        manager.ObstacleDestroy(100);
        world.frame(1.0 / 60);
    }
    EXPECT_NEAR(manager.woodSfx->pitch(), 1.03f, 1e-5f);
    EXPECT_FLOAT_EQ(manager.metalSfx->pitch(), 1.0f);
}

TEST_F(Sounds, AMissingSourceIsSkippedAndTheHapticStillPlays) {
    SFXManager& manager = makeManager();
    // A positive gate value needs this source, so the call meets the empty reference. It must log
    // a warning naming the field and still go on to the haptic.
    manager.popSfx.reset();
    engine::LogCapture capture;
    manager.GateEnter(10);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Warning, "popSfx"));
    EXPECT_EQ(haptics->played, std::vector<HapticPreset>{HapticPreset::LightImpact});
}

} // namespace
