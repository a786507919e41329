/*
 * Checks how QuirnOnTrigger turns physics contacts into overridable operations and events. A
 * contact is dropped unless the other object's layer is listed; what passes goes to a virtual such
 * as OnEnter, whose base version raises enterEvent or exitEvent where one applies. RecordingRelay
 * notes the calls and then runs the base, so that a test sees both the operation chosen and the
 * events raised. Most tests call the contact hooks directly through deliver, while others run real
 * physics steps or bind the event from a JSON template.
 */
#include "Quirn/Contacts/QuirnOnTrigger.h"

#include "Quirn/Input/MobileControls.h"
#include "engine/content/ErrorContext.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Quirn::Common::QuirnOnTrigger;

// A relay that notes each forwarded call before doing what the base does, as subclasses do.
class RecordingRelay : public QuirnOnTrigger {
public:
    void OnEnter(engine::GameObject& other) override {
        calls.push_back("OnEnter " + other.name());
        // The base call is what raises the event; an override that left it out would be recorded
        // here while the entered count stayed at 0.
        QuirnOnTrigger::OnEnter(other);
    }
    void OnEnterCollision(const engine::Collision& collision) override {
        // The name is read from the collision's gameObject, so whoever builds a Collision by hand
        // has to fill that pointer.
        calls.push_back("OnEnterCollision " + collision.gameObject->name());
        QuirnOnTrigger::OnEnterCollision(collision);
    }
    void OnEnter2D(engine::GameObject& other) override {
        calls.push_back("OnEnter2D " + other.name());
        QuirnOnTrigger::OnEnter2D(other);
    }
    void OnExit2D(engine::GameObject& other) override {
        calls.push_back("OnExit2D " + other.name());
        QuirnOnTrigger::OnExit2D(other);
    }
    void OnExit(engine::GameObject& other) override {
        calls.push_back("OnExit " + other.name());
        QuirnOnTrigger::OnExit(other);
    }
    void OnStay(engine::GameObject& other) override {
        calls.push_back("OnStay " + other.name());
        QuirnOnTrigger::OnStay(other);
    }
    std::vector<std::string> calls;
};

class Relay : public ::testing::Test {
protected:
    // The relay already exists here, built with the fixture's members. Layer settings are shared
    // by the whole process, so they are reset on both sides of a test.
    void SetUp() override {
        engine::Layers::reset();
        relay.layers = {8, 15};
        relay.enterEvent.add(relay, [this] { ++entered; });
        relay.exitEvent.add(relay, [this] { ++exited; });
    }
    void TearDown() override { engine::Layers::reset(); }

    // An object with a 3D and a 2D collider.
    engine::Collider& colliderOn(const char* name, int layer) {
        auto& object = engine::GameObject::create(name);
        object.setLayer(layer);
        // The 2D collider is not returned, but deliver looks it up on the same object for the 2D
        // contacts.
        object.addComponent<engine::BoxCollider2D>();
        return object.addComponent<engine::BoxCollider>();
    }

    // The world has to be declared before the relay, whose object is created in it while the
    // members are being built.
    engine::World world;
    RecordingRelay& relay = engine::GameObject::create("Gate").addComponent<RecordingRelay>();
    int entered = 0;
    int exited = 0;
};

// The numeric values, from 0 for TriggerEnter to 5 for TriggerExit2D, show up in the failure
// labels.
enum class Contact { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, TriggerEnter2D, TriggerExit2D };

// Calls the relay's hook for one kind of contact without any physics step. The object of other
// must also carry a 2D collider, since the 2D cases dereference the one they look up.
void deliver(QuirnOnTrigger& relay, Contact contact, engine::Collider& other) {
    engine::Collision collision;
    collision.collider = &other;
    collision.gameObject = &other.gameObject();
    switch (contact) {
    case Contact::TriggerEnter: relay.onTriggerEnter(other); break;
    case Contact::TriggerStay: relay.onTriggerStay(other); break;
    case Contact::TriggerExit: relay.onTriggerExit(other); break;
    case Contact::CollisionEnter: relay.onCollisionEnter(collision); break;
    case Contact::TriggerEnter2D: relay.onTriggerEnter2D(*other.gameObject().getComponent<engine::Collider2D>()); break;
    case Contact::TriggerExit2D: relay.onTriggerExit2D(*other.gameObject().getComponent<engine::Collider2D>()); break;
    }
}

TEST_F(Relay, ContactsAreFilteredByLayerAndByComplete) {
    // Setting complete blocks both kinds of 3D entry and everything in 2D, but 3D stay and exit
    // still get through. Stay is forwarded without raising either event.
    const struct {
        Contact contact;
        bool complete;
        std::string call; // forwarded operation; empty: none
        int entered;
        int exited;
    } cases[] = {
        {Contact::TriggerEnter, false, "OnEnter", 1, 0},
        {Contact::TriggerEnter, true, "", 0, 0},
        {Contact::CollisionEnter, false, "OnEnterCollision", 1, 0},
        {Contact::CollisionEnter, true, "", 0, 0},
        {Contact::TriggerExit, false, "OnExit", 0, 1},
        {Contact::TriggerExit, true, "OnExit", 0, 1},
        {Contact::TriggerStay, false, "OnStay", 0, 0},
        {Contact::TriggerStay, true, "OnStay", 0, 0},
        {Contact::TriggerEnter2D, false, "OnEnter2D", 1, 0},
        {Contact::TriggerEnter2D, true, "", 0, 0},
        {Contact::TriggerExit2D, false, "OnExit2D", 1, 0}, // an exit that counts as an entry
        {Contact::TriggerExit2D, true, "", 0, 0},
    };
    engine::Collider& boat = colliderOn("Boat", 8);
    engine::Collider& water = colliderOn("Water", 4);
    for (const auto& c : cases) {
        const std::string label = std::to_string(static_cast<int>(c.contact)) + (c.complete ? " complete" : "");
        relay.complete = c.complete;

        // One relay serves all the cases, so the log and both counters are cleared before each
        // delivery.
        relay.calls.clear();
        entered = exited = 0;
        deliver(relay, c.contact, boat);
        EXPECT_EQ(relay.calls, c.call.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call + " Boat"})
            << label;
        EXPECT_EQ(entered, c.entered) << label;
        EXPECT_EQ(exited, c.exited) << label;

        relay.calls.clear();
        entered = exited = 0;
        deliver(relay, c.contact, water); // layer 4 is not listed
        EXPECT_TRUE(relay.calls.empty()) << label;
        // Neither counter can go below 0, so a sum of 0 means that neither event was raised.
        EXPECT_EQ(entered + exited, 0) << label;
    }
}

