/*
 * Opens the losing screen and checks that its card starts out smaller than full size and has grown
 * to full size about 0.65 seconds later.
 */
#include "LevelEnd/BoatHealth/LosingUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

TEST(LosingScreen, TheCardPopsInToFullSizeWhenTheScreenOpens) {
    engine::World world;
    LosingUI* losing = nullptr;
    engine::GameObject* card = nullptr;
    {
        engine::World::ActivationBatch batch(world);
        card = &engine::GameObject::create("Card");
        losing = &engine::GameObject::create("LosingUI").addComponent<LosingUI>();
        // The panel is set while the batch is still open, before ActivateUI needs it.
        losing->panel = card;
    }
    losing->ActivateUI();
    world.frame(0.05);
    EXPECT_LT(card->transform().localScale().x, 0.95f);
    for (int i = 0; i < 30; ++i) world.frame(0.02);
    EXPECT_NEAR(card->transform().localScale().x, 1.0f, 1e-3f);
}

} // namespace
