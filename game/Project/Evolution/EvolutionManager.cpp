/*
 * Changes the boat when the player's money enters another tier. Evolve() finds the tier and
 * SwapTo() starts one of three swaps, which bring in the model with ReplaceModel() and make the
 * tier current with Apply(). The spin does this at once, while the dive and the dissolve of an old
 * model do it after a tween. Work still to be done waits in `_finishSwap`, and a new swap runs it
 * first, so two swaps do not overlap.
 */
#include "Project/Evolution/EvolutionManager.h"

#include "Project/Evolution/CpiBoat.h"
#include "Project/Shop/MoneyManager.h"
#include "Quirn/Feedback/SFXManager.h"
#include "Runner/Boat/PlayerController.h"
#include "Runner/Camera/CameraManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"

#include <cmath>

ENGINE_COMPONENT(EvolutionManager, "EvolutionManager");

namespace {
constexpr float kDiveDepth = -1.5f;
constexpr float kDissolveOutSeconds = 0.75f;
constexpr float kDissolveInSeconds = 1.5f;
constexpr float kFirstDissolveInSeconds = 2.0f;
} // namespace

void EvolutionManager::describe(engine::Fields<EvolutionManager>& f) {
    f.field("evolveMode", &EvolutionManager::evolveMode);
    f.field("splashEffect", &EvolutionManager::splashEffect);
    f.field("boats", &EvolutionManager::boats);
    f.field("boatsVariant", &EvolutionManager::boatsVariant);
    f.field("currentBoat", &EvolutionManager::currentBoat);
    f.field("boat", &EvolutionManager::boat);
}

EvolutionManager* EvolutionManager::Instance() {
    if (engine::GameObject* tagged = engine::GameObject::findWithTag("EvolutionManager"))
        if (auto* manager = tagged->getComponent<EvolutionManager>()) return manager;
    return engine::findObjectOfType<EvolutionManager>();
}

void EvolutionManager::onCreate() { MoneyManager::moneyEvent.add(this, &EvolutionManager::Evolve); }

const BoatsScriptableObject::Boat* EvolutionManager::TierFor(const BoatsScriptableObject& table, float money) {
    // Both bounds are inclusive and the first match wins: with tiers 0 to 100 and 100 to 200, 100
    // belongs to the first. Money that falls between tiers gives null, and the boat stays as it
    // is.
    for (const BoatsScriptableObject::Boat& tier : table.boats)
        if (tier.minMoney <= money && money <= tier.maxMoney) return &tier;
    return nullptr;
}

void EvolutionManager::Evolve(float money) {
    // Stored even when the tier stays the same, because NextBoatMoney() measures from it.
    _money = money;
    if (!boats) return;
    const BoatsScriptableObject::Boat* tier = TierFor(*boats, money);
    if (tier && tier->power != _power) SwapTo(*tier);
}

float EvolutionManager::NextBoatMoney() const {
    const std::shared_ptr<BoatsScriptableObject>& table = boatsVariant ? boatsVariant : boats;
    if (!table || !_scriptableBoat) return 0.0f;
    // The tier's `power` serves as its table index, so the table has to list boats by power from
    // 0. With 120 money and a next tier from 200 the result is 80; on the last tier it is 0.
    const std::size_t next = static_cast<std::size_t>(_scriptableBoat->power + 1);
    if (next >= table->boats.size()) return 0.0f;
    return std::fabs(table->boats[next].minMoney - _money);
}

engine::GameObject* EvolutionManager::Boat() {
    if (boat) return boat.get();
    if (PlayerController* player = PlayerController::Instance()) return &player->gameObject();
    return nullptr;
}

engine::Rigidbody* EvolutionManager::Body() {
    engine::GameObject* owner = Boat();
    return owner ? owner->getComponent<engine::Rigidbody>() : nullptr;
}

void EvolutionManager::SwapTo(const BoatsScriptableObject::Boat& next) {
    // Completes a swap still under way. The function is moved out before the call because it runs
    // EndSwap(), which clears `_finishSwap` and would otherwise destroy the function while it
    // runs.
    if (_finishSwap) {
        auto finish = std::move(_finishSwap);
        _finishSwap = {};
        finish();
    }
    // Comes after the finish above, since finishing a dive starts a new righting tween that would
    // turn the hull during the next swap.
    _upright.kill();
    if (!Boat()) {
        engine::log::warn("EvolutionManager: there is no boat to carry the model");
        return;
    }
    // Raised after any pending swap has finished, so `_power` is the tier that swap reached.
    swapStartedEvent.raise(_power, next.power, evolveMode);
    switch (evolveMode) {
    case EvolveMode::Normal: SpinSwap(next); break;
    case EvolveMode::DownUp: DiveSwap(next); break;
    case EvolveMode::Dissolve: DissolveSwap(next); break;
    }
}

