/*
 * Moves the camera and raises the event for the first entry alone; complete is set beforehand, so
 * later entries return early.
 */
#include "Project/Finish/CubeStart.h"

#include "Runner/Camera/CameraManager.h"
#include "engine/content/ComponentRegistry.h"

ENGINE_COMPONENT(CubeStart, "CubeStart");

void CubeStart::OnEnter(engine::GameObject& other) {
    QuirnOnTrigger::OnEnter(other);
    if (complete) return;
    complete = true;
    if (CameraManager* camera = CameraManager::Instance()) camera->SetOffsetLevelEnd();
    cubeStartEvent.raise();
}
