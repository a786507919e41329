/*
 * Keeps the tag's figure and its plate in step with the run money, and plays the show of words and
 * amounts when a gate is entered. Creation subscribes to three static events, and the rest of the
 * work starts from them: the money event carries the new total, the gate event only the change,
 * the evolution event the boat whose height offset applies. The total and the change both end in a
 * punch of the tag.
 */
#include "Project/Shop/PriceTag.h"

#include "Project/Evolution/EvolutionManager.h"
#include "Project/Shop/MoneyManager.h"
#include "Project/Tweens/PunchScale.h"
#include "Project/Tweens/Tweener.h"
#include "Quirn/Contacts/QuirnOnTrigger.h"
#include "Quirn/Flow/Utils.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"

ENGINE_COMPONENT(PriceTag, "PriceTag");

void PriceTag::describe(engine::Fields<PriceTag>& f) {
    f.field("text", &PriceTag::text);
    f.field("textUI", &PriceTag::textUI);
    f.field("positiveFeedback", &PriceTag::positiveFeedback);
    f.field("negativeFeedback", &PriceTag::negativeFeedback);
    f.field("positiveMoneyText", &PriceTag::positiveMoneyText);
    f.field("negativeMoneyText", &PriceTag::negativeMoneyText);
    f.field("_sprite", &PriceTag::_sprite);
}

void PriceTag::onCreate() {
    _punch = gameObject().getComponent<PunchScale>();
    // A sprite set through the fields wins over the one on this object. It has to be settled
    // before FitPlate, which does nothing without it.
    if (!_sprite) _sprite = gameObject().getComponent<engine::SpriteRenderer>();
    FitPlate();
    Quirn::Common::QuirnOnTrigger::gateEnterEvent.add(this, &PriceTag::PlayFeedback);
    MoneyManager::moneyEvent.add(this, &PriceTag::UpdateTag);
    EvolutionManager::evolutionEvent.add(this, &PriceTag::AdjustOffset);
}

void PriceTag::UpdateTag(float money) {
    const std::string shown = Quirn::Common::Utils::FormatNumber(money) + "$";
    if (text) text->setText(shown);
    if (textUI) textUI->setText(shown);
    FitPlate();
    Punch();
}

// The plate grows and shrinks with the figure, so a long amount ("149.5K$") stays on it and a short one
// hides no more of the course than it needs.
void PriceTag::FitPlate() {
    if (!text || !_sprite || !_sprite->sprite) return;
    const float spriteWidth = _sprite->sprite->worldSize().x;
    // The width is the divisor below.
    if (spriteWidth <= 0) return;
    const float margin = text->fontSize * 0.06f; // about half a letter on either side
    engine::Transform& plate = _sprite->transform();
    glm::vec3 scale = plate.localScale();
    // Only x is fitted. With a text 4 wide at scale 1, font size 5 and a sprite 2 wide, the margin
    // is 0.3 and the scale (4 + 0.6) / 2 = 2.3.
    scale.x = (text->renderedSize().x * text->transform().localScale().x + 2 * margin) / spriteWidth;
    plate.setLocalScale(scale);
}

void PriceTag::PlayFeedback(float money) {
    // An empty praise list turns off the whole feedback, losses included.
    if (positiveFeedback.empty()) return;
    const std::string amount = Quirn::Common::Utils::FormatNumber(money) + "$";
    if (money > 0) {
        const auto& word = positiveFeedback[static_cast<std::size_t>(
            engine::Random::range(0, static_cast<int>(positiveFeedback.size())))];
        if (word) word->FadeInFadeOutText(0.5f);
        ShowAmount(positiveMoneyText, "+" + amount);
    } else {
        // A scene may give no words of regret: the amount and the flash still show.
        if (!negativeFeedback.empty()) {
            const auto& word = negativeFeedback[static_cast<std::size_t>(
                engine::Random::range(0, static_cast<int>(negativeFeedback.size())))];
            if (word) word->FadeInFadeOutText(0.5f);
        }
        // A change of exactly zero comes this way too, and is shown without a sign.
        ShowAmount(negativeMoneyText, (money < 0 ? "-" : "") + amount);
        FlashRed();
    }
    Punch();
}

void PriceTag::ShowAmount(const engine::Ref<Tweener>& moneyText, const std::string& amount) {
    if (!moneyText) return;
    if (moneyText->text) moneyText->text->setText(amount);
    moneyText->startRoutine(moneyText->MoveAndFade(0.3f));
}

void PriceTag::FlashRed() {
    if (!_sprite) return;
    // The tween calls both lambdas after this method has returned, so they hold their own
    // reference and test it each time.
    engine::Ref<engine::SpriteRenderer> sprite = _sprite;
    auto colour = [sprite] { return sprite ? sprite->color : engine::Color::white(); };
    auto paint = [sprite](engine::Color value) {
        if (sprite) sprite->color = value;
    };
    // Red after 0.25 s, white after 0.5 s: the flash ends on white whatever colour it began with.
    engine::tween::sequence()
        .append(engine::tween::to(colour, paint, engine::Color::red(), 0.25f).target(*_sprite))
        .append(engine::tween::to(colour, paint, engine::Color::white(), 0.25f).target(*_sprite));
}

void PriceTag::Punch() {
    if (_punch) _punch->Punch();
}

void PriceTag::AdjustOffset(const BoatsScriptableObject::Boat& boat) {
    if (!text) return;
    glm::vec3 position = transform().localPosition();
    // Only the height changes, and it is set, not added, so repeated evolutions do not pile up.
    position.y = boat.tagOffset;
    transform().setLocalPosition(position);
}
