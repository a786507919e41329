/*
 * Prepares the fog sheet once at start and tints it later. onStart settles the colour and the
 * sheet, fills the sheet, and only then lets ClearCourse cut into it, since a fill after the cuts
 * would cover them again. The delayed routine reads the color and fow members when it wakes, so it
 * uses what they hold by then.
 */
#include "Project/Course/RunnerFog.h"

#include "Quirn/State/GameManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/FogOfWar.h"
#include "engine/render/MeshRenderer.h"

ENGINE_COMPONENT(RunnerFog, "RunnerFog");

void RunnerFog::describe(engine::Fields<RunnerFog>& f) {
    f.base<Quirn::Common::QuirnOnTrigger>();
    f.field("color", &RunnerFog::color);
    f.field("alpha", &RunnerFog::alpha);
    f.field("radius", &RunnerFog::radius, engine::Range::atLeast(kMinimumRadius));
    f.field("startFogAlpha", &RunnerFog::startFogAlpha, engine::Range{0, 1});
    f.field("fow", &RunnerFog::fow);
}

void RunnerFog::onStart() {
    if (const auto* game = Quirn::Common::GameManager::Instance())
        if (const auto* monster = game->CurrentMonster()) color = monster->fogColor;
    startRoutine(ColorAfterDelay());
    if (!fow) fow = engine::FogOfWar::instance();
    if (!fow) {
        engine::log::warn("RunnerFog '{}': no fog-of-war sheet in the scene", gameObject().name());
    } else {
        fow->gameObject().setActive(true);
        fow->setEnabled(true);
        fow->setAlpha(glm::vec3(0.0f), 500.0f, startFogAlpha);
        ClearCourse(*fow);
    }
    transform().setPosition(transform().position() + glm::vec3(-2.0f, 0.0f, 0.0f));
}

void RunnerFog::ClearCourse(engine::FogOfWar& layer) {
    // The negated test also catches a NaN radius, which a plain less-than would let through. Below
    // 2 the step would be 0 and the loops would never advance z.
    if (!(radius >= kMinimumRadius)) {
        engine::log::warn("RunnerFog '{}': radius {} is below {}, the lane is cleared at {}", gameObject().name(),
                          radius, kMinimumRadius, kMinimumRadius);
        radius = kMinimumRadius;
    }
    // Integer halving drops the fraction: the default radius of 5 gives a step of 2, so
    // neighbouring clearings overlap.
    const int step = static_cast<int>(radius) / 2;
    const float y = transform().position().y;
    for (float z = kCourseStartZ; z < kFightStartZ; z += static_cast<float>(step))
        layer.setAlpha({0.0f, y, z}, radius, 0.0f);
    for (float z = kFightStartZ; z < kFightEndZ; z += static_cast<float>(step))
        layer.setAlpha({0.0f, y, z}, 50.0f, 0.25f);
}

engine::Routine RunnerFog::ColorAfterDelay() {
    co_await engine::wait::seconds(1.5);
    ApplyColor();
}

void RunnerFog::ApplyColor() {
    if (fow) fow->setColor(color);
    if (auto* mesh = gameObject().getComponent<engine::MeshRenderer>()) mesh->material().color = color;
}
