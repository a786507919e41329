#pragma once
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"

// The start screen's way into the boat collection, shown from the third level on.
class BoatsButton : public engine::Component {
public:
    static constexpr int kFirstLevel = 3;

    static void describe(engine::Fields<BoatsButton>&) {}

protected:
    void onCreate() override;
};
