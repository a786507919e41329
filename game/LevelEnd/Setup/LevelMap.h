#pragma once
#include "engine/content/Fields.h"

#include <memory>

namespace engine {
class Template;
}

// One runner course the level mapper can choose.
struct LevelMap {
    std::shared_ptr<engine::Template> levelPrefab;

    static void describe(engine::Fields<LevelMap>& f);
};
