#include "PhysicsFixture.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <set>

using namespace engine;
using namespace engine::testing;
using Lines = std::vector<std::string>;

namespace {

// Moves its object by a fixed offset every physics step, the way the game moves shots.
class StepMover : public Component {
public:
    explicit StepMover(glm::vec3 perStep) : perStep_(perStep) {}
    // Writes the pose directly and sets no velocity, so the motion shows merely as a change of
    // pose from one step to the next. World space keeps the path straight if the object is
    // rotated.
    void onPhysicsStep() override { transform().translate(perStep_, Space::World); }

private:
    glm::vec3 perStep_;
};

} // namespace

TEST_F(PhysicsFixture, KinematicTriggerCrossingAStaticTriggerEntersStaysAndExits) {
    GameObject& gate = box("gate", {0, 0, 0}, {1, 1, 1}, true);
    GameObject& shot = box("shot", {-2, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
    body(shot, true);
    shot.addComponent<StepMover>(glm::vec3(0.5f, 0, 0));
    record(gate);
    record(shot);

    // Ten steps of 0.5 take the shot from x = -2 to 3. Three of the poses overlap the gate (-0.5,
    // 0 and 0.5), which gives each side one enter, two stays and one exit.
    steps(10);

    // The shot overlaps the gate while its centre is within 0.75 of the gate's: x = -0.5 ... 0.5.
    EXPECT_EQ(squeezed(), (Lines{"gate trigger-enter shot", "shot trigger-enter gate", "gate trigger-stay shot",
                                 "shot trigger-stay gate", "gate trigger-stay shot", "shot trigger-stay gate",
                                 "gate trigger-exit shot", "shot trigger-exit gate"}));
}

TEST_F(PhysicsFixture, AStaticTriggerCarriedByAnAnimatedParentMeetsAnAwakeBodyAndIsFoundWhereItIs) {
    // A monster's limb carries static pieces every step; their bounds must follow them.
    GameObject& limb = object("limb", {0, 0, 0});
    limb.addComponent<StepMover>(glm::vec3(0.25f, 0, 0));
    GameObject& piece = box("piece", {0, 0, 0}, {1, 1, 1}, true);
    piece.transform().setParent(&limb.transform());
    GameObject& ball = object("ball", {4, 0, 0});
    ball.addComponent<SphereCollider>(0.25f);
    body(ball, false, false);
    record(piece);

    steps(8); // the piece is at x = 2: nothing met yet, and a ray at the start misses it
    EXPECT_TRUE(log.empty());
    // A hit here would mean that the query still used the bounds the piece started with.
    EXPECT_FALSE(Physics::raycast({0, -5, 0}, {0, 1, 0}, 10.0f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({2, -5, 0}, {0, 1, 0}, hit, 10.0f));
    EXPECT_EQ(&hit.collider->gameObject(), &piece);

    // The piece reaches the ball when the centres are 0.5 + 0.25 = 0.75 apart, at x = 3.25. The
    // ball has no gravity, so it is still waiting at x = 4.
    steps(8); // carried onto the ball
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "piece trigger-enter ball");
}

TEST_F(PhysicsFixture, FallingBallCollidesEntersStaysAndExitsWhenThrownOff) {
    GameObject& ground = box("ground", {0, -0.5f, 0}, {10, 1, 10});
    // The ground's top is at y = 0 and the ball's underside at 0.1, so the ball falls a short way
    // first and the enter has a speed to report.
    GameObject& ball = object("ball", {0, 0.6f, 0});
    ball.addComponent<SphereCollider>(0.5f);
    Rigidbody& rigid = body(ball);
    ContactRecorder& ballLog = record(ball);
    record(ground);

    steps(30);
    ASSERT_FALSE(log.empty());
    // The ball's recorder was added first, yet the ground is called first: the order follows the
    // colliders, not the receivers.
    EXPECT_EQ(log[0], "ground collision-enter ball");
    EXPECT_EQ(log[1], "ball collision-enter ground");
    // The record is told from the receiver's side, so the ball is `thisCollider` and the ground is
    // the other object.
    const Collision& hit = ballLog.last;
    EXPECT_EQ(hit.gameObject, &ground);
    EXPECT_EQ(hit.thisCollider, ball.getComponent<Collider>());
    // This has to stop the test on failure, because the next line reads the first contact.
    ASSERT_GT(hit.contactCount(), 0);
    EXPECT_NEAR(hit.contacts[0].normal.y, 1.0f, 1e-3f); // from the ground towards the ball
    EXPECT_LT(hit.relativeVelocity.y, -0.5f);           // the ball was falling onto it
    EXPECT_GT(hit.impulse.y, 0.0f);                     // and was pushed up

    // Drops the stays gathered while the ball lay on the ground, so that the comparison below
    // covers the throw alone.
    log.clear();
    rigid.setVelocity({0, 20, 0});
    steps(5);
    // Contacts come from the poses a step starts with: the step that lifts the ball still touches.
    EXPECT_EQ(squeezed(), (Lines{"ground collision-stay ball", "ball collision-stay ground", "ground collision-exit ball",
                                 "ball collision-exit ground"}));
}

struct PairCase {
    const char* name;
    int bodyA; // 0 none, 1 kinematic, 2 dynamic
    bool triggerA;
    int bodyB;
    bool triggerB;
    const char* expected; // first line of A's log, or "" for silence
};

class PairRules : public PhysicsFixture, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PairRules, ReportOnlyPairsWithABody) {
    const PairCase& pair = GetParam();
    GameObject& a = box("a", {0, 0, 0}, {1, 1, 1}, pair.triggerA);
    // The unit boxes overlap by half from the start and gravity is off, so a silent pair can't be
    // explained by distance.
    GameObject& b = box("b", {0.5f, 0, 0}, {1, 1, 1}, pair.triggerB);
    // With 0 the object keeps its collider but gets no body, which makes it static.
    if (pair.bodyA) body(a, pair.bodyA == 1, false);
    if (pair.bodyB) body(b, pair.bodyB == 1, false);
    record(a);
    steps(2);
    // Calling front() on an empty vector is undefined, so silence is turned into an empty string
    // first.
    const std::string first = log.empty() ? "" : log.front();
    EXPECT_EQ(first, pair.expected);
}

// Taken together, the rows say that a trigger pair needs a body of either kind on at least one
// side, while a solid pair needs a dynamic one. Two kinematic boxes are therefore silent as solids
// but report as triggers.
INSTANTIATE_TEST_SUITE_P(
    Contacts, PairRules,
    ::testing::Values(PairCase{"StaticTriggerStaticSolid", 0, true, 0, false, ""},
                      PairCase{"StaticTriggerStaticTrigger", 0, true, 0, true, ""},
                      PairCase{"StaticTriggerKinematicSolid", 0, true, 1, false, "a trigger-enter b"},
                      PairCase{"StaticTriggerKinematicTrigger", 0, true, 1, true, "a trigger-enter b"},
                      PairCase{"KinematicTriggers", 1, true, 1, true, "a trigger-enter b"},
                      PairCase{"StaticTriggerDynamic", 0, true, 2, false, "a trigger-enter b"},
                      PairCase{"KinematicSolids", 1, false, 1, false, ""},
                      PairCase{"KinematicSolidStaticSolid", 1, false, 0, false, ""},
                      PairCase{"DynamicStaticSolid", 2, false, 0, false, "a collision-enter b"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsFixture, ChildColliderReportsToItsObjectAndItsBodysObject) {
    box("gate", {0, 0, 0}, {1, 1, 1}, true);
    GameObject& boat = object("boat", {0, 0, 0});
    body(boat, true);
    // The hull is solid and the gate is a trigger; one trigger in the pair is enough to make it a
    // trigger event.
    GameObject& hull = box("hull", {0, 0, 0}, {1, 1, 1});
    // Parenting is what joins the hull's collider to the boat's body, which was created earlier
    // and has no collider of its own.
    hull.transform().setParent(&boat.transform());
    record(boat);
    record(hull);
    steps(1);
    // A single pair gives two calls on this side: first the collider's own object, then the object
    // that holds the body.
    EXPECT_EQ(log, (Lines{"hull trigger-enter gate", "boat trigger-enter gate"}));
    EXPECT_EQ(hull.getComponent<Collider>()->attachedRigidbody(), boat.getComponent<Rigidbody>());
}

TEST_F(PhysicsFixture, CallsComeInColliderIdOrder) {
    GameObject& shot = box("shot", {0, 0, 0}, {3, 1, 1}, true);
    body(shot, true);
    box("first", {-1, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
    box("second", {1, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
    // It lies between the other two, so sorting by position along x would give first, third,
    // second. Creation order puts it last.
    box("third", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
    record(shot);
    steps(1);
    EXPECT_EQ(log, (Lines{"shot trigger-enter first", "shot trigger-enter second", "shot trigger-enter third"}));
}

TEST_F(PhysicsFixture, ShotAt200UnitsASecondHitsAThinChunkBetweenSteps) {
    // 4 units per 50 Hz step against a 0.9-unit chunk: no step ends inside it.
    GameObject& chunk = box("chunk", {0, 0, 10.2f}, {0.9f, 0.9f, 0.9f}, true);
    GameObject& shot = box("shot", {0, 0, 0}, {0.2f, 0.2f, 0.2f}, true);
    body(shot, true);
    // The shot stands at z = 0, 4, 8, 12 and so on, while an overlap needs z between 9.65 and
    // 10.75 (10.2 give or take 0.45 + 0.1). Testing the end poses alone would miss the chunk.
    shot.addComponent<StepMover>(glm::vec3(0, 0, 200.0f * 0.02f));
    record(chunk);
    steps(6);
    // There is an enter and an exit but no stay, because no step finds the two still overlapping.
    EXPECT_EQ(squeezed(), (Lines{"chunk trigger-enter shot", "chunk trigger-exit shot"}));
}

TEST_F(PhysicsFixture, LayerMatrixSilencesAPair) {
    GameObject& gate = box("gate", {0, 0, 0}, {1, 1, 1}, true);
    GameObject& shot = box("shot", {0, 0, 0}, {1, 1, 1}, true);
    body(shot, true);
    gate.setLayer(9);
    shot.setLayer(10);
    record(gate);
    Layers::setCollision(9, 10, false);
    steps(2);
    EXPECT_TRUE(log.empty());

    // Neither box has moved. Allowing the layers again has to bring up the enter for a pair that
    // already overlaps.
    Layers::setCollision(9, 10, true);
    steps(1);
    EXPECT_EQ(log, (Lines{"gate trigger-enter shot"}));
}

TEST_F(PhysicsFixture, LayerChangeAtRunTimeRefilters) {
    GameObject& gate = box("gate", {0, 0, 0}, {1, 1, 1}, true);
    GameObject& shot = box("shot", {0, 0, 0}, {1, 1, 1}, true);
    body(shot, true);
    // Both boxes still share a layer, so this setting has no effect until the shot moves to layer
    // 12 below.
    Layers::setCollision(0, 12, false);
    record(gate);
    steps(1);
    EXPECT_EQ(log, (Lines{"gate trigger-enter shot"}));
    log.clear();
    shot.setLayer(12);
    steps(2);
    // The boxes still overlap, but the pair is no longer allowed, and that counts as an exit.
    // Removing a collider, by contrast, ends its pairs without one.
    EXPECT_EQ(log, (Lines{"gate trigger-exit shot"}));
}

namespace {

class DestroyOther : public Component {
public:
    // The other object is gone when this returns, so `other` must not be used afterwards, and a
    // call still due to that object has to be dropped.
    void onTriggerEnter(Collider& other) override { destroyImmediate(other.gameObject()); }
};

class DisableSelf : public Component {
public:
    // The object stays alive but inactive, which must also stop the calls still due to its later
    // components.
    void onTriggerEnter(Collider&) override { gameObject().setActive(false); }
};

class Throws : public Component {
public:
    void onTriggerEnter(Collider&) override { throw std::runtime_error("handler broke"); }
};

} // namespace

TEST_F(PhysicsFixture, HandlersMayDestroyOrDisableWhatTheyTouch) {
    GameObject& gate = box("gate", {0, 0, 0}, {1, 1, 1}, true);
    // The gate's collider is older than the shot's, so this handler runs before the shot would
    // hear of the pair.
    gate.addComponent<DestroyOther>();
    GameObject& shot = box("shot", {0, 0, 0}, {1, 1, 1}, true);
    body(shot, true);
    record(shot);
    GameObject& door = box("door", {5, 0, 0}, {1, 1, 1}, true);
    // Added before the recorder, so the door is already inactive when the recorder's turn comes.
    // The mover on the other side hears nothing either.
    door.addComponent<DisableSelf>();
    record(door);
    GameObject& mover = box("mover", {5, 0, 0}, {1, 1, 1}, true);
    body(mover, true);
    record(mover);

    steps(3);
    // The shot died before its own call; the door hid itself after hearing its enter (its recorder
    // comes later on the same object, so it is skipped).
    EXPECT_EQ(log, (Lines{}));
    EXPECT_FALSE(door.activeSelf());
    // The gate and the mover remain: the shot is destroyed, and the inactive door's collider has
    // left the world.
    EXPECT_EQ(physics().colliderCount(), 2u);
}

TEST_F(PhysicsFixture, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    LogCapture capture;
    GameObject& gate = box("gate", {0, 0, 0}, {1, 1, 1}, true);
    // It comes before the recorder on the same object, so the recorded line proves that the calls
    // go on after the exception.
    gate.addComponent<Throws>();
    record(gate);
    GameObject& shot = box("shot", {0, 0, 0}, {1, 1, 1}, true);
    body(shot, true);
    steps(1);
    EXPECT_TRUE(capture.contains(LogLevel::Error, "onTriggerEnter: handler broke"));
    EXPECT_EQ(log, (Lines{"gate trigger-enter shot"}));
}

TEST_F(PhysicsFixture, CollidersAddedAndRemovedAtRunTime) {
    GameObject& gate = box("gate", {0, 0, 0}, {1, 1, 1}, true);
    record(gate);
    GameObject& shot = object("shot");
    // A body without a collider has nothing to touch with, so the first step is silent although
    // both objects are at the same place.
    body(shot, true);
    steps(1);
    EXPECT_TRUE(log.empty());

    // The new collider must join the body that is already there. Left static, it would be silent
    // against the static gate.
    BoxCollider& added = shot.addComponent<BoxCollider>(glm::vec3(1.0f));
    steps(1);
    EXPECT_EQ(log, (Lines{"gate trigger-enter shot"}));

    destroy(added); // at the end of the next frame, which still reports a stay
    steps(1);
    log.clear();
    steps(2);
    // A removed collider's pairs end without exit calls.
    EXPECT_TRUE(log.empty());
    // The gate's collider is the one left.
    EXPECT_EQ(physics().colliderCount(), 1u);
}

TEST_F(PhysicsFixture, ABodyWithSeveralCollidersNamesTheChildThatTouched) {
    GameObject& pad = box("pad", {2, -0.5f, 0}, {1, 1, 1}, true); // under the right wheel only
    // The ground's top is at y = -1 and the pad fills the space from there up to 0. The wheels
    // start with their undersides at 0.1, so the right one passes through the trigger before both
    // land.
    box("ground", {0, -1.5f, 0}, {10, 1, 10});
    GameObject& cart = object("cart", {0, 0.6f, 0});
    // The cart has no collider of its own; the two wheels parented below give the body its shape.
    body(cart);
    GameObject& left = box("left", {-2, 0.6f, 0}, {1, 1, 1});
    GameObject& right = box("right", {2, 0.6f, 0}, {1, 1, 1});
    left.transform().setParent(&cart.transform());
    right.transform().setParent(&cart.transform());
    record(pad);
    record(left);
    record(right);
    steps(40);
    // Looks for a whole line anywhere in the log, since forty steps add many stays whose number
    // doesn't matter here.
    const auto saw = [&](const std::string& line) { return std::find(log.begin(), log.end(), line) != log.end(); };
    EXPECT_TRUE(saw("pad trigger-enter right"));
    EXPECT_FALSE(saw("pad trigger-enter left"));
    EXPECT_TRUE(saw("left collision-enter ground"));
    EXPECT_TRUE(saw("right collision-enter ground"));

    RaycastHit hit;
    ASSERT_TRUE(physics().raycast({-2, 5, 0}, {0, -1, 0}, 10, Layers::kAllLayers, hit));
    // The hit names the wheel as the collider, but its rigidbody and its transform are those of
    // the cart that carries the body.
    EXPECT_EQ(hit.collider, left.getComponent<Collider>());
    EXPECT_EQ(hit.rigidbody, cart.getComponent<Rigidbody>());
    EXPECT_EQ(hit.transform(), &cart.transform());
}

namespace {

// The parts of `log` where `receiver` heard an enter, as the names of the other side.
std::set<std::string> entersHeardBy(const Lines& log, const std::string& receiver) {
    std::set<std::string> heard;
    for (const std::string& line : log) {
        for (const char* kind : {" trigger-enter ", " collision-enter "}) {
            // The spaces around the event belong to the prefix, so "pad" doesn't match a longer
            // name that starts the same way. From "pad trigger-enter part0" the rest, "part0", is
            // kept.
            const std::string prefix = receiver + kind;
            // Searching backwards from position 0 can match just at the start of the line, which
            // makes this a starts-with test.
            if (line.rfind(prefix, 0) == 0) heard.insert(line.substr(prefix.size()));
        }
    }
    return heard;
}

} // namespace

// One cart built from parts on given layers, together with the parts that should count. A set is
// enough, as the order and the number of enters are not under test.
struct ChildLayerCase {
    const char* name;
    bool padIsTrigger; // a trigger pad under a kinematic cart, else a floor under a falling one
    int cartLayer;
    std::vector<int> partLayers;
    std::set<std::string> expected; // the parts the pad hears
};

// Googletest finds this overload by argument type and prints the case's name instead of dumping
// the struct's contents.
void PrintTo(const ChildLayerCase& scene, std::ostream* out) { *out << scene.name; }

class ChildLayers : public PhysicsFixture, public ::testing::WithParamInterface<ChildLayerCase> {};

TEST_P(ChildLayers, EachSolidIsFilteredByItsOwnLayer) {
    const ChildLayerCase& scene = GetParam();
    // The pad goes on layer 11, so parts on layer 10 are ignored and parts on layer 0 are not. The
    // cart's own layer must make no difference.
    Layers::setCollision(10, 11, false);
    GameObject& pad = box("pad", {0, 0, 0}, {6, 1, 6}, scene.padIsTrigger);
    pad.setLayer(11);
    record(pad);
    // Over a trigger the parts overlap the pad at once. Over the floor, whose top is at 0.5, they
    // start at 1.2 with their undersides at 0.7 and have to fall.
    GameObject& cart = object("cart", {0, scene.padIsTrigger ? 0.0f : 1.2f, 0});
    cart.setLayer(scene.cartLayer);
    body(cart, scene.padIsTrigger);
    std::vector<GameObject*> parts;
    for (std::size_t i = 0; i < scene.partLayers.size(); ++i) {
        const int layer = scene.partLayers[i];
        // The layer is part of the name, so the layers within one case must differ for the
        // expected names to be clear. A spacing of 2 leaves a gap of 1 between the unit boxes.
        GameObject& part = box("part" + std::to_string(layer), cart.transform().position() + glm::vec3(2.0f * static_cast<float>(i), 0, 0),
                               {1, 1, 1});
        part.setLayer(layer);
        part.transform().setParent(&cart.transform());
        parts.push_back(&part);
    }
    steps(40);
    EXPECT_EQ(entersHeardBy(log, "pad"), scene.expected);
    // The kinematic cart over a trigger doesn't fall, so there are no heights to check.
    if (scene.padIsTrigger) return;
    // The floor holds up only what collides with it: the rest sinks in (1.0 is where a part rests).
    for (const GameObject* part : parts) {
        // In CompoundOnTheFloor part0 has to stay near 1.0 while part10, on the same body, sinks
        // below 0.9: one body, yet the floor treats its parts differently.
        const bool held = scene.expected.count(part->name()) > 0;
        EXPECT_EQ(part->transform().position().y > 0.9f, held) << part->name() << " at " << part->transform().position().y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Contacts, ChildLayers,
    ::testing::Values(ChildLayerCase{"PartOnAnIgnoredLayerFallsThrough", false, 0, {10}, {}},
                      ChildLayerCase{"PartUnderAnIgnoredCartLands", false, 10, {0}, {"part0"}},
                      ChildLayerCase{"CompoundOnTheFloor", false, 0, {10, 0}, {"part0"}},
                      ChildLayerCase{"CompoundOverATrigger", true, 0, {10, 0}, {"part0"}},
                      ChildLayerCase{"CompoundUnderAnIgnoredCartOverATrigger", true, 10, {0, 10}, {"part0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsFixture, AFastCompoundSweepsEachPartOnItsOwnLayer) {
    Layers::setCollision(10, 11, false);
    GameObject& chunk = box("chunk", {0, 0, 10.2f}, {4, 1, 0.3f}, true);
    chunk.setLayer(11);
    record(chunk);
    GameObject& shot = object("shot");
    body(shot, true);
    for (int layer : {10, 0}) {
        // Both parts cross the chunk, which is 4 wide, at x = -0.5 and 0.5, so the layer alone
        // explains why part10 is not heard.
        GameObject& part = box("part" + std::to_string(layer), {layer == 0 ? 0.5f : -0.5f, 0, 0}, {0.2f, 0.2f, 0.2f});
        part.setLayer(layer);
        part.transform().setParent(&shot.transform());
    }
    // At 4 units a step the parts jump from z = 8 to 12, past the chunk at 10.2. The enter can
    // come from the sweep alone, which therefore has to filter part by part.
    shot.addComponent<StepMover>(glm::vec3(0, 0, 4.0f));
    steps(6);
    EXPECT_EQ(entersHeardBy(log, "chunk"), (std::set<std::string>{"part0"}));
}

TEST_F(PhysicsFixture, APartsLayerChangeAtRunTimeRefilters) {
    GameObject& pad = box("pad", {0, 0, 0}, {2, 1, 2}, true);
    record(pad);
    GameObject& cart = object("cart");
    body(cart, true);
    GameObject& part = box("part", {0, 0, 0}, {1, 1, 1});
    part.transform().setParent(&cart.transform());
    Layers::setCollision(0, 12, false);
    steps(1);
    EXPECT_EQ(log, (Lines{"pad trigger-enter part"}));
    log.clear();
    // The part changes layer while the cart, which holds the body, keeps its own. The filter has
    // to follow the collider's object for the pair to end.
    part.setLayer(12);
    steps(2);
    EXPECT_EQ(log, (Lines{"pad trigger-exit part"}));
}

namespace {

// The names are seen from the receiver: "this" is its own collider, and "other" belongs to
// whatever it touched.
enum class Victim { OtherBody, OtherCollider, ThisCollider };

// The first receiver on an object: destroys one side of the pair at once.
class DestroysOnCollision : public Component {
public:
    explicit DestroysOnCollision(Victim victim) : victim_(victim) {}
    void onCollisionEnter(const Collision& collision) override {
        switch (victim_) {
        // The pointer is used without a null test, so this choice needs an other side that has a
        // body, as the crate does.
        case Victim::OtherBody: destroyImmediate(*collision.rigidbody); break;
        case Victim::OtherCollider: destroyImmediate(*collision.collider); break;
        // The record gives out the receiver's own collider as const, while destroying it needs a
        // mutable object.
        case Victim::ThisCollider: destroyImmediate(*const_cast<Collider*>(collision.thisCollider)); break;
        }
    }

private:
    Victim victim_;
};

// An object the test watches: its address, and whether it still lives.
struct Watched {
    // Used for comparison alone. Once the object is destroyed the address must not be followed;
    // `alive` tells whether it still exists.
    const Object* address;
    Ref<Object> alive;
};

// A later receiver: notes each call, and every pointer in its record that names a destroyed object.
class InspectsCollision : public Component {
public:
    // Keeps addresses, not copies. Both containers have to outlive the last step, and the list may
    // be filled after this component has been built.
    InspectsCollision(Lines& seen, const std::vector<Watched>& watched) : seen_(&seen), watched_(&watched) {}
    void onCollisionEnter(const Collision& collision) override {
        std::string line = gameObject().name() + " heard " + collision.collider->gameObject().name();
        const Object* pointers[] = {collision.collider, collision.rigidbody, collision.transform, collision.thisCollider};
        // A null pointer passes: clearing a field is the right way for a record to drop something
        // that is gone. A non-null pointer to a destroyed object marks the line.
        for (const Object* pointer : pointers)
            for (const Watched& each : *watched_)
                if (pointer && pointer == each.address && !each.alive) line += " (dangling)";
        // Each contact point carries its own two collider pointers, which could go stale even if
        // the main fields were cleared.
        for (const ContactPoint& contact : collision.contacts)
            for (const Watched& each : *watched_)
                if ((contact.thisCollider == each.address || contact.otherCollider == each.address) && !each.alive)
                    line += " (dangling point)";
        seen_->push_back(line);
    }

private:
    Lines* seen_;
    const std::vector<Watched>* watched_;
};

} // namespace

struct VictimCase {
    const char* name;
    Victim victim;
    Lines expected; // what the later receivers heard
};

void PrintTo(const VictimCase& scene, std::ostream* out) { *out << scene.name; }

class ReceiverDestroys : public PhysicsFixture, public ::testing::WithParamInterface<VictimCase> {};

TEST_P(ReceiverDestroys, NoLaterReceiverGetsADanglingRecord) {
    const VictimCase& scene = GetParam();
    // The ground's hull sits below its body's object, so the body's object hears the pair as well.
    GameObject& ground = object("ground");
    body(ground, true);
    GameObject& hull = object("hull", {0, -0.5f, 0});
    hull.transform().setParent(&ground.transform());
    Lines heard;
    std::vector<Watched> watched;
    // The destroying component comes first on the hull, so the two inspectors, one here and one on
    // the body's object, are called after the damage is done.
    hull.addComponent<DestroysOnCollision>(scene.victim);
    hull.addComponent<InspectsCollision>(heard, watched);
    ground.addComponent<InspectsCollision>(heard, watched);
    Collider& hullCollider = hull.addComponent<BoxCollider>(glm::vec3(10, 1, 10)); // after its receivers
    // The crate's underside is at -0.05 and the hull's top at 0, so the two touch from the first
    // step without a fall.
    GameObject& crate = box("crate", {0, 0.45f, 0}, {1, 1, 1});
    Rigidbody& crateBody = body(crate);
    Collider& crateCollider = *crate.getComponent<Collider>();
    // Filled after the inspectors were added but before the first step. Each Ref is taken while
    // its object lives, so that it can report the loss later.
    watched = {{&crateBody, Ref<Object>(crateBody)},
               {&crateCollider, Ref<Object>(crateCollider)},
               {&hullCollider, Ref<Object>(hullCollider)}};
    steps(2);
    EXPECT_EQ(heard, scene.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Contacts, ReceiverDestroys,
    ::testing::Values(
        // The crate still touches (its collider lives); the record drops the body that is gone.
        VictimCase{"TheOtherSidesBody", Victim::OtherBody, {"hull heard crate", "ground heard crate"}},
        // A pair whose collider leaves the world ends there.
        VictimCase{"TheOtherSidesCollider", Victim::OtherCollider, {}},
        VictimCase{"ThisSidesCollider", Victim::ThisCollider, {}}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// Does nothing itself; it takes up an earlier place in the gate's component list so that its
// removal shifts the ones behind it.
class Bystander : public Component {};

// Destroys a component that sits before it on its own object.
class DestroysEarlierComponent : public Component {
public:
    void onTriggerEnter(Collider&) override {
        // The lookup gives null once the bystander is gone, so a second enter would be harmless.
        if (Bystander* bystander = gameObject().getComponent<Bystander>()) destroyImmediate(*bystander);
    }
};

} // namespace

TEST_F(PhysicsFixture, AReceiverThatRemovesAnEarlierComponentDoesNotSilenceTheNextOne) {
    GameObject& gate = box("gate", {0, 0, 0}, {1, 1, 1}, true);
    gate.addComponent<Bystander>();
    gate.addComponent<DestroysEarlierComponent>();
    // The recorder is third in the list. When the second component removes the first, the recorder
    // moves from index 2 to 1, and a loop that simply went on to index 2 would skip it.
    record(gate);
    GameObject& shot = box("shot", {0, 0, 0}, {1, 1, 1}, true);
    body(shot, true);
    steps(1);
    EXPECT_EQ(log, (Lines{"gate trigger-enter shot"}));
}

// A static collider moved by hand onto a standing body's trigger meets it, whether the broadphase
// finds this step's pairs tree against tree or by a search per moved leaf (few of many leaves move).
TEST_F(PhysicsFixture, AStaticMovedByHandOntoAStandingBodysTriggerMeetsIt) {
    GameObject& wall = object("wall");
    body(wall, true, false);
    for (int i = 0; i < 40; ++i) {
        GameObject& piece = box("piece" + std::to_string(i), {static_cast<float>(i) * 2.0f, 0, 0}, glm::vec3(1.0f), true);
        piece.transform().setParent(&wall.transform());
    }
    GameObject& post = box("post", {0, 10, 0}, glm::vec3(1.0f));
    record(post);
    steps(30); // the wall stands: its leaves stay put
    post.transform().setPosition({20, 0, 0});
    steps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"post trigger-enter piece10"}));
}
