#pragma once
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"

// The ending of a run that crashed into a finish cube in a level with no finish screens of its own:
// a short "crashed" banner, then the level is left the way a lost level is. Where the level has
// finish screens they take the crash over and tell this ending to stand down.
class FinishCrash : public engine::Component {
public:
    // Shown when the boat crashes.
    engine::Ref<engine::GameObject> banner;
    float delay = 1.5f;

    static void describe(engine::Fields<FinishCrash>& f);

    // Another ending handles the crash: no banner, no leaving from here.
    void StandDown();
    bool StoodDown() const { return _stoodDown; }

protected:
    void onCreate() override;

private:
    void Crashed();
    engine::Routine LeaveSoon();

    bool _leaving = false;
    bool _stoodDown = false;
};