void EvolutionManager::ReplaceModel(const BoatsScriptableObject::Boat& next) {
    if (currentBoat) engine::destroy(*currentBoat);
    // Cleared first, so that a tier without a model leaves null here, which the swaps check for.
    currentBoat = nullptr;
    if (!next.boat) {
        engine::log::warn("EvolutionManager: the boat \"{}\" has no model", next.boatName);
        return;
    }
    engine::GameObject& model = engine::instantiate(next.boat, &Boat()->transform());
    currentBoat = &model;
    if (PlayerController* player = PlayerController::Instance())
        if (engine::Transform* turning = model.transform().find("Engine")) player->m_Animator = &turning->gameObject();
}

void EvolutionManager::Apply(const BoatsScriptableObject::Boat& next) {
    if (engine::Rigidbody* body = Body()) body->setAngularVelocity(glm::vec3(0.0f));
    _power = next.power;
    // Points into the boat table instead of copying, as do the references held by pending swaps,
    // so the table must stay alive and unchanged meanwhile. It is set before the event, so a
    // listener that calls NextBoatMoney() gets the new tier's answer.
    _scriptableBoat = &next;
    evolutionEvent.raise(next);
    if (CameraManager* camera = CameraManager::Instance()) camera->SetOffset(next);
    if (PlayerController* player = PlayerController::Instance()) player->UpdateWeight(next);
    if (engine::GameObject* sound = engine::GameObject::findWithTag("SFXManager"))
        if (auto* sfx = sound->getComponent<Quirn::Common::SFXManager>()) sfx->Evolution(next);
    _levelEndShootCoolDown = next.levelEndShootCoolDown;
    _boatCanonAOE = next.canonAOE;
    _chunkAOE = next.chunkAOE;
    _sprite = next.sprite;
}

void EvolutionManager::Settle() {
    if (engine::Rigidbody* body = Body()) {
        // Hands the hull back to physics after a dive has made it kinematic; the other swaps call
        // this for the same end state.
        body->setKinematic(false);
        body->setAngularVelocity(glm::vec3(0.0f));
    }
}

void EvolutionManager::EndSwap() {
    for (const engine::Tween& tween : _swapTweens) tween.kill();
    _swapTweens.clear();
    _finishSwap = {};
}

void EvolutionManager::SpinSwap(const BoatsScriptableObject::Boat& next) {
    // Model and tier change before the spin starts, so finishing early only has to straighten
    // things, not replace the model.
    ReplaceModel(next);
    Settle();
    Apply(next);
    if (!currentBoat) return;
    engine::Transform& model = currentBoat->transform();
    engine::Transform& hull = Boat()->transform();
    engine::GameObject& owner = *Boat();
    auto settleUpright = [this, &hull, &owner] {
        Settle();
        _upright = engine::tween::rotate(hull, glm::vec3(0.0f), 0.25f).target(owner);
    };
    engine::Tween spin = engine::tween::localRotate(model, glm::vec3(0, 360, 0), 0.5f, engine::RotateMode::FastBeyond360)
                             .relative()
                             .ease(engine::Ease::OutBack)
                             .target(*currentBoat)
                             .onComplete([this, settleUpright] {
                                 _finishSwap = {};
                                 settleUpright();
                             });
    _swapTweens = {spin};
    engine::Ref<engine::GameObject> spun = currentBoat;
    // Interrupted at, say, 180 degrees, the model and the hull jump straight to no rotation;
    // glm::quat takes w first, so (1, 0, 0, 0) is the identity.
    _finishSwap = [this, spun] {
        EndSwap();
        if (spun) spun->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
        if (engine::GameObject* owner = Boat()) owner->transform().setRotation(glm::quat(1, 0, 0, 0));
        if (engine::Rigidbody* body = Body()) body->setRotation(glm::quat(1, 0, 0, 0));
        Settle();
    };
}

