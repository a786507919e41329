#pragma once
#include "Quirn/Contacts/QuirnOnTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

// One segment of the level-end multiplier bar: lights up while the sweeping crosshair is over it and
// announces its multiplier to the reward screen.
class UIMultiplier : public Quirn::Common::QuirnOnTrigger {
public:
    // The crosshair entered a segment: its multiplier.
    static inline engine::OwnedEvent<UIMultiplier, float> uiMultiplierEvent;

    float multiplier = 1.0f;
    // Empty: the image on this object and the first text below it.
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Text> text;

    static void describe(engine::Fields<UIMultiplier>& f);

    // The multiplier in its shortest decimal form: 2 → "2", 1.5 → "1.5".
    static std::string Label(float multiplier);

    void OnEnter2D(engine::GameObject& other) override;
    void OnExit2D(engine::GameObject& other) override;
    // The claim landed on this segment.
    void Shoot();

protected:
    void onCreate() override;
    void onStart() override;

private:
    void Highlight(float imageAlpha, float textAlpha);
};
