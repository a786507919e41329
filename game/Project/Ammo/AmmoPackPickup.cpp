/*
 * Takes a pack off the course and flies it to a bucket. A touch and a full pack both lead to
 * PickUp(), which acts once, chooses the bucket at that moment and starts the tweens. The rockets
 * reach the bucket only when the flight ends; with no bucket left the pack shrinks away instead.
 */
#include "Project/Ammo/AmmoPackPickup.h"

#include "Project/Ammo/AmmoBucket.h"
#include "Project/Ammo/AmmoPack.h"
#include "Project/Ammo/RunnerConveyor.h"
#include "Project/Gates/MovingGate.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/tween/Tweens.h"

#include <algorithm>

ENGINE_COMPONENT(AmmoPackPickup, "AmmoPackPickup");

void AmmoPackPickup::describe(engine::Fields<AmmoPackPickup>& f) {
    f.base<Quirn::Common::QuirnOnTrigger>();
    f.field("ammoPack", &AmmoPackPickup::ammoPack);
    f.method("PickUp", &AmmoPackPickup::PickUp);
}

void AmmoPackPickup::onCreate() {
    if (!ammoPack) ammoPack = gameObject().getComponentInParent<AmmoPack>(true);
    _conveyor = engine::findObjectOfType<RunnerConveyor>(true);
    if (ammoPack) ammoPack->loadedEvent.add(this, &AmmoPackPickup::PickUp);
}

void AmmoPackPickup::OnEnter(engine::GameObject& other) {
    QuirnOnTrigger::OnEnter(other);
    PickUp();
}

void AmmoPackPickup::PickUp() {
    if (complete || !ammoPack) return;
    ammoPack->Pick();
    complete = true;
    // The slide has to stop before the flight tweens take over the pack's position.
    if (auto* slide = gameObject().getComponentInParent<MovingGate>(true)) slide->StopTween();
    packPickedEvent.raise(ammoPack->GetPower());
    AmmoBucket* target = _conveyor ? _conveyor->CurrentAmmoBucket() : nullptr;
    if (target) FlyTo(target->gameObject());
    else Vanish(); // every bucket is behind the boat: the pack is collected with nowhere to go
}

void AmmoPackPickup::FlyTo(engine::GameObject& bucket) {
    engine::Transform& pack = ammoPack->transform();
    const glm::vec3 from = pack.position();
    const float bucketZ = bucket.transform().position().z;
    const float distance = bucketZ - from.z;
    const float conveyorX = _conveyor->transform().position().x;

    // The hop takes 0.25 + 0.25 s, as long as the sideways move and the first forward leg, so the
    // pack is low and in line with the conveyor when the run to the bucket begins.
    engine::tween::sequence()
        .append(engine::tween::moveY(pack, 5.0f, 0.25f).ease(engine::Ease::InQuad))
        .append(engine::tween::moveY(pack, 1.2f, 0.25f));
    engine::tween::moveX(pack, conveyorX, 0.5f).ease(engine::Ease::OutQuad);
    engine::Ref<AmmoPack> flying = *ammoPack;
    engine::Ref<AmmoBucket> target = bucket.getComponent<AmmoBucket>();
    // For a pack at z 20 and a bucket at z 100, the first leg ends at z 30 and the second lasts 80
    // / 40 = 2 s. A bucket behind the pack would give a negative time, which is raised to 0.
    engine::tween::sequence()
        .append(engine::tween::moveZ(pack, from.z + 10.0f, 0.5f).ease(engine::Ease::OutQuad))
        .append(engine::tween::moveZ(pack, bucketZ, std::max(0.0f, distance) / 40.0f))
        .onComplete([flying, target] {
            if (!flying) return;
            // The count still equals the one in packPickedEvent, because LoadAmmo() ignores hits
            // after Pick().
            if (target) target->IncreasePower(flying->GetPower(), 1);
            engine::destroy(flying->gameObject());
        })
        .target(pack);
}

void AmmoPackPickup::Vanish() {
    engine::Transform& pack = ammoPack->transform();
    engine::Ref<AmmoPack> flying = *ammoPack;
    engine::tween::moveY(pack, pack.position().y + 4.0f, 0.35f).ease(engine::Ease::InQuad);
    engine::tween::scale(pack, 0.0f, 0.35f).ease(engine::Ease::InBack).onComplete([flying] {
        if (flying) engine::destroy(flying->gameObject());
    });
}
