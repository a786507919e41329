/*
 * Shows one floating number for each hit that knocked chunks loose. A chunk's activation event
 * latches the position through SetFeedback, then the monster's hit event brings the chunk count to
 * StartShowFeedback, which works out the number and starts the StartShow routine. The `_hit` flag
 * links the two: the chunk event has to come first, or the hit shows nothing.
 */
#include "LevelEnd/ShotFeedback/ShootFeedback.h"

#include "LevelEnd/Monster/Chunk.h"
#include "LevelEnd/Monster/Monster.h"
#include "Project/Tweens/Tweener.h"
#include "Quirn/Feedback/CameraShake.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/TextMesh3D.h"

#include <string>

ENGINE_COMPONENT(ShootFeedback, "ShootFeedback");

void ShootFeedback::describe(engine::Fields<ShootFeedback>& f) {
    f.field("lowDamageColor", &ShootFeedback::lowDamageColor);
    f.field("midDamageColor", &ShootFeedback::midDamageColor);
    f.field("highDamageColor", &ShootFeedback::highDamageColor);
    f.field("damageText", &ShootFeedback::damageText);
    f.field("bigHitSound", &ShootFeedback::bigHitSound);
    f.field("positiveFeedback", &ShootFeedback::positiveFeedback);
    f.field("cooldown", &ShootFeedback::cooldown);
}

void ShootFeedback::onStart() {
    Chunk::chunkActivatedStatic.add(this, &ShootFeedback::SetFeedback);
    Monster::monsterHitEvent.add(this, &ShootFeedback::StartShowFeedback);
}

// Five chunks give 500 to 549: exactly 500 is still Low, 501 and up is Mid. Ten chunks reach 1000
// and are High whatever the noise.
ShootFeedback::Tier ShootFeedback::TierOf(int count) {
    if (count >= kHighFrom) return Tier::High;
    return count > kMidAbove ? Tier::Mid : Tier::Low;
}

const engine::Color& ShootFeedback::ColorOf(Tier tier) const {
    switch (tier) {
    case Tier::High: return highDamageColor;
    case Tier::Mid: return midDamageColor;
    case Tier::Low: break;
    }
    return lowDamageColor;
}

// Only the first chunk of a hit says where its number rises.
void ShootFeedback::SetFeedback(glm::vec3 position, int) {
    // The latch stays closed until StartShow opens it, so later chunks of the same hit cannot move
    // the number.
    if (_hit) return;
    _hit = true;
    _firstHitTime = world().clock().time;
    _pos = position;
}

void ShootFeedback::StartShowFeedback(int count) {
    // Without a chunk since the last number, `_pos` would still be the previous hit's place.
    if (!_hit) return;
    // A stream of its own: how many hits a fight has must not shift the run's other random draws.
    _count = engine::Random::stream(kNoiseStream).range(0, kNoise) + count * kPerChunk;
    _lastHitTime = world().clock().time;
    startRoutine(StartShow());
}

void ShootFeedback::Shake() {
    if (engine::GameObject* camera = engine::GameObject::findWithTag("ShootingCamera"))
        if (auto* shake = camera->getComponent<Quirn::Common::CameraShake>()) shake->Shake();
}

engine::Routine ShootFeedback::StartShow() {
    // Reopened before the template check, so that a missing text template does not leave the latch
    // closed for later hits.
    _hit = false;
    const int count = _count;
    if (!damageText) co_return;
    engine::GameObject& made = engine::instantiate(damageText, _pos - glm::vec3(0, 0, kTowardsCamera), engine::math::identity());
    // The routine outlives this frame and the text may be destroyed while it waits; the Ref is
    // tested after each wait before the object is touched again.
    const engine::Ref<engine::GameObject> shown = made;
    const Tier tier = TierOf(count);
    const bool punch = tier == Tier::High;
    if (punch) {
        Shake();
        if (bigHitSound) bigHitSound->play();
    }
    auto* text = made.getComponentInChildren<engine::TextMesh3D>(true);
    if (text) {
        text->color = ColorOf(tier);
        // Kept hidden for one frame and enabled just before the tween starts.
        text->setEnabled(false);
        text->setText("<bounce>" + std::to_string(count) + "</bounce>");
    }
    damageShownEvent.raise(count);
    co_await engine::wait::nextFrame();
    if (!shown) co_return;
    if (text) text->setEnabled(true);
    if (auto* tweener = made.getComponent<Tweener>(); tweener && tweener->text) tweener->startRoutine(tweener->MoveAndFade(kMoveSeconds, punch));
    _count = 0;
    // Counted from after the one-frame wait; it must outlast the 0.75 seconds given to the move,
    // or the text would vanish while still rising.
    co_await engine::wait::seconds(kTextSeconds);
    if (shown) engine::destroy(*shown);
}
