#pragma once
#include "engine/content/Fields.h"

#include <memory>
#include <vector>

namespace engine {
class Template;
}

// One runner course the level mapper can choose.
struct LevelMap {
    std::shared_ptr<engine::Template> levelPrefab;

    static void describe(engine::Fields<LevelMap>& f);
};

// Courses listed in a document of their own ({"courses": [{"levelPrefab": "@templates/courses/NAME.json"}]}).
struct CourseList {
    std::vector<LevelMap> courses;

    static void describe(engine::Fields<CourseList>& f);
};
