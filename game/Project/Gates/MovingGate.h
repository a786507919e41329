#pragma once
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

// Slides its object sideways to the x of `movingPos` (by default the sibling named "POS") and back,
// endlessly.
class MovingGate : public engine::Component {
public:
    engine::Ref<engine::Transform> movingPos;
    float moveTime = 1.5f;
    engine::Tween moveSequence;

    void StopTween();

    static void describe(engine::Fields<MovingGate>& f);

protected:
    void onStart() override;
};
