#pragma once
#include "Quirn/Contacts/QuirnOnTrigger.h"
#include "engine/core/Math.h"

namespace engine {
class FogOfWar;
}

// The fog over the level: when it starts it fills the fog-of-war sheet at `startFogAlpha`, clears a
// lane of `radius` along the course and thins the fight area, then takes its colour after 1.5 s. The
// colour is the current monster's fog colour whenever there is a current monster: the fog copies it
// when it starts (the voxel loader, which places that monster, colours the sheet at once).
class RunnerFog : public Quirn::Common::QuirnOnTrigger {
public:
    static constexpr float kMinimumRadius = 2.0f; // the clearing loops step by (int radius) / 2
    static constexpr float kCourseStartZ = -465.0f;
    static constexpr float kFightStartZ = 300.0f;
    static constexpr float kFightEndZ = 500.0f;

    engine::Color color = engine::Color::white();
    float alpha = 1.0f;
    float radius = 5.0f;
    float startFogAlpha = 0.85f;
    engine::Ref<engine::FogOfWar> fow;

    // Gives the sheet (and the fog object's own mesh, if it has one) `color` now.
    void ApplyColor();

    static void describe(engine::Fields<RunnerFog>& f);

    std::string typeName() const override { return "RunnerFog"; }

protected:
    void onStart() override;

private:
    engine::Routine ColorAfterDelay();
    void ClearCourse(engine::FogOfWar& layer);
};
