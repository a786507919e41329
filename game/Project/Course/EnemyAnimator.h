#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"

// An idle enemy's rocking: a slow turn of (5, 5, 0) degrees and back, for ever.
class EnemyAnimator : public engine::Component {
public:
    static void describe(engine::Fields<EnemyAnimator>& f);

    std::string typeName() const override { return "EnemyAnimator"; }

protected:
    void onStart() override;
};
