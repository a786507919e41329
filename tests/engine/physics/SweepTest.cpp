#include "PhysicsFixture.h"

#include <algorithm>
#include <set>

using namespace engine;
using namespace engine::testing;

namespace {

constexpr float kSweepStep = 0.02f;

// Moves its object by a fixed speed, each frame (as the fight's projectiles fly) or each physics step.
class Mover : public Component {
public:
    Mover(glm::vec3 velocity, bool perFrame) : velocity_(velocity), perFrame_(perFrame) {}
    void onUpdate() override {
        if (perFrame_) transform().translate(velocity_ * world().clock().deltaTime, Space::World);
    }
    void onPhysicsStep() override {
        if (!perFrame_) transform().translate(velocity_ * kSweepStep, Space::World);
    }

private:
    glm::vec3 velocity_;
    bool perFrame_;
};

// The objects whose log lines name `other` as what entered them.
std::set<std::string> enteredBy(const std::vector<std::string>& log, const std::string& other) {
    std::set<std::string> found;
    const std::string suffix = " trigger-enter " + other;
    for (const std::string& line : log)
        if (line.size() > suffix.size() && line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
            found.insert(line.substr(0, line.size() - suffix.size()));
    return found;
}

} // namespace

enum class Teleport { TransformJump, SetPosition };

struct TeleportCase {
    const char* name;
    bool kinematic;
    bool childTrigger; // the body is solid and carries a trigger on a child (else the body is one trigger)
    Teleport how;
};

void PrintTo(const TeleportCase& jump, std::ostream* out) { *out << jump.name; }

class Teleports : public PhysicsFixture, public ::testing::WithParamInterface<TeleportCase> {};

TEST_P(Teleports, TouchOnlyWhereTheyLandAndSweepOnFromThere) {
    const TeleportCase& jump = GetParam();
    // A frozen boat sent back along a course of coins must not collect them on the way.
    for (int x = 10; x <= 100; x += 10) record(box("coin" + std::to_string(x), {static_cast<float>(x), 0, 0}, {1, 1, 1}, true));
    record(box("beyond", {106, 0, 0}, {0.3f, 1, 1}, true));
    GameObject& mover = box("mover", {0, 0, 0}, {1, 1, 1}, !jump.childTrigger);
    Rigidbody& rigid = body(mover, jump.kinematic, false);
    if (jump.childTrigger) {
        GameObject& sensor = box("sensor", {0, 0, 0}, {1, 1, 1}, true);
        sensor.transform().setParent(&mover.transform());
    }
    const std::string touching = jump.childTrigger ? "sensor" : "mover";
    steps(2);

    if (jump.how == Teleport::SetPosition)
        rigid.setPosition({100, 0, 0});
    else
        mover.transform().setPosition({100, 0, 0});
    steps(2);
    EXPECT_EQ(enteredBy(log, touching), (std::set<std::string>{"coin100"}));

    // Moving on from there (8 units in one step, by the transform) is swept from where it landed.
    log.clear();
    mover.transform().setPosition({108, 0, 0});
    steps(1);
    EXPECT_EQ(enteredBy(log, touching), (std::set<std::string>{"beyond"}));
}

INSTANTIATE_TEST_SUITE_P(
    Sweeps, Teleports,
    ::testing::Values(TeleportCase{"KinematicTriggerTransformJumps", true, false, Teleport::TransformJump},
                      TeleportCase{"KinematicTriggerSetPosition", true, false, Teleport::SetPosition},
                      TeleportCase{"DynamicChildTriggerSetPosition", false, true, Teleport::SetPosition},
                      TeleportCase{"DynamicChildTriggerTransformJumps", false, true, Teleport::TransformJump},
                      TeleportCase{"KinematicChildTriggerSetPosition", true, true, Teleport::SetPosition}),
    [](const auto& info) { return std::string(info.param.name); });

struct MoverCase {
    const char* name;
    bool kinematic;
    bool compound; // two solid children instead of one solid box on the body's object
    bool perFrame;
};

void PrintTo(const MoverCase& shot, std::ostream* out) { *out << shot.name; }

class FastMovers : public PhysicsFixture, public ::testing::WithParamInterface<MoverCase> {};

TEST_P(FastMovers, HitEveryThinChunkTheyFlyThrough) {
    const MoverCase& shot = GetParam();
    // 200 units/s at 50 Hz is 4 units a step; the chunks sit at every 0.2 of that stride, so only a
    // quarter of them hold a step's end pose.
    constexpr int kDepths = 20;
    for (int i = 0; i < kDepths; ++i)
        record(box("chunk" + std::to_string(i), {0, 0, 10.0f + 4.2f * static_cast<float>(i)}, {1, 1, 0.9f}, true));
    GameObject& mover = shot.compound ? object("shot") : box("shot", {0, 0, 0}, {0.2f, 0.2f, 0.2f});
    body(mover, shot.kinematic, false);
    if (shot.compound) {
        for (float x : {-0.2f, 0.2f}) {
            GameObject& part = box("part", {x, 0, 0}, {0.2f, 0.2f, 0.2f});
            part.transform().setParent(&mover.transform());
        }
    }
    mover.addComponent<Mover>(glm::vec3(0, 0, 200.0f), shot.perFrame);
    steps(25); // 100 units: through all of them

    std::set<std::string> hit = enteredBy(log, shot.compound ? "part" : "shot");
    EXPECT_EQ(hit.size(), static_cast<std::size_t>(kDepths));
}

INSTANTIATE_TEST_SUITE_P(
    Sweeps, FastMovers,
    ::testing::Values(MoverCase{"DynamicSolidMovedEachFrame", false, false, true},
                      MoverCase{"DynamicSolidMovedEachStep", false, false, false},
                      MoverCase{"KinematicCompoundMovedEachStep", true, true, false},
                      MoverCase{"DynamicCompoundMovedEachFrame", false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });
