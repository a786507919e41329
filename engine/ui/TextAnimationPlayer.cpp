/*
 * Hands a string to the UI text on the same object, or to the 3D text when there is none, and
 * requests a restart so that even an unchanged string replays.
 */
#include "engine/ui/TextAnimationPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/TextMesh3D.h"
#include "engine/ui/Text.h"

namespace engine {

void TextAnimationPlayer::showText(std::string text) {
    if (Text* ui = gameObject().getComponent<Text>()) {
        ui->text = std::move(text);
        ui->restartAnimation();
        return;
    }
    if (TextMesh3D* world = gameObject().getComponent<TextMesh3D>()) {
        world->text = std::move(text);
        world->restartAnimation();
        return;
    }
    log::error("TextAnimationPlayer on '{}': no text to show", gameObject().name());
}

} // namespace engine
