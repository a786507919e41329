#pragma once
#include "Project/Offers/RewardedOffer.h"
#include "engine/content/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The in-run volley offer: a first video turns the single shot into a double, a second into a triple.
// Hidden on the first four levels and once the course ends.
class DoubleShootButton : public RewardedOffer {
public:
    static constexpr const char* PLACEMENT_NAME = "Double_Shot_Button";
    static constexpr const char* PLACEMENT_NAME_TRIPLE = "Triple_Shot_Button";

    static inline engine::OwnedEvent<DoubleShootButton> doubleShotEvent;
    static inline engine::OwnedEvent<DoubleShootButton> tripleShotEvent;

    engine::Ref<engine::Text> buttonText;
    engine::Ref<engine::Image> tripleShootImage;
    engine::Ref<engine::Image> doubleShootImage;
    engine::Ref<engine::Button> button;

    void DoubleShot();
    void DisableDoubleShoot();
    void EnableTripleShoot();
    bool BoughtDouble() const { return _doubleShoot; }

    static void describe(engine::Fields<DoubleShootButton>& f);

protected:
    void onCreate() override;
    void onEnable() override;
    void OnRewarded(const std::string& placement) override;

private:
    engine::GameObject& ButtonObject() const { return button ? button->gameObject() : gameObject(); }

    bool _doubleShoot = false;
};
