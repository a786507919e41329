/*
 * Checks that components are found by their own class, by a base class and by an interface that is
 * not a component, with the right pointer and in the right order. One test queries single objects,
 * and another changes a hierarchy step by step and compares the world-wide searches with a plain
 * walk after each step. The last two check that matches are learnt anew in each world and that
 * attaches are counted by type. Objects are created without naming a world, so each test
 * constructs its World first.
 */
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// An interface that is not a component, as a second base: a lookup by it must land on the interface
// part of the object, not on its first byte.
class Hittable {
public:
    virtual ~Hittable() = default;
    virtual int hits() const = 0;
    // Gives the interface part data of its own, in addition to what its virtual functions need.
    int padding[3] = {0, 0, 0};
};

// Component is the first base, so the Hittable part starts further into the object, and converting
// to Hittable* has to move the pointer.
class Target : public engine::Component, public Hittable {
public:
    int hits() const override { return 7; }
};

// Adds nothing to Target, so it tests matching through a base class alone. Plain, below, matches
// neither Target nor Hittable.
class Armoured : public Target {};
class Plain : public engine::Component {};

TEST(ComponentLookup, FindsByClassBaseAndSecondInterfaceAndRemembersNoMatches) {
    engine::World world;
    engine::GameObject& object = engine::GameObject::create("target");
    Plain& plain = object.addComponent<Plain>();
    Armoured& armoured = object.addComponent<Armoured>();

    // Twice each: the first lookup works the answer out, the second reuses it.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(object.getComponent<Plain>(), &plain);
        EXPECT_EQ(object.getComponent<Target>(), &armoured);
        EXPECT_EQ(object.getComponent<Armoured>(), &armoured);
        Hittable* hittable = object.getComponent<Hittable>();
        // The static_cast applies the compiler's own offset and so gives the correct address to
        // compare with. It is an ASSERT because hittable is dereferenced further down.
        ASSERT_EQ(hittable, static_cast<Hittable*>(&armoured));
        // Casting both to void* compares raw addresses. Compared as typed pointers, armoured would
        // first be converted to Hittable* and the difference would vanish.
        EXPECT_NE(static_cast<void*>(hittable), static_cast<void*>(&armoured)); // the offset was applied
        EXPECT_EQ(hittable->hits(), 7);
        EXPECT_EQ(object.getComponents<Hittable>().size(), 1u);
    }
    engine::GameObject& other = engine::GameObject::create("plain only");
    other.addComponent<Plain>();
    // The answers learnt from the first object must not carry over to one that has only a Plain; a
    // lookup without a match gives null.
    EXPECT_EQ(other.getComponent<Hittable>(), nullptr);
    EXPECT_EQ(other.getComponent<Target>(), nullptr);
}

} // namespace

