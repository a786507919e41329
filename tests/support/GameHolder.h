#pragma once
// The object a level scene expects to find before it loads: the game manager with its coins.
#include "Quirn/State/GameManager.h"
#include "Quirn/State/Resource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <vector>

namespace test_support {

// Creates "GameManager" in `world` (the current world) with a coins resource holding `coins`,
// activated at once.
inline Quirn::Common::GameManager& createGameManager(engine::World& world, float coins = 0) {
    engine::World::ActivationBatch batch(world);
    engine::GameObject& holder = engine::GameObject::create("GameManager");
    auto& money = holder.addComponent<Quirn::Common::Resource>();
    money.totalAmount = coins;
    auto& game = holder.addComponent<Quirn::Common::GameManager>();
    game.resources = std::vector<engine::Ref<Quirn::Common::Resource>>{engine::Ref<Quirn::Common::Resource>(money)};
    return game;
}

} // namespace test_support
