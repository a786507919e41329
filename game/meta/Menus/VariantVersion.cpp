/*
 * Writes the game manager's variant number into the text on the same object, once at start;
 * without a text it logs a warning and changes nothing.
 */
#include "meta/Menus/VariantVersion.h"

#include "Quirn/State/GameManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"

#include <string>

ENGINE_COMPONENT(VariantVersion, "VariantVersion");

void VariantVersion::onStart() {
    auto* text = gameObject().getComponent<engine::Text>();
    if (!text) {
        engine::log::warn("VariantVersion: no text on '{}'", gameObject().name());
        return;
    }
    text->setText("v1." + std::to_string(Quirn::Common::GameManager::Instance()->ABVariant));
}
