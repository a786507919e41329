/*
 * Switches on the second variant's object at start, if one is set; the first is registered as a
 * field but left untouched.
 */
#include "meta/Menus/TutoriaController.h"

#include "engine/content/ComponentRegistry.h"

ENGINE_COMPONENT(TutoriaController, "TutoriaController");

void TutoriaController::describe(engine::Fields<TutoriaController>& f) {
    f.field("variant0", &TutoriaController::variant0);
    f.field("variant1", &TutoriaController::variant1);
}

void TutoriaController::onStart() {
    if (variant1) variant1->setActive(true);
}
