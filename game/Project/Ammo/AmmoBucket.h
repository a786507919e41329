#pragma once
#include "Project/Gates/UpgradeGateHolder.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextMesh3D.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class AmmoBucketUpgradeGate;

// A loading machine over the lane. Packs that fly in add rockets to its rack through a fixed table,
// and every seventh shot on it adds one more; 5, 10 and 15 rockets open its three money gates. Passing
// it (or taking one of its gates) completes it, and later packs go to the next bucket.
class AmmoBucket : public UpgradeGateHolder {
public:
    // Pack size → rockets added (the tutorial's table adds more for small packs).
    static const std::map<int, int> ammoToBucket;
    static const std::map<int, int> ammoToBucketTutorial;

    // Any bucket opened gate `index` (0..2).
    static inline engine::OwnedEvent<AmmoBucket, int> bucketGateOpenedEvent;
    // Any bucket was completed, with the rockets on its rack.
    static inline engine::OwnedEvent<AmmoBucket, int> bucketFinishedEvent;

    bool tutorial = false;
    engine::Ref<engine::Animator> machineAnimator;
    std::string loadAnimTrigger = "Load";
    engine::Ref<engine::ParticleSystem> increasePowerEffect;
    std::vector<int> gateMoneys;
    int bulletHitCount = 7;
    std::vector<engine::Ref<AmmoBucketUpgradeGate>> ammoBucketUpgradeGates;
    std::shared_ptr<engine::Sprite> closedStarSprite;
    std::shared_ptr<engine::Sprite> openStarSprite;
    engine::Ref<engine::GameObject> rocketParent;
    engine::Ref<engine::GameObject> starParent;
    std::vector<engine::Ref<engine::GameObject>> sticks;
    engine::Ref<engine::TextMesh3D> text;
    bool isCompleted = false;
    engine::Event<> ammoBucketCompletedEvent;
    bool firstGate = false;
    bool secondGate = false;
    bool thirdGate = false;

    // `powerMultiplier` is not used.
    void IncreasePower(int power, int powerMultiplier);
    void BulletHit() override;
    void CompleteBucket() override;
    void UpdateGateValues(std::vector<int> values);
    void EnableGate(int index);
    int Power() const { return _power; }
    int EnabledRockets() const { return _enabledRockets; }
    int RackSlots() const { return static_cast<int>(_rocketPositions.size()); }

    // The table's entry for a pack size, clamped to the table's first and last keys.
    static int RocketsFor(const std::map<int, int>& table, int packSize);

    void OnEnter(engine::GameObject& other) override;

    static void describe(engine::Fields<AmmoBucket>& f);

protected:
    void onStart() override;

private:
    void EnableRockets(int power);
    void OpenGatesForRack();
    void OpenStars(std::initializer_list<int> stars);
    void MarkStick(int index, const engine::Color& color);
    bool HasFreeSlot() const { return _enabledRockets < RackSlots(); }

    int _enabledRockets = 0;
    int _power = 0;
    int _bulletHit = 0;
    std::vector<engine::Ref<engine::GameObject>> _rockets;
    std::vector<glm::vec3> _rocketPositions;
    std::vector<engine::Ref<engine::GameObject>> _stars;
};
