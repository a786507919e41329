#pragma once
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"

// The small card for another game of ours on the start screen: from the third level on, gone once the
// run starts.
class CrossPromoActivator : public engine::Component {
public:
    static constexpr int kFirstLevel = 3;

    void DisableCrossPromo();

    static void describe(engine::Fields<CrossPromoActivator>& f);

protected:
    void onCreate() override;
};
