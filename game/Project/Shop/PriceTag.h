#pragma once
#include "BoatScriptable/BoatsScriptableObject.h"
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh3D.h"
#include "engine/ui/Text.h"

#include <vector>

class PunchScale;
class Tweener;

// The money tag that floats above the boat: shows the run money, and when a gate is entered a word
// of praise or regret and the amount, floating up; losses flash the tag red.
class PriceTag : public engine::Component {
public:
    engine::Ref<engine::TextMesh3D> text;
    engine::Ref<engine::Text> textUI;
    std::vector<engine::Ref<Tweener>> positiveFeedback;
    std::vector<engine::Ref<Tweener>> negativeFeedback;
    engine::Ref<Tweener> positiveMoneyText;
    engine::Ref<Tweener> negativeMoneyText;
    engine::Ref<engine::SpriteRenderer> _sprite;

    void UpdateTag(float money);
    void PlayFeedback(float money);
    void AdjustOffset(const BoatsScriptableObject::Boat& boat);

    static void describe(engine::Fields<PriceTag>& f);

protected:
    void onCreate() override;

private:
    void ShowAmount(const engine::Ref<Tweener>& moneyText, const std::string& amount);
    void FlashRed();
    void Punch();
    void FitPlate();

    engine::Ref<PunchScale> _punch;
};
