#pragma once
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"

namespace Quirn::Common {
class CameraShake;
class SFXManager;
} // namespace Quirn::Common

// What a hit on the boat feels like: the shooting camera shakes, the phone buzzes, and the red
// screen-damage overlay flashes. The overlay's steady strength follows the boat's health once it is low
// (under `lowHealth` percent), so a healthy fight stays clear, the edge deepens as the boat weakens and
// lifts again when the boat is revived.
class DamageFeedback : public engine::Component {
public:
    // The screen-damage overlay: its alpha is the overlay's strength.
    engine::Ref<engine::CanvasGroup> screenDamage;
    // Overlay alpha at no health left, and the extra alpha of one hit's flash.
    float maxOverlay = 0.8f;
    float hitFlash = 0.35f;
    // The share of health, in percent, under which the overlay starts to show.
    float lowHealth = 50.0f;

    static void describe(engine::Fields<DamageFeedback>& f);

    void TakeHitFeedback();
    void HealthChanged(int current, int max);

    // The overlay's "health", 100 (clear) to 0 (darkest).
    float OverlayHealth() const { return _overlayHealth; }
    float SteadyAlpha() const;

protected:
    void onCreate() override;

private:
    void Settle(float seconds);

    float _overlayHealth = 100.0f;
    bool _flashing = false;
    engine::Tween _flash;
    engine::Ref<Quirn::Common::SFXManager> _sfxManager;
    engine::Ref<Quirn::Common::CameraShake> _cameraShake;
};
