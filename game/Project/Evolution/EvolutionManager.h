#pragma once
#include "BoatScriptable/BoatsScriptableObject.h"
#include "Project/Evolution/EvolveMode.h"
#include "engine/content/Fields.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <memory>

namespace engine {
class Template;
class Rigidbody;
} // namespace engine

// Picks the boat tier whose money range holds the run money and swaps the boat's model when the
// tier changes (spin, dive or dissolve), then tells everything that depends on the boat.
// A swap still under way when the next tier arrives is finished first, so the boat never carries
// two models and never loses the wrong one.
class EvolutionManager : public engine::Component {
public:
    using EvolutionEvent = engine::OwnedEvent<EvolutionManager, const BoatsScriptableObject::Boat&>;
    static inline EvolutionEvent evolutionEvent;
    // Every swap begun: the tier left (−1 at the first model), the tier reached and the animation.
    static inline engine::OwnedEvent<EvolutionManager, int, int, EvolveMode> swapStartedEvent;

    EvolveMode evolveMode = EvolveMode::Normal;
    std::shared_ptr<engine::Template> splashEffect;
    std::shared_ptr<BoatsScriptableObject> boats;
    std::shared_ptr<BoatsScriptableObject> boatsVariant;
    // The boat's model; the scene may give the placeholder model the boat is authored with.
    engine::Ref<engine::GameObject> currentBoat;
    // The boat whose model is swapped; the player's boat when not set.
    engine::Ref<engine::GameObject> boat;

    void Evolve(float money);
    float NextBoatMoney() const;
    bool Swapping() const { return static_cast<bool>(_finishSwap); }

    int CurrentPower() const { return _power; }
    float CurrentBoatAOE() const { return _boatCanonAOE; }
    float CurrentChunkAOE() const { return _chunkAOE; }
    float CurrentLevelEndShootCooldown() const { return _levelEndShootCoolDown; }
    std::shared_ptr<engine::Sprite> CurrentBoatCrosshair() const { return _sprite; }
    const BoatsScriptableObject::Boat* scriptableBoat() const { return _scriptableBoat; }

    // The first tier of `table` whose range holds `money`, or none.
    static const BoatsScriptableObject::Boat* TierFor(const BoatsScriptableObject& table, float money);
    static EvolutionManager* Instance();

    static void describe(engine::Fields<EvolutionManager>& f);

protected:
    void onCreate() override;

private:
    void SwapTo(const BoatsScriptableObject::Boat& next);
    void SpinSwap(const BoatsScriptableObject::Boat& next);
    void DiveSwap(const BoatsScriptableObject::Boat& next);
    void DissolveSwap(const BoatsScriptableObject::Boat& next);
    void ReplaceModel(const BoatsScriptableObject::Boat& next);
    void Apply(const BoatsScriptableObject::Boat& next);
    void Settle();
    void EndSwap();
    // A dissolving model comes in half dissolved and turns solid over `seconds`.
    void FadeIn(float seconds);
    engine::GameObject* Boat();
    engine::Rigidbody* Body();

    const BoatsScriptableObject::Boat* _scriptableBoat = nullptr;
    int _power = -1;
    float _boatCanonAOE = 0.0f;
    float _chunkAOE = 0.0f;
    float _levelEndShootCoolDown = 0.0f;
    std::shared_ptr<engine::Sprite> _sprite;
    float _money = 0.0f;
    // Brings the running swap to its end at once; empty when no swap runs.
    std::function<void()> _finishSwap;
    std::vector<engine::Tween> _swapTweens;
    // Turns the boat back upright after a swap.
    engine::Tween _upright;
    engine::Tween _fadeIn;
};
