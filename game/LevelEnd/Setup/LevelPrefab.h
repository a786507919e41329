#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"

#include <memory>

namespace engine {
class Template;
}

// The root of a runner course: where its finish-strip row goes and how far course and boat move
// forward so that the course ends at the shooting position.
class LevelPrefab : public engine::Component {
public:
    float extraLevelOffset = 0.0f;
    std::shared_ptr<engine::Template> cubes;
    float cubesPosition = 0.0f;

    static void describe(engine::Fields<LevelPrefab>& f);

    void StartLevelPrefab();
};
