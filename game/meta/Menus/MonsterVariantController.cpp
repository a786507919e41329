/*
 * Registers the component under its name; it adds no behaviour.
 */
#include "meta/Menus/MonsterVariantController.h"

#include "engine/content/ComponentRegistry.h"

ENGINE_COMPONENT(MonsterVariantController, "MonsterVariantController");
