#pragma once
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"

// Holds the place of a monster test variant; both variants play the same monsters today.
class MonsterVariantController : public engine::Component {
public:
    static void describe(engine::Fields<MonsterVariantController>&) {}
};
