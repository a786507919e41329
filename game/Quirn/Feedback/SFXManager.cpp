/*
 * Turns gameplay calls into a sound, a haptic or both. Sounds go through Play, and Vibrate is the
 * gate that drops a haptic while _vibrate is false; the setting never silences a sound. onStart
 * loads _vibrate from the settings store, and TurnOnVibration changes the member, the store and
 * the two toggle objects together. ObstacleDestroy works in two steps: a hit sound shaped by
 * health at once, then a material sound from a routine one frame later.
 */
#include "Quirn/Feedback/SFXManager.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/storage/SettingsStore.h"

namespace Quirn::Common {

// The strings are the registered names and are independent of the C++ ones, so renaming a member
// in C++ leaves them unchanged. Evolution is not registered.
void SFXManager::describe(engine::Fields<SFXManager>& f) {
    f.field("vibrationOn", &SFXManager::vibrationOn);
    f.field("vibrationOff", &SFXManager::vibrationOff);
    f.field("hitSfx", &SFXManager::hitSfx);
    f.field("loadSfx", &SFXManager::loadSfx);
    f.field("rewardSfx", &SFXManager::rewardSfx);
    f.field("glassSfx", &SFXManager::glassSfx);
    f.field("stoneSfx", &SFXManager::stoneSfx);
    f.field("metalSfx", &SFXManager::metalSfx);
    f.field("woodSfx", &SFXManager::woodSfx);
    f.field("explosionSfx", &SFXManager::explosionSfx);
    f.field("popSfx", &SFXManager::popSfx);
    f.field("mergeSfx", &SFXManager::mergeSfx);
    f.field("levelEndSfx", &SFXManager::levelEndSfx);
    f.field("winSfx", &SFXManager::winSfx);
    f.field("buttonSfx", &SFXManager::buttonSfx);
    f.field("eatSfx", &SFXManager::eatSfx);
    f.field("collectSfxPool", &SFXManager::collectSfxPool);
    f.method("GateEnter", &SFXManager::GateEnter);
    f.method("PickUp", &SFXManager::PickUp);
    f.method("MergeSfx", &SFXManager::MergeSfx);
    f.method("LoadSfx", &SFXManager::LoadSfx);
    f.method("GateHitSfx", &SFXManager::GateHitSfx);
    f.method("BrickHitSfx", &SFXManager::BrickHitSfx);
    f.method("PopSfx", &SFXManager::PopSfx);
    f.method("GiftBoxSFX", &SFXManager::GiftBoxSFX);
    f.method("ExplosionSfx", &SFXManager::ExplosionSfx);
    f.method("ObstacleDestroy", &SFXManager::ObstacleDestroy);
    f.method("FinishLevel", &SFXManager::FinishLevel);
    f.method("VibrateLight", &SFXManager::VibrateLight);
    f.method("VibrateSoft", &SFXManager::VibrateSoft);
    f.method("VibrateHeavy", &SFXManager::VibrateHeavy);
    f.method("VibrateFail", &SFXManager::VibrateFail);
    f.method("TurnOnVibration", &SFXManager::TurnOnVibration);
}

void SFXManager::onStart() {
    engine::SettingsStore& settings = engine::SettingsStore::instance();
    // The key is looked up first so that a missing setting is not confused with a stored 0: the
    // first means on, the second off.
    _vibrate = !settings.hasKey(kVibrationKey) || settings.getInt(kVibrationKey) == 1;
    ShowVibrationToggle();
}

void SFXManager::ShowVibrationToggle() {
    // The two objects are complements, so when both are set exactly one is active. Either may be
    // left unset.
    if (vibrationOn) vibrationOn->setActive(_vibrate);
    if (vibrationOff) vibrationOff->setActive(!_vibrate);
}

void SFXManager::TurnOnVibration(bool flag) {
    engine::SettingsStore::instance().setInt(kVibrationKey, flag ? 1 : 0);
    _vibrate = flag;
    ShowVibrationToggle();
    // Turning vibration on is confirmed by a pulse the player can feel; turning it off stays
    // still.
    if (_vibrate) engine::Haptics::play(engine::HapticPreset::LightImpact);
}

void SFXManager::Vibrate(engine::HapticPreset preset) {
    if (_vibrate) engine::Haptics::play(preset);
}

void SFXManager::Play(const engine::Ref<engine::AudioSource>& source, const char* name) {
    if (!source) {
        engine::log::warn("SFXManager: no {} audio source", name);
        return;
    }
    source->play();
}

void SFXManager::RaisePitch(const engine::Ref<engine::AudioSource>& source, float step) {
    // The step is relative to the current pitch, so the result depends on how often the source was
    // raised before.
    if (source) source->setPitch(source->pitch() + step);
}

void SFXManager::GateEnter(float money) {
    // Exactly 0 counts as a bad gate: it takes the hit sound and the failure haptic, as a negative
    // amount does.
    if (money > 0) {
        Play(popSfx, "popSfx");
        Vibrate(engine::HapticPreset::LightImpact);
        return;
    }
    Play(hitSfx, "hitSfx");
    Vibrate(engine::HapticPreset::Failure);
}

void SFXManager::PickUp() {
    Play(rewardSfx, "rewardSfx");
    Vibrate(engine::HapticPreset::LightImpact);
}

// The boat itself has no influence. The sound is the one MergeSfx plays, with a soft haptic in
// place of a light one.
void SFXManager::Evolution(const BoatsScriptableObject::Boat&) {
    Play(mergeSfx, "mergeSfx");
    Vibrate(engine::HapticPreset::SoftImpact);
}

void SFXManager::MergeSfx() {
    Vibrate(engine::HapticPreset::LightImpact);
    Play(mergeSfx, "mergeSfx");
}

void SFXManager::LoadSfx() { Play(loadSfx, "loadSfx"); }

void SFXManager::GateHitSfx() { Play(woodSfx, "woodSfx"); }

void SFXManager::BrickHitSfx() { Play(stoneSfx, "stoneSfx"); }

void SFXManager::PopSfx() {
    Vibrate(engine::HapticPreset::LightImpact);
    Play(popSfx, "popSfx");
}

void SFXManager::GiftBoxSFX() { PopSfx(); }

void SFXManager::ExplosionSfx() {
    Vibrate(engine::HapticPreset::LightImpact);
    Play(explosionSfx, "explosionSfx");
}

void SFXManager::ObstacleDestroy(int health) {
    // Started before the hitSfx test, so an obstacle still gets its material sound when hitSfx is
    // not set.
    startRoutine(ObstacleMaterialSound(health));
    if (!hitSfx) {
        engine::log::warn("SFXManager: no hitSfx audio source");
        return;
    }
    // Volume is linear in health and not limited here: health 1 gives 0.025, 40 gives 1.0 and 100
    // gives 2.5.
    hitSfx->setVolume(static_cast<float>(health) / 50.0f * 1.25f);
    // Weaker obstacles sound higher: health 100 and above gives 1, health 1 and below 1.15.
    const float t = engine::math::clamp01((static_cast<float>(health) - 100.0f) / -99.0f);
    // For health 50, t is -50 / -99, about 0.505, and the pitch about 1.076. The clamp keeps the
    // pitch from 1 to 1.15 for any health.
    hitSfx->setPitch(1.0f + 0.15f * t);
    hitSfx->play();
}

engine::Routine SFXManager::ObstacleMaterialSound(int health) {
    // The wait puts the material sound one frame behind the hit sound.
    co_await engine::wait::nextFrame();
    // The pitch steps add up for the life of each source.
    switch (health) {
    case 0: Play(rewardSfx, "rewardSfx"); break;
    case 1:
        Play(glassSfx, "glassSfx");
        // From a pitch of 1.0, ten glass obstacles bring the source to about 1.10.
        RaisePitch(glassSfx, 0.01f);
        break;
    case 5:
        Play(woodSfx, "woodSfx");
        // GateHitSfx plays this same source, so it is heard at the raised pitch too; BrickHitSfx
        // shares stoneSfx in the same way.
        RaisePitch(woodSfx, 0.01f);
        break;
    case 50:
        Play(stoneSfx, "stoneSfx");
        RaisePitch(stoneSfx, 0.01f);
        break;
    case 100: Play(metalSfx, "metalSfx"); break;
    // Only the exact values above have a material: health 10, for example, gets the hit sound
    // alone.
    default: break;
    }
}

void SFXManager::FinishLevel(int) {
    engine::Haptics::play(engine::HapticPreset::Success);
    Play(levelEndSfx, "levelEndSfx");
}

void SFXManager::VibrateLight() { Vibrate(engine::HapticPreset::LightImpact); }

void SFXManager::VibrateSoft() { Vibrate(engine::HapticPreset::SoftImpact); }

void SFXManager::VibrateHeavy() { Vibrate(engine::HapticPreset::HeavyImpact); }

void SFXManager::VibrateFail() { Vibrate(engine::HapticPreset::Failure); }

} // namespace Quirn::Common

ENGINE_COMPONENT(Quirn::Common::SFXManager, "SFXManager");
