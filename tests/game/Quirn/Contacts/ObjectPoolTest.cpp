/*
 * Checks that ObjectPool fills itself one copy per frame and hands out the first copy that is not
 * active. GetPooledObject does not reserve what it returns: the caller takes a copy by activating
 * it and gives it back by deactivating it. Tests that need a full pool go through filledPool, and
 * those that look at the filling itself step the frames by hand.
 */
#include "Quirn/Contacts/ObjectPool.h"

#include "engine/content/ErrorContext.h"
#include "engine/content/Template.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

using Quirn::Common::ObjectPool;

std::shared_ptr<engine::Template> splashTemplate() {
    engine::ErrorContext errors(engine::ReadMode::Strict, "splash.json");
    auto made = engine::Template::parse(R"({ "root": { "name": "Splash" } })", errors);
    EXPECT_TRUE(made) << errors.message();
    return made;
}

class Pool : public ::testing::Test {
protected:
    // Runs no frame, so the returned pool has not started and holds nothing yet. The copies get a
    // separate parent, which a test can switch off without switching off the pool.
    ObjectPool& makePool(int amount) {
        auto& holder = engine::GameObject::create("Copies");
        auto& pool = engine::GameObject::create("Pool").addComponent<ObjectPool>();
        pool.objectToPool = splashTemplate();
        pool.amountToPool = amount;
        pool.parent = &holder.transform();
        return pool;
    }
    // Runs frames until the pool has started and filled.
    ObjectPool& filledPool(int amount) {
        ObjectPool& pool = makePool(amount);
        // Start takes the first frame and the first copy arrives in the third, so three copies are
        // complete after 3 + 2 = 5 frames.
        for (int i = 0; i < amount + 2; ++i) world.frame(1.0 / 60);
        return pool;
    }
    engine::World world;
};

TEST_F(Pool, MakesOneCopyPerFrameStartingTwoFramesAfterItStarts) {
    ObjectPool& pool = makePool(3);
    std::vector<std::size_t> sizes;
    for (int frame = 0; frame < 7; ++frame) {
        world.frame(1.0 / 60); // the first frame runs the pool's start
        sizes.push_back(pool.pooledObjects.size());
    }
    // Start on frame 0; the first copy two frames later; full amount + 1 frames after the start.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{0, 0, 1, 2, 3, 3, 3}));
    for (const auto& copy : pool.pooledObjects) {
        EXPECT_FALSE(copy->activeSelf());
        EXPECT_EQ(copy->transform().parent(), pool.parent.get());
        EXPECT_EQ(copy->name(), "Splash");
    }
}

TEST_F(Pool, HandsOutFreeCopiesInCreationOrderAndNothingWhenAllAreInUse) {
    ObjectPool& pool = filledPool(2);
    engine::GameObject* first = pool.GetPooledObject();
    ASSERT_EQ(first, pool.pooledObjects[0].get());
    EXPECT_EQ(pool.GetPooledObject(), first) << "a copy stays free until it is activated";
    first->setActive(true);
    engine::GameObject* second = pool.GetPooledObject();
    ASSERT_EQ(second, pool.pooledObjects[1].get());
    second->setActive(true);
    EXPECT_EQ(pool.GetPooledObject(), nullptr);

    // The first copy is found again although the second is still in use, because the search begins
    // at the front of the list.
    first->setActive(false);
    EXPECT_EQ(pool.GetPooledObject(), first);
}

TEST_F(Pool, ACopyUnderAnInactiveParentIsFree) {
    ObjectPool& pool = filledPool(1);
    pool.pooledObjects[0]->setActive(true);
    EXPECT_EQ(pool.GetPooledObject(), nullptr);
    // The copy's own active flag is still set. It counts as free because its parent makes it
    // inactive in the hierarchy, so that is the state the pool has to test.
    pool.parent->gameObject().setActive(false);
    EXPECT_EQ(pool.GetPooledObject(), pool.pooledObjects[0].get());
}

TEST_F(Pool, DisableAllObjectsFreesEveryCopy) {
    ObjectPool& pool = filledPool(3);
    for (const auto& copy : pool.pooledObjects) copy->setActive(true);
    ASSERT_EQ(pool.GetPooledObject(), nullptr);
    // Clears each copy's own flag, which is why activeSelf is checked here and not just what the
    // pool hands out.
    pool.DisableAllObjects();
    for (const auto& copy : pool.pooledObjects) EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(pool.GetPooledObject(), pool.pooledObjects[0].get());
}

TEST_F(Pool, BeforeItIsFullOnlyTheCopiesMadeSoFarAreHandedOut) {
    ObjectPool& pool = makePool(3);
    world.frame(1.0 / 60);
    EXPECT_EQ(pool.GetPooledObject(), nullptr);
    // Frames two and three: the second makes nothing, the third makes the first copy.
    world.frame(1.0 / 60);
    world.frame(1.0 / 60);
    ASSERT_EQ(pool.pooledObjects.size(), 1u);
    // With its one copy taken, the pool returns null even though amountToPool is 3, so the search
    // must stop at the copies that exist.
    pool.GetPooledObject()->setActive(true);
    EXPECT_EQ(pool.GetPooledObject(), nullptr);
}

TEST_F(Pool, CopiesBeyondTheAmountAreNeverHandedOut) {
    ObjectPool& pool = filledPool(2);
    auto& extra = engine::GameObject::create("Extra");
    // The extra object is inactive and would pass as free, but it sits at index 2 while
    // amountToPool is 2, so the search must not reach it.
    extra.setActive(false);
    pool.pooledObjects.emplace_back(extra);
    for (int i = 0; i < 2; ++i) pool.pooledObjects[static_cast<std::size_t>(i)]->setActive(true);
    EXPECT_EQ(pool.GetPooledObject(), nullptr);
}

} // namespace
