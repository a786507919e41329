/*
 * Checks events whose calls are bound in a scene document. A test builds a scene from JSON text,
 * may add listeners in code, raises the event on a probe component and reads the effects from the
 * probes' fields, the log or the objects that can still be found. Bindings run in document order,
 * ahead of the listeners.
 */
#include "ContentTestSupport.h"
#include "TestComponents.h"

#include "engine/content/Dump.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

using contenttest::Probe;
using engine::GameObject;

class ContentEvents : public ::testing::Test {
protected:
    // Returns void because ASSERT_TRUE can only be used in such a function. The path is just the
    // name given to the text, which is passed in directly.
    void build(std::string_view text) {
        const auto result = contenttest::buildSceneText(world, text, "content/scenes/Events.scene.json");
        ASSERT_TRUE(result.ok) << result.message;
    }
    // The object must be active and carry a Probe, since GameObject::find returns null for an
    // inactive or destroyed one.
    static Probe& probe(const char* name) { return *GameObject::find(name)->getComponent<Probe>(); }
    engine::World world;
};

TEST_F(ContentEvents, CallBoundMethodsWithTheirArgumentsThenListeners) {
    // The target component can be named by its own key or appended to the object, as in
    // #door/TestProbe. Follow takes an object reference as its argument.
    build(R"({"objects":[
        {"id":"button","name":"Button","components":[{"type":"TestProbe","fired":[
            {"target":"#door","component":"TestProbe","method":"SetCount","argument":7},
            {"target":"#door/TestProbe","method":"SetLabel","argument":"open"},
            {"target":"#door","component":"TestProbe","method":"Follow","argument":"#button"},
            {"target":"#door","component":"TestProbe","method":"Ping"}]}]},
        {"id":"door","name":"Door","components":[{"type":"TestProbe"}]}]})");
    Probe& door = probe("Door");
    probe("Button").fired.add(door, [&] { door.calls.push_back("listener"); });
    probe("Button").fired.invoke();
    // SetLabel and Follow add nothing to calls, so their effects are checked through label and
    // other.
    EXPECT_EQ(door.calls, (std::vector<std::string>{"SetCount 7", "Ping", "listener"}));
    EXPECT_EQ(door.label, "open");
    EXPECT_EQ(door.other.get(), GameObject::find("Button"));
}

TEST_F(ContentEvents, AValueEventPassesTheRaisedValueWhereNoArgumentIsGiven) {
    build(R"({"objects":[{"id":"a","name":"A","components":[{"type":"TestProbe","counted":[
        {"target":"#a","component":"TestProbe","method":"SetCount"},
        {"target":"#a","component":"TestProbe","method":"SetCount","argument":1}]}]}]})");
    Probe& a = probe("A");
    int heard = 0;
    a.counted.add([&](int value) { heard = value; });
    a.counted.invoke(12);
    // The binding without an argument receives the raised 12, while the other keeps its own 1.
    EXPECT_EQ(a.calls, (std::vector<std::string>{"SetCount 12", "SetCount 1"}));
    EXPECT_EQ(heard, 12);
}

TEST_F(ContentEvents, AFailingCallIsLoggedAndTheRestStillRun) {
    build(R"({"objects":[{"id":"a","name":"A","components":[{"type":"TestProbe","fired":[
        {"target":"#a","component":"TestProbe","method":"Fail"},
        {"target":"#a","component":"TestProbe","method":"Ping"}]}]}]})");
    Probe& a = probe("A");
    bool listened = false;
    a.fired.add([&] { listened = true; });
    engine::LogCapture capture;
    a.fired.invoke();
    // The error names the component type and method along with the failure's message, so a bad
    // binding can be traced to its document.
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "TestProbe.Fail: probe failure"));
    EXPECT_EQ(a.calls, std::vector<std::string>{"Ping"});
    EXPECT_TRUE(listened);
}

TEST_F(ContentEvents, ADestroyedTargetIsSkipped) {
    build(R"({"objects":[
        {"id":"a","name":"A","components":[{"type":"TestProbe","fired":[{"target":"#b","component":"TestProbe","method":"Ping"}]}]},
        {"id":"b","name":"B","components":[{"type":"TestProbe"}]}]})");
    // B goes at once, not at the end of a frame, so the binding's target is already dead when the
    // event is raised.
    engine::destroyImmediate(*GameObject::find("B"));
    engine::LogCapture capture;
    probe("A").fired.invoke();
    EXPECT_EQ(capture.count(engine::LogLevel::Error), 0);
}

TEST_F(ContentEvents, ObjectMethodsNeedNoComponent) {
    build(R"({"objects":[
        {"id":"a","name":"A","components":[{"type":"TestProbe","fired":[{"target":"#panel","method":"SetActive","argument":false}]}]},
        {"id":"panel","name":"Panel"}]})");
    probe("A").fired.invoke();
    // Without a component key, SetActive applies to the object itself. Finding nothing proves the
    // call ran, because find passes over inactive objects.
    EXPECT_EQ(GameObject::find("Panel"), nullptr);
}

TEST_F(ContentEvents, DumpsShowBindingsAndFields) {
    build(R"({"objects":[{"id":"a","name":"A","components":[{"type":"TestLoudProbe","label":"x","volume":2,
        "fired":[{"target":"#a","component":"TestProbe","method":"SetCount","argument":3}]}]}]})");
    // Asking for the base Probe also finds the derived TestLoudProbe, and the binding's TestProbe
    // resolves to it in the same way.
    const std::string dump = engine::dumpComponent(*GameObject::find("A")->getComponent<Probe>());
    // The whole string is compared, so field order and defaults count. The derived type's volume
    // comes last, and the target is shown by object name, #A, although the document refers to it
    // by id, #a.
    EXPECT_EQ(dump,
              R"({"type":"TestLoudProbe","enabled":true,"label":"x","count":0,"speed":1,"percent":0,"layers":[],)"
              R"("extent":{"x":1,"y":1,"z":1},"picks":[1],"low":0,"high":0,"other":null,"peer":null,"anchor":null,)"
              R"("group":[],"fired":[{"target":"#A","component":"TestProbe","method":"SetCount","argument":3}],"counted":[],"volume":2})");
}

// The event is a member of the probe that its binding destroys, so invoke must still reach the
// listeners after the event's own storage is gone.
TEST_F(ContentEvents, ABindingThatDestroysTheEventsOwnObjectStillLetsTheListenersRun) {
    build(R"({"objects":[{"id":"a","name":"A","components":[{"type":"TestProbe",
        "fired":[{"target":"#a","component":"TestProbe","method":"DestroyObjectNow"}]}]}]})");
    int heard = 0;
    probe("A").fired.add([&] { ++heard; });
    probe("A").fired.invoke();
    EXPECT_EQ(GameObject::find("A"), nullptr);
    EXPECT_EQ(heard, 1);

    // The same for an event with a value: the 5 must also outlive the object. The world is reused,
    // hence the new name B.
    build(R"({"objects":[{"id":"b","name":"B","components":[{"type":"TestProbe",
        "counted":[{"target":"#b","component":"TestProbe","method":"DestroyObjectNow"}]}]}]})");
    probe("B").counted.add([&](int value) { heard = value; });
    probe("B").counted.invoke(5);
    EXPECT_EQ(GameObject::find("B"), nullptr);
    EXPECT_EQ(heard, 5);
}

} // namespace
