/*
 * Offers a rewarded video and turns its reward into a revive. ReviveBoat requests the video, the
 * reward comes back through OnRewarded to ReviveAfterAD, and reviveEvent then reaches BoatHealth.
 */
#include "LevelEnd/BoatHealth/Revive.h"

#include "Quirn/State/GameManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/services/PublishingSdk.h"
#include "engine/tween/Tweens.h"

ENGINE_COMPONENT(Revive, "Revive");

void Revive::describe(engine::Fields<Revive>& f) {
    f.field("looseUI", &Revive::looseUI);
    f.field("button", &Revive::button);
    f.method("ReviveBoat", &Revive::ReviveBoat);
}

void Revive::onEnable() {
    RewardedOffer::onEnable();
    if (!button) button = gameObject().getComponent<engine::Button>();
    // Read once per enabling, so button and pulse keep this answer until the object is enabled
    // again.
    const bool available = VideoAvailable();
    if (button) button->interactable = available;
    if (!available) return;
    // A slow pulse that invites the tap while a video can be watched.
    _invite = engine::tween::punchScale(transform(), glm::vec3(0.1f), 1.0f, 1, 0.5f).loops(-1);
}

void Revive::onDisable() {
    _invite.kill();
    // The pulse can be cut off mid-swing; resetting the scale lets the next one start from normal
    // size.
    transform().setLocalScale(glm::vec3(1.0f));
    RewardedOffer::onDisable();
}

void Revive::ReviveBoat() { ShowVideo(PLACEMENT_NAME); }

void Revive::ReviveAfterAD(const std::string& placement) {
    // Rewards for other placements must not revive the boat.
    if (placement != PLACEMENT_NAME) return;
    const int level = Quirn::Common::GameManager::Instance()->playCounter;
    engine::PublishingSdk::instance().levelRevived(engine::LevelType::Regular, level, [] {});
    reviveEvent.raise();
    if (looseUI) looseUI->setActive(false);
}