void EvolutionManager::DiveSwap(const BoatsScriptableObject::Boat& next) {
    engine::Transform& hull = Boat()->transform();
    // Taken before the dive moves the hull, as the height to come back to.
    const float surface = hull.localPosition().y;
    // While the tweens move the hull, physics must not move it as well; Settle() frees it again.
    if (engine::Rigidbody* body = Body()) body->setKinematic(true);
    if (splashEffect) engine::instantiate(splashEffect, hull.position(), glm::quat(1, 0, 0, 0));
    // The model is swapped under water; the boat then comes back up to where it sailed.
    auto surfaceWithNewModel = [this, &next, surface] {
        // The roll lasts 0.65 s but the dive only 0.5 s, so the roll is still running here and
        // must be stopped before the hull is set upright.
        EndSwap();
        engine::GameObject* owner = Boat();
        if (!owner) return;
        engine::Transform& hull = owner->transform();
        Settle();
        hull.setRotation(glm::quat(1, 0, 0, 0));
        glm::vec3 at = hull.localPosition();
        // Only the height is restored; the way made forward during the dive is kept.
        at.y = surface;
        hull.setLocalPosition(at);
        if (engine::Rigidbody* body = Body()) {
            // Gives the body the hull's new world pose, so that the two agree when physics takes
            // over.
            body->setPosition(hull.position());
            body->setRotation(hull.rotation());
            // The dive's moves must not carry on as velocity once the body is free again.
            body->setVelocity(glm::vec3(0.0f));
            body->setAngularVelocity(glm::vec3(0.0f));
        }
        ReplaceModel(next);
        Apply(next);
        _upright = engine::tween::rotate(hull, glm::vec3(0.0f), 0.25f).target(*owner);
    };
    _swapTweens = {
        engine::tween::localRotate(hull, glm::vec3(0, 0, 360), 0.65f, engine::RotateMode::FastBeyond360)
            .relative()
            .ease(engine::Ease::Linear)
            .target(*Boat()),
        engine::tween::localMoveY(hull, kDiveDepth, 0.5f).ease(engine::Ease::OutBack).target(*Boat()).onComplete(
            [this] {
                // Empty if SwapTo() has already finished this swap, in which case the model must
                // not be replaced again.
                if (_finishSwap) {
                    auto finish = std::move(_finishSwap);
                    _finishSwap = {};
                    finish();
                }
            }),
        engine::tween::localMoveZ(hull, hull.position().z + 10.0f, 0.5f).target(*Boat()),
    };
    _finishSwap = surfaceWithNewModel;
}

void EvolutionManager::DissolveSwap(const BoatsScriptableObject::Boat& next) {
    // A fade-in still running would pull the dissolve value back towards 0 while this swap raises
    // it.
    _fadeIn.kill();
    CpiBoat* leaving = currentBoat ? currentBoat->getComponent<CpiBoat>() : nullptr;
    if (!leaving) {
        // The first model, or one that cannot dissolve: the new one comes in at once.
        Settle();
        ReplaceModel(next);
        Apply(next);
        FadeIn(kFirstDissolveInSeconds);
        return;
    }
    auto arrive = [this, &next] {
        // Runs once the old model is half dissolved, or earlier if another swap cuts in; until
        // then the old model and its tier stay in force.
        EndSwap();
        ReplaceModel(next);
        Apply(next);
        FadeIn(kDissolveInSeconds);
    };
    engine::Ref<CpiBoat> old(*leaving);
    // Starts from the model's present value, so a boat caught at 0.2 during its fade-in goes from
    // 0.2 to 0.5. The reference is checked on each step because the model may be gone by then.
    _swapTweens = {engine::tween::to([old] { return old ? old->Dissolve() : CpiBoat::kHalfDissolved; },
                                     [old](float value) {
                                         if (old) old->SetDissolve(value);
                                     },
                                     CpiBoat::kHalfDissolved, kDissolveOutSeconds)
                       .ease(engine::Ease::Linear)
                       .target(leaving->gameObject())
                       .onComplete([this] {
                           if (_finishSwap) {
                               auto finish = std::move(_finishSwap);
                               _finishSwap = {};
                               finish();
                           }
                       })};
    _finishSwap = arrive;
}

void EvolutionManager::FadeIn(float seconds) {
    CpiBoat* arriving = currentBoat ? currentBoat->getComponent<CpiBoat>() : nullptr;
    // A model without a CpiBoat simply appears solid.
    if (!arriving) return;
    // Set before the tween is made, so the new model begins at 0.5, where the old one left off,
    // and is not shown solid first.
    arriving->SetDissolve(CpiBoat::kHalfDissolved);
    engine::Ref<CpiBoat> model(*arriving);
    _fadeIn = engine::tween::to([model] { return model ? model->Dissolve() : 0.0f; },
                                [model](float value) {
                                    if (model) model->SetDissolve(value);
                                },
                                0.0f, seconds)
                  .ease(engine::Ease::Linear)
                  .target(arriving->gameObject());
}
