#pragma once
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"

#include <glm/glm.hpp>

// The one-shot bump of gates, cubes, packs and buttons. The tween ids are shared by every
// PunchScale in the scene: a new single punch resets all running ones first.
class PunchScale : public engine::Component {
public:
    static constexpr int kSinglePunchId = 1;
    static constexpr int kLoopingPunchId = 2;

    bool punchOnStart = false;
    glm::vec3 punchVector{0.0f};
    float punchTime = 0.0f;
    int vibrato = 0;
    float elasticity = 0.0f;

    void Punch();
    // On: an endless loop of the punch; off: ends the looping punches of every PunchScale.
    void PunchLoop(bool flag);

    static void describe(engine::Fields<PunchScale>& f);

protected:
    void onStart() override;

private:
    bool _start = false;
};
