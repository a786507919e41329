/*
 * Collects the bricks of a wall at the start and takes a random one away for each punch. A brick
 * leaves the list before it is thrown, so the list size is what still stands and drives the health
 * bar. When the list runs empty isComplete is set, which is the flag Gate::BlockedByWall reads.
 */
#include "Project/Gates/GateBlock.h"

#include "Project/Gates/HealthBarTween.h"

#include "Quirn/Feedback/SFXManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"

ENGINE_COMPONENT(GateBlock, "GateBlock");

void GateBlock::describe(engine::Fields<GateBlock>& f) {
    f.field("dust", &GateBlock::dust);
    f.field("healthBar", &GateBlock::healthBar);
    f.field("isComplete", &GateBlock::isComplete);
    f.method("PunchBlock", &GateBlock::PunchBlock);
}

void GateBlock::onStart() {
    if (engine::GameObject* sound = engine::GameObject::findWithTag("SFXManager"))
        _sfxManager = sound->getComponent<Quirn::Common::SFXManager>();
    blocks.clear();
    // The wall object's own renderer is left out; counted as a brick, it would be thrown away and
    // destroyed along with the wall.
    for (engine::MeshRenderer* renderer : gameObject().getComponentsInChildren<engine::MeshRenderer>())
        if (&renderer->gameObject() != &gameObject()) blocks.emplace_back(renderer->gameObject());
    blockCountCache = static_cast<int>(blocks.size());
    // A wall without bricks must not block: otherwise a boat arriving before any shot would find
    // the gate closed.
    if (blocks.empty()) isComplete = true;
}

void GateBlock::PunchBlock() {
    if (isComplete) return;
    if (_sfxManager) _sfxManager->BrickHitSfx();
    // Bricks destroyed elsewhere leave empty references. Dropping them first means the random pick
    // hits a living brick, and a wall whose last bricks vanished can still complete.
    std::erase_if(blocks, [](const engine::Ref<engine::GameObject>& brick) { return !brick; });
    if (!blocks.empty()) {
        const auto index = static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(blocks.size())));
        // The reference is taken before the erase, which removes only the list's handle and not
        // the brick itself.
        engine::GameObject& brick = *blocks[index];
        blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(index));
        KnockAway(brick);
    }
    // Has to come before the completion step, which destroys the bar. With 3 of 4 bricks left the
    // bar goes to 0.75.
    ShowHealth();
    if (blocks.empty()) {
        isComplete = true;
        if (healthBar) engine::destroy(healthBar->gameObject());
    }
}

void GateBlock::KnockAway(engine::GameObject& brick) {
    const glm::vec3 forward = transform().forward();
    if (dust) {
        engine::GameObject& puff = engine::instantiate(dust->gameObject(), brick.transform().position() - forward * 0.25f,
                                                       engine::math::identity(), nullptr, {.active = false});
        puff.setActive(true);
    }
    // Loose, it tumbles out of the wall and falls; nothing else needs it.
    brick.transform().setParent(nullptr);
    auto& body = brick.addComponent<engine::Rigidbody>();
    body.addForce(forward * -10.0f, engine::ForceMode::Impulse);
    body.addTorque({5.0f, 0.0f, 0.0f}, engine::ForceMode::Impulse);
    engine::Ref<engine::GameObject> loose = brick;
    // The brick shrinks from 0.6 s to 1.8 s after the hit and is then destroyed. The callback
    // holds a Ref because the brick may be gone by then.
    engine::tween::scale(brick.transform(), 0.0f, 1.2f).delay(0.6f).ease(engine::Ease::InQuad).onComplete([loose] {
        if (loose) engine::destroy(*loose);
    });
}

void GateBlock::ShowHealth() {
    if (!healthBar) return;
    TweenHealthBar(*healthBar, blockCountCache > 0 ? static_cast<float>(blocks.size()) / static_cast<float>(blockCountCache)
                                                   : 0.0f);
}
