/*
 * Makes a single random pick at start and instantiates it in place, under the same parent as this
 * object. Nothing is kept afterwards, so the placed copy is not tracked or removed here.
 */
#include "Quirn/Cameras/RandomGenerator.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace {
constexpr std::uint64_t kDecorStream = 0xDEC0u;
}

void RandomGenerator::describe(engine::Fields<RandomGenerator>& f) { f.field("objects", &RandomGenerator::objects); }

void RandomGenerator::onStart() {
    if (objects.empty()) {
        engine::log::warn("RandomGenerator '{}' has nothing to place", gameObject().name());
        return;
    }
    const int pick = engine::Random::stream(kDecorStream).range(0, static_cast<int>(objects.size()));
    const auto& chosen = objects[static_cast<std::size_t>(pick)];
    // An empty slot is a valid pick that places nothing: with one empty slot among four, about a
    // quarter of the starts leave the spot bare.
    if (!chosen) return;
    engine::instantiate(chosen, transform().position(), transform().rotation(), transform().parent());
}

ENGINE_COMPONENT(RandomGenerator, "RandomGenerator");
