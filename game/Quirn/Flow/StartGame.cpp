/*
 * Stops and resumes game time through the global time scale; pauses are not counted, so one
 * UnPauseGame ends any number of PauseGame calls.
 */
#include "Quirn/Flow/StartGame.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Time.h"

namespace Quirn::Common {

void StartGame::PauseGame() { engine::Time::setTimeScale(0.0f); }

void StartGame::UnPauseGame() { engine::Time::setTimeScale(1.0f); }

void StartGame::describe(engine::Fields<StartGame>& f) {
    f.method("PauseGame", &StartGame::Pause);
    f.method("UnPauseGame", &StartGame::UnPause);
}

} // namespace Quirn::Common

ENGINE_COMPONENT(Quirn::Common::StartGame, "StartGame");
