/*
 * Turns the boat's health events into camera shake, vibration and a screen overlay. HealthChanged
 * stores the health as a percentage, from which SteadyAlpha derives the overlay's resting
 * strength. Flashes and settling share the one tween in _flash, and _flashing keeps a health
 * change from cutting a flash short.
 */
#include "LevelEnd/BoatHealth/DamageFeedback.h"

#include "LevelEnd/BoatHealth/BoatHealth.h"
#include "Quirn/Feedback/CameraShake.h"
#include "Quirn/Feedback/SFXManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/WidgetTweens.h"

#include <algorithm>

ENGINE_COMPONENT(DamageFeedback, "DamageFeedback");

namespace {
constexpr float kShakeSeconds = 0.2f;
const glm::vec3 kShakeStrength{0.0f, 0.0f, 0.35f};
constexpr float kFlashIn = 0.06f;
constexpr float kFlashOut = 0.4f;
constexpr float kSettle = 0.3f;
} // namespace

void DamageFeedback::describe(engine::Fields<DamageFeedback>& f) {
    f.field("screenDamage", &DamageFeedback::screenDamage);
    f.field("maxOverlay", &DamageFeedback::maxOverlay, engine::Range{0, 1});
    f.field("hitFlash", &DamageFeedback::hitFlash, engine::Range{0, 1});
    f.field("lowHealth", &DamageFeedback::lowHealth, engine::Range{1, 100});
}

void DamageFeedback::onCreate() {
    BoatHealth::takeHitEvent.add(this, &DamageFeedback::TakeHitFeedback);
    // The sinking hit does not raise takeHitEvent, so it needs its own subscription to give the
    // same feedback.
    BoatHealth::killEvent.add(this, &DamageFeedback::TakeHitFeedback);
    BoatHealth::healthChangedEvent.add(this, &DamageFeedback::HealthChanged);
    if (screenDamage) screenDamage->setAlpha(SteadyAlpha());
}

// With the defaults, 50 percent health or more gives 0, 25 percent gives 0.8 * 0.5 = 0.4, and no
// health gives 0.8. The threshold is held at 1 or more to keep the division valid.
float DamageFeedback::SteadyAlpha() const {
    const float threshold = std::max(lowHealth, 1.0f);
    return maxOverlay * std::clamp(1.0f - _overlayHealth / threshold, 0.0f, 1.0f);
}

void DamageFeedback::HealthChanged(int current, int max) {
    // Current health can be below 0 after the sinking hit, hence the clamp below. 30 of 120
    // becomes 25 percent; a maximum of 0 counts as no health.
    const float share = max > 0 ? static_cast<float>(current) / static_cast<float>(max) : 0.0f;
    _overlayHealth = 100.0f * std::clamp(share, 0.0f, 1.0f);
    // A flash under way settles on the new strength by itself.
    if (!_flashing) Settle(kSettle);
}

void DamageFeedback::Settle(float seconds) {
    _flash.kill();
    if (screenDamage) _flash = engine::tween::fade(*screenDamage, SteadyAlpha(), seconds).ease(engine::Ease::OutQuad);
}

void DamageFeedback::TakeHitFeedback() {
    // Looked up on the first hit and kept; while it is not found, each later hit tries again.
    if (!_cameraShake)
        if (engine::GameObject* camera = engine::GameObject::findWithTag("ShootingCamera"))
            _cameraShake = camera->getComponentInChildren<Quirn::Common::CameraShake>(true);
    if (_cameraShake) _cameraShake->Shake(kShakeSeconds, kShakeStrength);

    if (screenDamage) {
        // Ends the running fade first, so two tweens never drive the alpha at once.
        _flash.kill();
        _flashing = true;
        // A resting 0.4 flashes to 0.75 with the default hitFlash; 0.8 would reach 1.15 and is
        // capped at 1.
        const float peak = std::min(1.0f, SteadyAlpha() + hitFlash);
        // The flash settles on the strength the health asks for when it ends, not when it began.
        _flash = engine::tween::fade(*screenDamage, peak, kFlashIn)
                     .ease(engine::Ease::OutQuad)
                     .onComplete([this, owner = engine::Ref<DamageFeedback>(this)] {
                         // The component may be gone when the tween completes, so the reference is
                         // tested before any member is touched.
                         if (!owner) return;
                         _flashing = false;
                         Settle(kFlashOut);
                     });
    }

    if (!_sfxManager)
        if (engine::GameObject* holder = engine::GameObject::findWithTag("SFXManager"))
            _sfxManager = holder->getComponent<Quirn::Common::SFXManager>();
    if (_sfxManager) _sfxManager->VibrateLight();
}
