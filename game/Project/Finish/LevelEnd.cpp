/*
 * Marks the line complete and raises levelEndEvent on each entry, repeats included.
 */
#include "Project/Finish/LevelEnd.h"

#include "engine/content/ComponentRegistry.h"

ENGINE_COMPONENT(LevelEnd, "LevelEnd");

void LevelEnd::OnEnter(engine::GameObject& other) {
    QuirnOnTrigger::OnEnter(other);
    complete = true;
    levelEndEvent.raise();
}
