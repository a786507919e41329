#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

// An interface that is not a component, as a second base: a lookup by it must land on the interface
// part of the object, not on its first byte.
class Hittable {
public:
    virtual ~Hittable() = default;
    virtual int hits() const = 0;
    int padding[3] = {0, 0, 0};
};

class Target : public engine::Component, public Hittable {
public:
    int hits() const override { return 7; }
};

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
        ASSERT_EQ(hittable, static_cast<Hittable*>(&armoured));
        EXPECT_NE(static_cast<void*>(hittable), static_cast<void*>(&armoured)); // the offset was applied
        EXPECT_EQ(hittable->hits(), 7);
        EXPECT_EQ(object.getComponents<Hittable>().size(), 1u);
    }
    engine::GameObject& other = engine::GameObject::create("plain only");
    other.addComponent<Plain>();
    EXPECT_EQ(other.getComponent<Hittable>(), nullptr);
    EXPECT_EQ(other.getComponent<Target>(), nullptr);
}

} // namespace
