/*
 * Checks that tag animations advance with time and start over when text is shown again. Showing
 * text hands the tagged string to the Text beside the player, frames move the animation on, and
 * the height of the first letter's quad tells how far it has got. A player on an object without a
 * Text must log an error.
 */
#include "support/MissingPrerequisite.h"
#include "UiFixture.h"

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnimationPlayer.h"

namespace engine::testing {
namespace {

class TextAnimationPlayerTest : public UiTest {};

// The height of the first letter's quad: it grows while an <incr> run plays.
float firstLetterHeight(Text& text) {
    Mesh mesh;
    text.populateMesh(mesh, glm::mat4(1.0f), Color::white());
    return mesh.vertices.at(1).y - mesh.vertices.at(0).y;
}

TEST_F(TextAnimationPlayerTest, ShowingTextReplaysItsTagsFromTheStart) {
    if (!Font::defaultFont()) WAKEFIRE_MISSING_PREREQUISITE("DejaVu fonts are not installed");
    RectTransform& rect = element("Money", {600, 200});
    Text& text = rect.gameObject().addComponent<Text>();
    TextAnimationPlayer& player = rect.gameObject().addComponent<TextAnimationPlayer>();
    player.showText("<incr>250</incr>");
    ui_->layout();
    const float start = firstLetterHeight(text);
    // Sixty frames of 1/60 s play one second of the animation.
    for (int i = 0; i < 60; ++i) frame();
    const float grown = firstLetterHeight(text);
    EXPECT_GT(grown, start * 1.2f);
    // No frame runs between this call and the next measurement, so the restart has to show in the
    // mesh at once.
    player.showText("<incr>250</incr>");
    EXPECT_NEAR(firstLetterHeight(text), start, 1e-3f) << "the same text again starts over";
    EXPECT_EQ(text.text, "<incr>250</incr>");
}

TEST_F(TextAnimationPlayerTest, WithoutATextItSaysSo) {
    LogCapture capture;
    element("Empty", {10, 10}).gameObject().addComponent<TextAnimationPlayer>().showText("x");
    EXPECT_TRUE(capture.contains(LogLevel::Error, "no text"));
}

} // namespace
} // namespace engine::testing
