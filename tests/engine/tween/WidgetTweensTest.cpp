/*
 * Runs the tweens made for widgets and renderers and checks that each one reaches its end value,
 * leaves neighbouring values alone and stops quietly when its widget is destroyed. The fixture's
 * world supplies the frames; a tween of 0.2 s takes two of them.
 */
#include "TweenFixture.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh3D.h"
#include "engine/tween/WidgetTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

#include <vector>

namespace {

using namespace engine;
using tweentest::TweenTest;

// The new object owns the component, so the reference is valid only as long as that object lives.
template <class T> T& widget(const char* name) { return GameObject::create(name).addComponent<T>(); }

TEST_F(TweenTest, WidgetTweensReachTheirEndAndTouchOnlyTheirProperty) {
    auto& image = widget<Image>("image");
    // Three different colour channels, so a fade that wrote more than alpha would show in the
    // comparison.
    image.color = Color{0.2f, 0.4f, 0.6f, 1.0f};
    auto& filled = widget<Image>("filled");
    auto& group = widget<CanvasGroup>("group");
    auto& sprite = widget<SpriteRenderer>("sprite");
    auto& text = widget<TextMesh3D>("text");
    auto& camera = widget<Camera>("camera");
    auto& slider = widget<Slider>("slider");
    auto& model = widget<MeshRenderer>("model");
    model.setSharedMaterial(Material::create(Color::white()));
    // Starts away from the tween's end value of 0, so that reaching 0 proves the tween wrote it.
    model.material().setFloat(materialProperty::dissolve, 0.5f);
    std::vector<float> sliderValues;
    slider.onValueChanged.add([&](float v) { sliderValues.push_back(v); });

    tween::fade(image, 0.0f, 0.2f);
    tween::fillAmount(filled, 0.25f, 0.2f);
    tween::fade(group, 0.5f, 0.2f);
    tween::color(sprite, Color::red(), 0.2f);
    tween::fade(text, 0.0f, 0.2f);
    tween::fieldOfView(camera, 90.0f, 0.2f);
    tween::value(slider, 0.8f, 0.2f);
    tween::floatProperty(model, materialProperty::dissolve, 0.0f, 0.2f);
    frames(2);

    EXPECT_EQ(image.color, (Color{0.2f, 0.4f, 0.6f, 0.0f}));
    EXPECT_FLOAT_EQ(filled.fillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(group.alpha, 0.5f);
    EXPECT_EQ(sprite.color, Color::red());
    EXPECT_EQ(text.color, Color::white().withAlpha(0.0f));
    EXPECT_FLOAT_EQ(camera.fieldOfView, 90.0f);
    // One notification for each of the two frames shows that the tween sets the slider in a way
    // its listeners hear. The check is fatal because back() needs a non-empty vector.
    ASSERT_EQ(sliderValues.size(), 2u);
    EXPECT_FLOAT_EQ(sliderValues.back(), 0.8f);
    EXPECT_FLOAT_EQ(model.material().getFloat(materialProperty::dissolve), 0.0f);
}

TEST_F(TweenTest, AWidgetDestroyedMidwayEndsItsTweenSilently) {
    LogCapture capture;
    auto& image = widget<Image>("image");
    bool completed = false;
    Tween fading = tween::fade(image, 0.0f, 1.0f).onComplete([&] { completed = true; });
    frames(2);
    // Takes effect at once, so the image reference must not be used from here on; only the handle
    // and locals are read.
    destroyImmediate(image.gameObject());
    // With the two frames before, this passes the 1 s duration, so a surviving tween would have
    // completed.
    frames(10);
    EXPECT_FALSE(fading.isActive());
    EXPECT_FALSE(completed);
    EXPECT_EQ(capture.count(LogLevel::Error), 0);
}

} // namespace