namespace {

// What a walk of the loaded objects finds: roots in order, each depth-first, components in order.
template <class T> std::vector<T*> walkedInOrder(bool includeInactive) {
    std::vector<T*> found;
    // The visitor returns true for every object so that the walk goes on to the end.
    engine::World::current().visitObjects(includeInactive, [&](const engine::GameObject& object) {
        for (T* match : object.getComponents<T>()) found.push_back(match);
        return true;
    });
    return found;
}

// Compares whole vectors, so a wrong order fails just as a missing component does. The single
// search must give the first entry of the walk, or null when the walk finds nothing.
template <class T> void expectFindsAsAWalkDoes(const std::string& step) {
    for (const bool includeInactive : {false, true}) {
        const std::vector<T*> walked = walkedInOrder<T>(includeInactive);
        EXPECT_EQ(engine::findObjectsOfType<T>(includeInactive), walked) << step << ", inactive too: " << includeInactive;
        EXPECT_EQ(engine::findObjectOfType<T>(includeInactive), walked.empty() ? nullptr : walked.front()) << step;
    }
}

// The steps build on each other, so moving or removing one changes what the later ones test. The
// expected result is never written out; it comes from a walk made after each step.
TEST(ComponentLookup, FindingByTypeGivesTheOrderOfAWalkThroughEveryChangeOfTheHierarchy) {
    engine::World world;
    engine::GameObject& a = engine::GameObject::create("a");
    engine::GameObject& b = engine::GameObject::create("b");
    engine::GameObject& c = engine::GameObject::create("c");
    b.addComponent<Armoured>();
    a.addComponent<Target>();
    c.addComponent<Plain>();
    c.addComponent<Target>();
    a.addComponent<Armoured>(); // two on one object: in the object's own order
    // Filled in by the step that makes a new root, so the step that queues d for removal has to
    // come later.
    engine::GameObject* d = nullptr;

    // The lambdas capture by reference and act on the same objects. After "b first under a", for
    // instance, a has the children b and c, so a search for Target gives a's two matches, then
    // b's, then c's.
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"as made", [] {}},
        {"c under a", [&] { c.transform().setParent(&a.transform()); }},
        {"b under c", [&] { b.transform().setParent(&c.transform()); }},
        {"b first under a", [&] { b.transform().setParent(&a.transform()); b.transform().setSiblingIndex(0); }},
        {"a inactive", [&] { a.setActive(false); }},
        {"a active, c inactive", [&] { a.setActive(true); c.setActive(false); }},
        {"a new root with one", [&] { d = &engine::GameObject::create("d"); d->addComponent<Armoured>(); }},
        {"c back to the roots", [&] { c.setActive(true); c.transform().setParent(nullptr); }},
        {"a's first removed now", [&] { engine::destroyImmediate(*a.getComponent<Target>()); }},
        {"d queued for removal", [&] { engine::destroy(*d); }},
        {"b queued for removal", [&] { engine::destroy(b); }},
        {"after the frame", [&] { world.frame(0.02); }},
    };
    // The searches run after every single change, so objects queued for removal are checked both
    // before and after the frame that follows.
    for (const auto& [name, change] : steps) {
        change();
        expectFindsAsAWalkDoes<Target>(name);
        expectFindsAsAWalkDoes<Hittable>(name);
        expectFindsAsAWalkDoes<Plain>(name);
    }
}

TEST(ComponentLookup, WhatATypeMatchesIsLearntAfreshInEachWorld) {
    {
        // The inner scope ends this world before the second is made, after a search for Target has
        // been answered in it.
        engine::World first;
        engine::GameObject::create("target").addComponent<Target>();
        ASSERT_EQ(engine::findObjectsOfType<Target>().size(), 1u);
    }
    // Here the second kind of component met is another type than in the first world.
    engine::World second;
    engine::GameObject::create("plain").addComponent<Plain>();
    // A match remembered from the first world could wrongly report the Plain as a Target here.
    EXPECT_EQ(engine::findObjectOfType<Target>(), nullptr);
    Target& target = engine::GameObject::create("target").addComponent<Target>();
    EXPECT_EQ(engine::findObjectOfType<Target>(), &target);
}

TEST(ComponentLookup, AttachesOfATypeCountItAndWhatDerivesFromIt) {
    engine::World world;
    const auto targets = [&] { return engine::componentAttachesOfType<Target>(world); };
    // The checks compare with this starting value, so they don't depend on the counter beginning
    // at zero.
    const std::uint64_t before = targets();
    engine::GameObject& object = engine::GameObject::create("object");
    object.addComponent<Plain>();
    EXPECT_EQ(targets(), before);
    object.addComponent<Armoured>();
    object.addComponent<Target>();
    // One for the Armoured, which derives from Target, and one for the Target itself; the Plain
    // added nothing.
    EXPECT_EQ(targets(), before + 2);
    // The lookup may return the Armoured, as it is a Target too. The count must stay the same
    // either way.
    engine::destroyImmediate(*object.getComponent<Target>());
    EXPECT_EQ(targets(), before + 2); // removals do not count
}

} // namespace
