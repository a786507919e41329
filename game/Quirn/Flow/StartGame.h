#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"

namespace Quirn::Common {

// Pauses and resumes game time (bound to buttons in content).
class StartGame : public engine::Component {
public:
    static void PauseGame();
    static void UnPauseGame();
    void Pause() { PauseGame(); }
    void UnPause() { UnPauseGame(); }

    static void describe(engine::Fields<StartGame>& f);
};

} // namespace Quirn::Common
