#pragma once
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/physics/Rigidbody.h"

#include <memory>

namespace engine {
class Template;
}

// The monster's fireball: homes on the boat (tagged "Player") with a lead that grows with distance
// and a weave from side to side, and takes a random number of points off the boat when it strikes or
// when its life runs out. It vanishes without damage when the monster is destroyed.
class MonsterProjectile : public engine::Component {
public:
    // The fireball struck: the hit power it dealt (also raised for a strike at the end of its life).
    static inline engine::OwnedEvent<MonsterProjectile, int> strikeEvent;

    int minHitPower = 1;
    int maxHitPower = 1;
    engine::Ref<engine::Rigidbody> _rb;
    std::shared_ptr<engine::Template> _explosionPrefab;
    float _speed = 15.0f;
    float _rotateSpeed = 95.0f;
    float _maxDistancePredict = 100.0f;
    float _minDistancePredict = 5.0f;
    float _maxTimePrediction = 5.0f;
    float _deviationAmount = 50.0f;
    float _deviationSpeed = 2.0f;
    float lifeTime = 4.0f;
    // Within this distance of the boat's centre the fireball has struck, contact or not.
    float strikeRadius = 1.5f;

    static void describe(engine::Fields<MonsterProjectile>& f);

    void DestroyProjectile();
    // Hit power of one strike: minHitPower included, maxHitPower excluded (min when they meet).
    int RollHitPower() const;
    // The point the fireball steers for at distance d from its target (see onPhysicsStep).
    float LeadFraction(float distance) const;
    glm::vec3 StandardPrediction() const { return _standardPrediction; }
    glm::vec3 DeviatedPrediction() const { return _deviatedPrediction; }
    bool Complete() const { return _complete; }

protected:
    void onCreate() override;
    void onStart() override;
    void onPhysicsStep() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onCollisionEnter(const engine::Collision& collision) override;

private:
    engine::Routine Life();
    void Strike();
    bool IsTarget(const engine::GameObject& object) const;

    engine::Ref<engine::Rigidbody> _target;
    glm::vec3 _standardPrediction{0.0f};
    glm::vec3 _deviatedPrediction{0.0f};
    bool _complete = false;
};