TEST_F(Relay, AnEmptyLayerListAcceptsNothing) {
    // An empty list means no layer is accepted, not that filtering is off.
    relay.layers.clear();
    engine::Collider& boat = colliderOn("Boat", 8);
    for (Contact contact : {Contact::TriggerEnter, Contact::TriggerStay, Contact::TriggerExit, Contact::CollisionEnter,
                            Contact::TriggerEnter2D, Contact::TriggerExit2D})
        deliver(relay, contact, boat);
    EXPECT_TRUE(relay.calls.empty());
}

TEST_F(Relay, ACrosshairSweepingAcrossA2DSegmentRaisesTheEntryEventTwice) {
    // Replaces the fixture's layers, so just the crosshair's layer 5 is accepted.
    relay.layers = {5};
    relay.gameObject().addComponent<engine::BoxCollider2D>().setSize({100, 100});
    relay.gameObject().getComponent<engine::BoxCollider2D>()->setTrigger(true);
    auto& crosshair = engine::GameObject::create("Crosshair");
    crosshair.setLayer(5);
    crosshair.transform().setPosition({-200, 0, 0});
    crosshair.addComponent<engine::BoxCollider2D>().setSize({10, 10});
    crosshair.addComponent<engine::Rigidbody2D>().setKinematic(true);
    // 40 steps of 10 units take the crosshair from x = -200 to 200, right across the segment at
    // the origin and out on the far side.
    for (int step = 0; step < 40; ++step) {
        crosshair.transform().translate({10, 0, 0});
        // Making each frame as long as the fixed step keeps movement and physics in pace, so the
        // crosshair cannot make several moves between two physics steps.
        world.frame(world.clock().fixedDeltaTime);
    }
    EXPECT_EQ(relay.calls, (std::vector<std::string>{"OnEnter2D Crosshair", "OnExit2D Crosshair"}));
    // One comes from the entry and one from the 2D exit, which raises enterEvent; that is why
    // exited stays at 0.
    EXPECT_EQ(entered, 2);
    EXPECT_EQ(exited, 0);
}

TEST_F(Relay, ContentBindsTheEntryToAnotherComponent) {
    // The level's shooting trigger switches the sniper's touch input on.
    engine::ErrorContext errors(engine::ReadMode::Strict, "relay-test.json");
    const auto level = engine::Template::parse(R"({ "root": { "name": "Level", "children": [
      { "id": "controls", "name": "MobileControls", "components": [ { "type": "MobileControls" } ] },
      { "id": "trigger", "name": "StartShooting", "components": [ { "type": "QuirnOnTrigger", "layers": [8],
        "enterEvent": [ { "target": "#controls", "component": "MobileControls", "method": "StartGame",
                          "argument": true } ] } ] } ] } })",
                                               errors);
    ASSERT_TRUE(level) << errors.message();
    // This creates a second relay beside the fixture's own. The hooks are called on the one from
    // the template, so the fixture's relay plays no part.
    engine::GameObject& root = engine::instantiate(*level);
    auto* controls = root.getComponentInChildren<Quirn::Common::MobileControls>();
    auto* trigger = root.getComponentInChildren<QuirnOnTrigger>();
    ASSERT_TRUE(controls && trigger);
    EXPECT_EQ(trigger->layers, std::vector<int>{8});
    // Layer 4 is not in the list read from the content, so the bound method must not run yet. The
    // boat on layer 8 then shows that the binding and its argument work.
    trigger->onTriggerEnter(colliderOn("Water", 4));
    EXPECT_FALSE(controls->GameStarted());
    trigger->onTriggerEnter(colliderOn("Boat", 8));
    EXPECT_TRUE(controls->GameStarted());
}

TEST_F(Relay, ABoatCrossingATriggerIsRelayedByThePhysics) {
    relay.gameObject().addComponent<engine::BoxCollider>(glm::vec3(4, 2, 1)).setTrigger(true);
    auto& boat = engine::GameObject::create("Boat");
    boat.setLayer(8);
    boat.transform().setPosition({0, 0, -3});
    boat.addComponent<engine::BoxCollider>(glm::vec3(1, 1, 1));
    auto& body = boat.addComponent<engine::Rigidbody>();
    body.setKinematic(true);
    // The boat moves 30 * 0.25 = 7.5 units, from z = -3 to 4.5, passing through the trigger at the
    // origin and leaving it.
    for (int step = 0; step < 30; ++step) {
        boat.transform().translate({0, 0, 0.25f});
        world.frame(world.clock().fixedDeltaTime);
    }
    ASSERT_FALSE(relay.calls.empty());
    // Only the first and last calls are compared, because the steps spent inside the trigger may
    // add OnStay entries between them.
    EXPECT_EQ(relay.calls.front(), "OnEnter Boat");
    EXPECT_EQ(relay.calls.back(), "OnExit Boat");
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(exited, 1);
}

} // namespace
