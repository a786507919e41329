#pragma once
#include "BoatScriptable/BoatsScriptableObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/services/Haptics.h"

#include <vector>

namespace Quirn::Common {

// The game's sound effects and haptics, and the player's vibration setting (settings key
// "vibration": 1 on, anything else off, absent on).
class SFXManager : public engine::Component {
public:
    static constexpr const char* kVibrationKey = "vibration";

    engine::Ref<engine::GameObject> vibrationOn;
    engine::Ref<engine::GameObject> vibrationOff;
    engine::Ref<engine::AudioSource> hitSfx;
    engine::Ref<engine::AudioSource> loadSfx;
    engine::Ref<engine::AudioSource> rewardSfx;
    engine::Ref<engine::AudioSource> glassSfx;
    engine::Ref<engine::AudioSource> stoneSfx;
    engine::Ref<engine::AudioSource> metalSfx;
    engine::Ref<engine::AudioSource> woodSfx;
    engine::Ref<engine::AudioSource> explosionSfx;
    engine::Ref<engine::AudioSource> popSfx;
    engine::Ref<engine::AudioSource> mergeSfx;
    engine::Ref<engine::AudioSource> levelEndSfx;
    engine::Ref<engine::AudioSource> winSfx;
    engine::Ref<engine::AudioSource> buttonSfx;
    engine::Ref<engine::AudioSource> eatSfx;
    std::vector<engine::Ref<engine::AudioSource>> collectSfxPool;

    void GateEnter(float money);
    void PickUp();
    void Evolution(const BoatsScriptableObject::Boat& boat);
    void MergeSfx();
    void LoadSfx();
    void GateHitSfx();
    void BrickHitSfx();
    void PopSfx();
    void GiftBoxSFX();
    void ExplosionSfx();
    void ObstacleDestroy(int health);
    // The success haptic plays whatever the vibration setting; `multiplier` is not used.
    void FinishLevel(int multiplier);
    void VibrateLight();
    void VibrateSoft();
    void VibrateHeavy();
    void VibrateFail();
    void TurnOnVibration(bool flag);

    bool VibrationEnabled() const { return _vibrate; }

    static void describe(engine::Fields<SFXManager>& f);

protected:
    void onStart() override;

private:
    engine::Routine ObstacleMaterialSound(int health);
    void ShowVibrationToggle();
    void Vibrate(engine::HapticPreset preset);
    // A source the scene does not set is skipped (logged) so the gameplay call goes on.
    static void Play(const engine::Ref<engine::AudioSource>& source, const char* name);
    static void RaisePitch(const engine::Ref<engine::AudioSource>& source, float step);

    bool _vibrate = true;
};

} // namespace Quirn::Common
