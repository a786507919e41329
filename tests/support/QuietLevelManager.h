#pragma once
// The real level manager without its display and mask, for scenes that have no UI.
#include "Quirn/Flow/LevelManager.h"

class QuietLevelManager : public Quirn::Common::LevelManager {
public:
    void GameStarted() override {}
    engine::Routine LateStart() override { co_return; }
};
