/*
 * Leaves the level when something enters the trigger: the entry first goes through the base class,
 * then the trigger is marked complete and the level manager, taken from the game manager, is asked
 * to move on.
 */
#include "LevelEnd/Setup/CourseEnd.h"

#include "Quirn/State/GameManager.h"
#include "Quirn/Flow/LevelManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"

void CourseEnd::describe(engine::Fields<CourseEnd>& f) { f.base<Quirn::Common::QuirnOnTrigger>(); }

void CourseEnd::OnEnter(engine::GameObject& other) {
    QuirnOnTrigger::OnEnter(other);
    complete = true;
    auto& levelManager = Quirn::Common::GameManager::Instance()->levelManager;
    if (!levelManager) {
        engine::log::error("CourseEnd: the level has no level manager");
        return;
    }
    levelManager->GotoNextSceneFail();
}

ENGINE_COMPONENT(CourseEnd, "CourseEnd");
