/*
 * Renders small scenes off a real renderer and checks the resulting pixels and counters. A test
 * builds its scene with the add helpers, takes a bitmap with frame(), and turns world points or UI
 * rects into image positions with toImage() and imageBox() before sampling. Screen coordinates
 * grow upwards from the bottom left while bitmap rows grow downwards from the top left, so
 * positions pass through those two helpers before they index a bitmap. Checks compare against a
 * known background or against another part of the same scene, with margins, rather than against
 * stored pictures.
 */
#include "RenderFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/geometry/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WaterSurface.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <filesystem>

namespace engine::testing {
namespace {

const Color kBackground{0.1f, 0.2f, 0.3f, 1.0f};
// kBackground scaled to bytes and rounded: 0.1 * 255 = 25.5 gives 26, 0.2 * 255 = 51, and 0.3 *
// 255 = 76.5 gives 77. Change both constants together, as the tests that look for untouched
// background compare with these bytes.
const std::uint8_t kBackgroundBytes[3] = {26, 51, 77};

// The position is set before lookAt, because the direction to the target depends on where the
// camera stands. Tests that measure brightness or channels against nothing pass black in place of
// the default background.
Camera& addCamera(glm::vec3 position, glm::vec3 target, Color background = kBackground) {
    GameObject& object = GameObject::create("Camera");
    object.setTag("MainCamera");
    object.transform().setPosition(position);
    object.transform().lookAt(target);
    Camera& camera = object.addComponent<Camera>();
    camera.backgroundColor = background;
    return camera;
}

// half is the distance from the centre to a face, so the default gives a cube one unit wide. The
// tests rely on this to find a face: a box at z = 6 with half 0.6 has its front at z = 5.4.
GameObject& addBox(glm::vec3 position, std::shared_ptr<Material> material, float half = 0.5f) {
    GameObject& object = GameObject::create("Box");
    object.transform().setPosition(position);
    object.addComponent<MeshFilter>(makeBox(glm::vec3(half)));
    object.addComponent<MeshRenderer>(std::move(material));
    return object;
}

// Screen pixel (origin bottom-left) to image coordinates (origin top-left).
glm::ivec2 toImage(glm::vec3 screen) { return {static_cast<int>(screen.x), RenderTest::kHeight - 1 - static_cast<int>(screen.y)}; }

// Averages a small square instead of reading one pixel, so that a rounding step in the projection
// does not decide a test. The end coordinates lie one past the last pixel: radius 2 covers at - 2
// to at + 2, which is 5 × 5 pixels. The point must lie at least radius pixels inside the image.
float brightnessAround(const Bitmap& image, glm::ivec2 at, int radius = 2) {
    return meanBrightness(image, at.x - radius, at.y - radius, at.x + radius + 1, at.y + radius + 1);
}

Canvas& addCanvas() {
    GameObject& object = GameObject::create("Canvas");
    return object.addComponent<Canvas>();
}

// Parents the element to the canvas before sizing it. Sizes are canvas units, not pixels: the
// tests treat the screen as 1080 units wide and 1920 high.
RectTransform& addUiChild(Canvas& canvas, glm::vec2 size) {
    GameObject& object = GameObject::create("Element");
    object.transform().setParent(&canvas.transform(), false);
    RectTransform& rect = ensureRectTransform(object);
    rect.sizeDelta = size;
    return rect;
}

// The bounding box of a rect in image coordinates (x0, y0, x1, y1), from its world corners in pixels.
glm::ivec4 imageBox(const RectTransform& rect) {
    // Corner 0 is the bottom left and corner 2 the top right. The + 1 on both y values makes the
    // box half-open, like the loops that use it. With an image 480 high, a rect from screen y 100
    // to 200 gives rows 379 and 279 from toImage, hence a box from 280 up to but not including
    // 380: exactly 100 rows.
    glm::vec3 corners[4];
    rect.worldCorners(corners);
    const glm::ivec2 bottomLeft = toImage(corners[0]), topRight = toImage(corners[2]);
    return {bottomLeft.x, topRight.y + 1, topRight.x, bottomLeft.y + 1};
}

TEST_F(RenderTest, ClearsToTheCameraBackground) {
    addCamera({0, 0, -5}, {0, 0, 0});
    const Bitmap image = frame();
    EXPECT_EQ(pixelsDifferentFrom(image, 0, 0, kWidth, kHeight, kBackgroundBytes, 2), 0);
}

TEST_F(RenderTest, LitTopFaceIsBrighterThanSideFace) {
    Camera& camera = addCamera({0, 3, -4}, {0, 0, 0});
    GameObject& sun = GameObject::create("Sun");
    sun.transform().setEulerAngles({90, 0, 0}); // straight down
    sun.addComponent<Light>();
    addBox({0, 0, 0}, Material::create(Color::white()));
    world().frame(1.0 / 60.0);
    const Bitmap image = frame();
    // Both points lie on the surface of the unit box: y = 0.5 is its top and z = -0.5 the side
    // that faces the camera. The light runs parallel to that side, so the side gets no direct
    // light while the top gets it head on.
    const float top = brightnessAround(image, toImage(camera.worldToScreenPoint({0, 0.5f, 0.1f})));
    const float side = brightnessAround(image, toImage(camera.worldToScreenPoint({0, -0.1f, -0.5f})));
    EXPECT_GT(top, side + 60.0f) << "top " << top << ", side " << side;
}

TEST_F(RenderTest, FogDarkensFarObjects) {
    Camera& camera = addCamera({0, 0, 0}, {0, 0, 1}, Color::black());
    camera.farClipPlane = 200;
    RenderEnvironment& environment = GameObject::create("Environment").addComponent<RenderEnvironment>();
    environment.settings.fog = true;
    environment.settings.fogColor = Color::black();
    environment.settings.fogStart = 5;
    environment.settings.fogEnd = 60;
    // Unlit, so that fog is the only thing that can darken the boxes; the scene has no light.
    const auto white = Material::create(Color::white(), ShaderKind::Unlit);
    // One box stands left of the view axis and the other right, so the near one cannot hide the
    // far one.
    addBox({-1.5f, 0, 6}, white, 0.6f);
    addBox({9, 0, 45}, white, 3.0f);
    world().frame(1.0 / 60.0);
    const Bitmap image = frame();
    const float nearBox = brightnessAround(image, toImage(camera.worldToScreenPoint({-1.5f, 0, 5.4f})));
    const float farBox = brightnessAround(image, toImage(camera.worldToScreenPoint({9, 0, 42})));
    // Fog that ramps linearly from 5 to 60 leaves (60 - 5.4) / 55, about 99%, of the near face and
    // (60 - 42) / 55, about 33%, of the far one. That is roughly 253 and 83 out of 255, well
    // within these limits. The lower limit of 10 tells a fogged box from one that was not drawn,
    // as the background is black too.
    EXPECT_GT(nearBox, 200.0f);
    EXPECT_LT(farBox, nearBox * 0.5f) << "near " << nearBox << ", far " << farBox;
    EXPECT_GT(farBox, 10.0f) << "the far box is fogged, not missing";

    // The same view without fog must bring the far face back to nearly full white, which shows
    // that the fog caused the drop above.
    environment.settings.fog = false;
    const Bitmap clear = frame();
    EXPECT_GT(brightnessAround(clear, toImage(camera.worldToScreenPoint({9, 0, 42}))), 200.0f);
}

TEST_F(RenderTest, HudTextDiffersFromTheBackground) {
    addCamera({0, 0, -5}, {0, 0, 0});
    Canvas& canvas = addCanvas();
    RectTransform& rect = addUiChild(canvas, {800, 200});
    // Both anchors sit at the top centre, so the offset of -150 counts downwards from the top edge
    // of the screen. With a height of 200 around its centre, the box lies 50 to 250 units below
    // that edge.
    rect.anchorMin = rect.anchorMax = {0.5f, 1.0f};
    rect.anchoredPosition = {0, -150};
    Text& text = rect.gameObject().addComponent<Text>();
    text.text = "SCORE 12345";
    text.fontSize = 96;
    text.alignment = TextAlignment::MiddleCenter;
    const Bitmap image = frame();
    const glm::ivec4 box = imageBox(rect);
    const int inked = pixelsDifferentFrom(image, box.x, box.y, box.z, box.w, kBackgroundBytes);
    const int area = (box.z - box.x) * (box.w - box.y);
    // The limits are shares of the box, 5% and 50%, because the exact letter shapes depend on the
    // font. Too few pixels means missing text, too many a filled block. The check below the box
    // starts 4 rows further down to leave room for soft edges.
    EXPECT_GT(inked, area / 20) << "letters cover a good part of the text box";
    EXPECT_LT(inked, area / 2) << "but not all of it";
    EXPECT_EQ(pixelsDifferentFrom(image, 0, box.w + 4, kWidth, kHeight, kBackgroundBytes), 0) << "nothing below the text";
}

TEST_F(RenderTest, AScrollViewShowsItsRowsOnlyInsideItsViewport) {
    addCamera({0, 0, -5}, {0, 0, 0}, Color::black());
    Canvas& canvas = addCanvas();
    RectTransform& view = addUiChild(canvas, {600, 400});
    // No other component that could clip is added, so the cut at the viewport's edge has to come
    // from the ScrollRect. The row is narrower than the view, 400 against 600 units, and so tests
    // the upper and lower edges only.
    view.gameObject().addComponent<ScrollRect>();
    GameObject& rowObject = GameObject::create("Row");
    rowObject.transform().setParent(&view.transform(), false);
    RectTransform& row = ensureRectTransform(rowObject);
    row.sizeDelta = {400, 800}; // twice the viewport's height, centred on it
    rowObject.addComponent<Image>().color = Color{1, 0, 0, 1};
    const Bitmap image = frame();
    const glm::ivec4 viewBox = imageBox(view), rowBox = imageBox(row);
    const std::uint8_t black[3] = {0, 0, 0};
    const int inside = pixelsDifferentFrom(image, rowBox.x, viewBox.y, rowBox.z, viewBox.w, black, 128);
    // The product is taken before the division; 9 / 10 on its own would be 0 in integers. The
    // one-pixel gaps in the two checks below keep a partly covered edge row from counting as a
    // leak.
    EXPECT_GT(inside, (rowBox.z - rowBox.x) * (viewBox.w - viewBox.y) * 9 / 10);
    EXPECT_EQ(pixelsDifferentFrom(image, rowBox.x, rowBox.y, rowBox.z, viewBox.y - 1, black, 128), 0) << "above";
    EXPECT_EQ(pixelsDifferentFrom(image, rowBox.x, viewBox.w + 1, rowBox.z, rowBox.w, black, 128), 0) << "below";
}

struct FillCase {
    // Becomes the suffix of the test's name, so it has to be unique and made of letters and
    // digits.
    const char* name;
    FillMethod method;
    // Its meaning depends on the method: for Horizontal 0 is left and 1 right, for Vertical 0 is
    // bottom and 1 top, and for Radial360 0 is bottom and 2 top.
    int origin;
    // Which half is filled: 0 left, 1 right, 2 bottom, 3 top.
    int half;
};

class FilledImageTest : public RenderTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FilledImageTest, HalfFillCoversHalfTheRect) {
    const FillCase& c = GetParam();
    addCamera({0, 0, -5}, {0, 0, 0}, Color::black());
    Canvas& canvas = addCanvas();
    RectTransform& rect = addUiChild(canvas, {600, 600});
    Image& image = rect.gameObject().addComponent<Image>();
    image.type = ImageType::Filled;
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.setFillAmount(0.5f);
    const Bitmap pixels = frame();
    const glm::ivec4 box = imageBox(rect);
    const int w = box.z - box.x, h = box.w - box.y;
    const std::uint8_t black[3] = {0, 0, 0};
    const int lit = pixelsDifferentFrom(pixels, box.x, box.y, box.z, box.w, black, 128);
    // Area alone would also pass with the wrong half lit, so the samples below settle which half
    // it is.
    EXPECT_NEAR(static_cast<float>(lit) / static_cast<float>(w * h), 0.5f, 0.03f);
    // The lit half is the expected one: sample well inside each half.
    const glm::ivec2 halves[4] = {{box.x + w / 4, box.y + h / 2}, {box.x + 3 * w / 4, box.y + h / 2},
                                  {box.x + w / 2, box.y + 3 * h / 4}, {box.x + w / 2, box.y + h / 4}};
    // The halves are numbered in opposite pairs, so flipping the lowest bit gives the other side:
    // 0 and 1 swap, 2 and 3 swap. Keep that pairing if the numbering changes.
    const int opposite = c.half ^ 1;
    EXPECT_GT(brightnessAround(pixels, halves[c.half]), 200.0f);
    EXPECT_LT(brightnessAround(pixels, halves[opposite]), 30.0f);
}

// A radial fill of one half sweeps 180 degrees. Clockwise from the bottom it passes through the
// left side, so half 0 is lit; clockwise from the top it passes through the right, so half 1 is.
INSTANTIATE_TEST_SUITE_P(Methods, FilledImageTest,
                         ::testing::Values(FillCase{"FromLeft", FillMethod::Horizontal, 0, 0},
                                           FillCase{"FromRight", FillMethod::Horizontal, 1, 1},
                                           FillCase{"FromBottom", FillMethod::Vertical, 0, 2},
                                           FillCase{"FromTop", FillMethod::Vertical, 1, 3},
                                           FillCase{"RadialFromBottomClockwise", FillMethod::Radial360, 0, 0},
                                           FillCase{"RadialFromTopClockwise", FillMethod::Radial360, 2, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, ScreenshotAtTwiceTheSizeHasTwiceTheSizeAndTheSamePicture) {
    addCamera({0, 0, -5}, {0, 0, 0}, Color::black());
    Canvas& canvas = addCanvas();
    RectTransform& rect = addUiChild(canvas, {540, 1920});
    // Anchor and pivot are both at the middle of the left edge, so the rect starts at x = 0 and
    // its 540 units reach the centre of a screen 1080 units wide.
    rect.anchorMin = rect.anchorMax = {0.0f, 0.5f};
    rect.pivot = {0.0f, 0.5f};
    rect.gameObject().addComponent<Image>().color = Color::red(); // the left half of the screen
    world().frame(1.0 / 60.0);
    const auto folder = std::filesystem::temp_directory_path() / "wakefire-render-tests";
    std::filesystem::create_directories(folder);
    for (const int scale : {1, 2, 3}) {
        const std::string path = (folder / ("shot" + std::to_string(scale) + ".png")).string();
        ASSERT_TRUE(render().screenshot(path, scale));
        const auto shot = Bitmap::load(path);
        ASSERT_TRUE(shot);
        EXPECT_EQ(shot->width, kWidth * scale);
        EXPECT_EQ(shot->height, kHeight * scale);
        // Sampling at a quarter and three quarters of the width keeps clear of the colour border
        // at every scale. The ASSERT above stops the test before a failed load is dereferenced.
        EXPECT_EQ(shot->at(shot->width / 4, shot->height / 2)[0], 255) << "left half red at " << scale << "x";
        EXPECT_EQ(shot->at(3 * shot->width / 4, shot->height / 2)[0], 0) << "right half black at " << scale << "x";
    }
}

TEST_F(RenderTest, SpritesAndImagesShowTheirPictureUpright) {
    // A 2×2 PNG: red on top, blue below.
    Bitmap picture;
    picture.width = picture.height = 2;
    // RGBA bytes, upper row first: two red pixels, then two blue ones.
    picture.pixels = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    const auto path = (std::filesystem::temp_directory_path() / "wakefire-updown.png").string();
    ASSERT_TRUE(picture.writePng(path, false));
    auto sprite = Sprite::load(path, 1.0f);
    ASSERT_TRUE(sprite);
    // Set before the first frame is drawn. Nearest filtering without mipmaps keeps the two rows
    // from blending into each other.
    sprite->texture()->filter = TextureFilter::Nearest;
    sprite->texture()->mipmaps = false;

    Camera& camera = addCamera({0, 0, -5}, {0, 0, 0}, Color::black());
    GameObject& world2d = GameObject::create("Sprite");
    world2d.transform().setPosition({-1, 0, 0});
    world2d.addComponent<SpriteRenderer>().sprite = sprite;
    Canvas& canvas = addCanvas();
    RectTransform& rect = addUiChild(canvas, {300, 300});
    rect.anchoredPosition = {250, 0};
    rect.gameObject().addComponent<Image>().sprite = sprite;
    const Bitmap image = frame();

    // At one pixel per unit the sprite is 2 units high, so y = 0.5 and y = -0.5 are the centres of
    // its red and blue rows. The UI image is moved 250 units to the right to stay clear of the
    // sprite.
    const glm::ivec2 spriteTop = toImage(camera.worldToScreenPoint({-1, 0.5f, 0}));
    const glm::ivec2 spriteBottom = toImage(camera.worldToScreenPoint({-1, -0.5f, 0}));
    EXPECT_GT(image.at(spriteTop.x, spriteTop.y)[0], 200);
    EXPECT_GT(image.at(spriteBottom.x, spriteBottom.y)[2], 200);
    const glm::ivec4 box = imageBox(rect);
    const int cx = (box.x + box.z) / 2;
    EXPECT_GT(image.at(cx, box.y + 5)[0], 200) << "image top is red";
    EXPECT_GT(image.at(cx, box.w - 5)[2], 200) << "image bottom is blue";
}

TEST_F(RenderTest, MeshesUploadOnceAndAgainWhenChanged) {
    addCamera({0, 0, -5}, {0, 0, 0});
    GameObject& box = addBox({0, 0, 0}, Material::create(Color::white()));
    // The counters cover a single frame, not a running total: the second step reports 0 after the
    // first reported 1.
    const auto step = [this] { world().frame(1.0 / 60.0); return render().stats(); };
    EXPECT_EQ(step().meshUploads, 1);
    const RenderStats steady = step();
    EXPECT_EQ(steady.meshUploads, 0);
    EXPECT_EQ(steady.bytesUploaded, 0);
    const std::shared_ptr<Mesh>& mesh = box.getComponent<MeshFilter>()->mesh();
    for (glm::vec3& v : mesh->vertices) v *= 1.5f;
    // Called after the vertices are edited in place, so that the next frame uploads the finished
    // data.
    mesh->markChanged();
    const RenderStats changed = step();
    EXPECT_EQ(changed.meshUploads, 1);
    // A box has 6 faces with 4 vertices and 6 indices each, as corners are not shared between
    // faces. That makes 24 * 36 + 36 * 4 = 864 + 144 = 1008 bytes.
    EXPECT_EQ(changed.bytesUploaded, 24 * 36 + 36 * 4) << "24 vertices of 36 bytes and 36 indices";
    EXPECT_EQ(changed.drawCalls, 1);
    EXPECT_EQ(changed.triangles, 12);
}

TEST_F(RenderTest, AUiCameraDrawsLayerFiveModelsOverItsCanvas) {
    addCamera({0, 0, -5}, {0, 0, 0});
    addBox({0, 0, 0}, Material::create(Color::green(), ShaderKind::Unlit)); // the world, hidden by the canvas

    GameObject& uiCameraObject = GameObject::create("UICamera");
    uiCameraObject.transform().setPosition({100, 0, -5});
    Camera& uiCamera = uiCameraObject.addComponent<Camera>();
    uiCamera.depth = 1;
    // This camera draws after the main one because of its higher depth, and it clears depth only,
    // so the colours already drawn stay and the world's depth cannot hide the UI or its model. It
    // stands 100 units to the side, which keeps the layer-5 box out of the main camera's view.
    uiCamera.clearFlags = CameraClear::DepthOnly;
    uiCamera.cullingMask = 1 << 5;
    Canvas& canvas = addCanvas();
    canvas.renderMode = CanvasRenderMode::ScreenSpaceCamera;
    canvas.worldCamera = uiCamera;
    RectTransform& backdrop = addUiChild(canvas, {0, 0});
    backdrop.stretchToParent();
    backdrop.gameObject().addComponent<Image>().color = Color::red();
    addBox({100, 0, 0}, Material::create(Color::white(), ShaderKind::Unlit)).setLayer(5);

    const Bitmap image = frame();
    const std::uint8_t* centre = image.at(kWidth / 2, kHeight / 2);
    const std::uint8_t* corner = image.at(5, 5);
    // White needs both red and green at 255. Green alone would be the world's box showing through,
    // red alone the canvas covering the model.
    EXPECT_EQ(centre[0], 255);
    EXPECT_EQ(centre[1], 255) << "the layer-5 model is in front of the canvas";
    EXPECT_EQ(corner[0], 255);
    EXPECT_EQ(corner[1], 0) << "the canvas covers the main camera's picture";
}

TEST_F(RenderTest, WaterMovesFromFrameToFrame) {
    Camera& camera = addCamera({0, 4, -10}, {0, 0, 10});
    GameObject::create("Sun").addComponent<Light>();
    WaterSurface& water = GameObject::create("Water").addComponent<WaterSurface>();
    water.waveHeight = 0.6f;
    const Bitmap first = frame();
    for (int i = 0; i < 20; ++i) world().frame(1.0 / 60.0);
    const Bitmap later = frame();
    const glm::ivec2 onWater = toImage(camera.worldToScreenPoint({0, 0, 8}));
    int changed = 0;
    // A band of 80 rows around a point on the water near the middle of the view. Blue must change
    // by more than 3 to count, which ignores tiny rounding differences. The 20 steps between the
    // pictures are a third of a second.
    for (int y = onWater.y - 40; y < onWater.y + 40; ++y)
        for (int x = 20; x < kWidth - 20; ++x)
            changed += std::abs(first.at(x, y)[2] - later.at(x, y)[2]) > 3;
    EXPECT_GT(changed, 500);
    EXPECT_LT(std::abs(water.heightAt({3, 0, 7}, world().clock().time)), 0.6f + 1e-4f);
}

} // namespace
} // namespace engine::testing
