/*
 * Checks which components hear contact callbacks as listeners are absent, attached late or enabled
 * late. Components that do not override a hook drop out of its calls once it has been tried on
 * them, yet a contact already under way must still reach a listener that turns up afterwards. The
 * tests let a contact settle first, then add a recorder and compare the shared log after one more
 * step.
 */
#include "PhysicsFixture.h"

#include <algorithm>

using namespace engine;
using namespace engine::testing;
using Lines = std::vector<std::string>;

namespace {

bool contains(const Lines& log, const std::string& line) { return std::find(log.begin(), log.end(), line) != log.end(); }

} // namespace

TEST_F(PhysicsFixture, ComponentsThatLeaveAContactHookAloneStopHearingIt) {
    box("ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject& crate = box("crate", {0, 0.5f, 0}, {1, 1, 1});
    body(crate);
    ContactRecorder& recorder = record(crate);
    // The first step begins the contact and later ones continue it, so both the enter and the stay
    // hook have been tried by now.
    steps(3);
    ASSERT_TRUE(contains(log, "crate collision-stay ground"));
    for (const auto& component : crate.components()) {
        const bool listens = component.get() == &recorder;
        EXPECT_EQ(component->hearsContact(ContactHook::CollisionEnter), listens) << component->typeName();
        EXPECT_EQ(component->hearsContact(ContactHook::CollisionStay), listens) << component->typeName();
        // The crate still rests on the ground, so no exit has been delivered and even components
        // without that hook count as listening.
        EXPECT_TRUE(component->hearsContact(ContactHook::CollisionExit)) << "never asked yet";
    }
}

enum class Arrival { AttachedToTheCollidersObject, AttachedToTheBodysObject, AttachedToTheOtherSide, EnabledLater };

struct ArrivalCase {
    const char* name;
    Arrival arrival;
    const char* expected; // a line the late listener hears on the next step
};

// GoogleTest finds this by argument type and prints the case name in failure messages instead of
// raw bytes.
void PrintTo(const ArrivalCase& late, std::ostream* out) { *out << late.name; }

class LateListeners : public PhysicsFixture, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(LateListeners, HearARestingContactFromTheNextStep) {
    const ArrivalCase& late = GetParam();
    // A crate resting on the ground with nothing listening: nobody is called, until someone arrives.
    GameObject& ground = box("ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject& crate = object("crate", {0, 0.5f, 0});
    body(crate);
    // The collider sits on a child of the body's object, so hull and crate can each be tested as
    // receiver of the same contact.
    GameObject& hull = box("hull", {0, 0.5f, 0}, {1, 1, 1});
    hull.transform().setParent(&crate.transform());
    ContactRecorder* waiting = nullptr;
    if (late.arrival == Arrival::EnabledLater) {
        waiting = &record(hull);
        // Disabled before the first step, so the contact begins without it.
        waiting->setEnabled(false);
    }
    steps(5);
    ASSERT_TRUE(log.empty());

    switch (late.arrival) {
    case Arrival::AttachedToTheCollidersObject: record(hull); break;
    case Arrival::AttachedToTheBodysObject: record(crate); break;
    case Arrival::AttachedToTheOtherSide: record(ground); break;
    case Arrival::EnabledLater: waiting->setEnabled(true); break;
    }
    steps(1);
    // Exactly one line, and a stay rather than an enter, because the pair is already five steps
    // old. The ground hears "hull", the object with the collider, not the crate that owns the
    // body.
    EXPECT_EQ(log, (Lines{late.expected}));
}

INSTANTIATE_TEST_SUITE_P(
    Listeners, LateListeners,
    ::testing::Values(ArrivalCase{"AttachedToTheCollidersObject", Arrival::AttachedToTheCollidersObject, "hull collision-stay ground"},
                      ArrivalCase{"AttachedToTheBodysObject", Arrival::AttachedToTheBodysObject, "crate collision-stay ground"},
                      ArrivalCase{"AttachedToTheOtherSide", Arrival::AttachedToTheOtherSide, "ground collision-stay hull"},
                      ArrivalCase{"EnabledLater", Arrival::EnabledLater, "hull collision-stay ground"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsFixture, ALateListenerGetsTheExitOfAPairThatBeganBeforeIt) {
    GameObject& gate = box("gate", {0, 0, 0}, {1, 1, 1}, true);
    GameObject& shot = box("shot", {0, 0, 0}, {1, 1, 1}, true);
    Rigidbody& rigid = body(shot, true);
    // The overlap begins here, while the gate has no recorder.
    steps(2);
    record(gate);
    rigid.setPosition({5, 0, 0}); // (a teleport: a move would be swept through the gate)
    steps(1);
    EXPECT_EQ(log, (Lines{"gate trigger-exit shot"}));
}
