#pragma once
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"

// The far point of a sliding gate or pack: a sibling object named "POS".
class MovingGatePOS : public engine::Component {
public:
    float moveTime = 1.5f;

    static void describe(engine::Fields<MovingGatePOS>& f) { f.field("moveTime", &MovingGatePOS::moveTime); }
};
