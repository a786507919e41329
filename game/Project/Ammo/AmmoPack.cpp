/*
 * Loads a pack one rocket per hit and announces when it is full. The children of `rockets`,
 * gathered at creation, set the capacity, and `_power` is both the number loaded and the index of
 * the next model to show. LoadAmmo() stops counting once Pick() has marked the pack as taken.
 */
#include "Project/Ammo/AmmoPack.h"

#include "Quirn/Feedback/SFXManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

#include <string>

ENGINE_COMPONENT(AmmoPack, "AmmoPack");

void AmmoPack::describe(engine::Fields<AmmoPack>& f) {
    f.field("rockets", &AmmoPack::rockets);
    f.field("rocketFinalPosition", &AmmoPack::rocketFinalPosition);
    f.field("counter", &AmmoPack::counter);
    f.method("LoadAmmo", &AmmoPack::LoadAmmo);
    f.method("Pick", &AmmoPack::Pick);
}

void AmmoPack::onCreate() {
    if (engine::GameObject* sound = engine::GameObject::findWithTag("SFXManager"))
        _sfxManager = sound->getComponent<Quirn::Common::SFXManager>();
    _rockets.clear();
    if (rockets)
        for (engine::Transform* child : rockets->transform().children()) _rockets.emplace_back(child->gameObject());
    SetBackground(engine::Color::grey());
}

void AmmoPack::SetBackground(const engine::Color& color) {
    if (!counter) return;
    engine::Transform* plate = counter->transform().parent();
    if (auto* sprite = plate ? plate->gameObject().getComponent<engine::SpriteRenderer>() : nullptr) sprite->color = color;
}

void AmmoPack::LoadAmmo() {
    if (pick) return;
    if (_power < Capacity()) {
        // With two rockets loaded, this hit shows `_rockets[2]` and the count then becomes 3.
        if (engine::GameObject* rocket = _rockets[static_cast<std::size_t>(_power)].get()) {
            rocket->setActive(true);
            engine::tween::localMoveY(rocket->transform(), rocketFinalPosition, 0.405f);
        }
        _power += 1;
        if (counter) counter->setText(std::to_string(_power));
        if (_sfxManager) _sfxManager->LoadSfx();
    }
    // Tested outside the branch above, so a pack without rocket models, whose capacity is 0, is
    // full on its first hit. `_loaded` is set before the events go out, so they are raised once.
    if (_power >= Capacity() && !_loaded) {
        _loaded = true;
        SetBackground(engine::Color::green());
        packLoadedEvent.raise(Capacity());
        loadedEvent.raise();
    }
}

void AmmoPack::Pick() {
    pick = true;
    if (counter)
        if (engine::Transform* plate = counter->transform().parent()) plate->gameObject().setActive(false);
}
