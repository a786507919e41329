#pragma once
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"

// The ending of a run that crashed into a finish cube: a short "crashed" banner, then the level is
// left the way a lost level is.
class FinishCrash : public engine::Component {
public:
    // Shown when the boat crashes.
    engine::Ref<engine::GameObject> banner;
    float delay = 1.5f;

    static void describe(engine::Fields<FinishCrash>& f);

protected:
    void onCreate() override;

private:
    void Crashed();
    engine::Routine LeaveSoon();

    bool _leaving = false;
};
