#pragma once
#include "Quirn/Contacts/QuirnOnTrigger.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <string>
#include <vector>

class MultiplierPosition;
class ShootMultiplierManager;

// The floating ring a shot can fly through: the shot's blast grows by `multiplier`, the ring
// vanishes, and three seconds later its manager places the next one.
class ShootMultiplier : public Quirn::Common::QuirnOnTrigger {
public:
    static constexpr double kNextRingSeconds = 3.0;
    static constexpr int kPathSamples = 10;

    float multiplier = 1.0f;
    engine::Ref<ShootMultiplierManager> manager;
    engine::Ref<MultiplierPosition> position;
    // The visible ring; its world-space text is the label.
    engine::Ref<engine::GameObject> model;
    engine::Ref<engine::AudioSource> hitSound;
    std::vector<glm::vec3> pathPoints;

    // A ring hit by a shot (its factor and where it hovered), for the run report.
    static inline engine::OwnedEvent<ShootMultiplier, float, glm::vec3> ringHitEvent;

    static void describe(engine::Fields<ShootMultiplier>& f);

    void SetMultiplier(float factor);
    // "x" and the factor with one decimal.
    static std::string Label(float factor);
    const std::string& LabelText() const { return _label; }
    // A shot's sweep met the ring: the trigger's own filter (layer, `complete`) decides.
    void Pass(engine::GameObject& shot);
    void OnEnter(engine::GameObject& other) override;
    void AddPathPoint(const glm::vec3& point) { pathPoints.push_back(point); }
    void StartPath();

private:
    engine::Routine Hit(engine::GameObject& other);
    engine::Routine FollowPath();

    std::string _label;
};
