/*
 * Builds a demo scene in code: a 3D world with camera, sun, fog, water, voxel models and
 * particles, then a HUD on a canvas. Small helpers create an object, place it and hand back a
 * reference, so the builders can go on to add components and set fields. Afterwards two small
 * components keep things moving from the Time clock, and the button's handler carries the state it
 * needs, since it runs after the builders have returned.
 */
#include "engine/platform/RenderDemo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/geometry/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextMesh3D.h"
#include "engine/render/WaterSurface.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <cmath>

namespace engine {

namespace {

// Used for both the camera background and the fog, so geometry that fades out ends in the colour
// of the sky behind it.
const Color kSky = Color::fromHex(0x8CC8EC);

// Turns its object about y, and bobs it on the water.
class DemoSpinner final : public Component {
public:
    float degreesPerSecond = 30.0f;
    // Height of the swing either side of the starting y; at 0 the position is left untouched.
    float bob = 0.0f;
    void onStart() override { baseY_ = transform().position().y; }
    void onUpdate() override {
        transform().rotate({0.0f, degreesPerSecond * Time::deltaTime(), 0.0f}, Space::World);
        if (bob > 0) {
            glm::vec3 p = transform().position();
            // Worked out from baseY_ and the clock rather than added up per frame, so it cannot
            // drift. The boat, starting at 0.4 with a bob of 0.15, swings between 0.25 and 0.55
            // about every 3.7 seconds.
            p.y = baseY_ + std::sin(Time::time() * 1.7f) * bob;
            transform().setPosition(p);
        }
    }

private:
    float baseY_ = 0;
};

// Runs the HUD's radial timer round and round.
class DemoTimer final : public Component {
public:
    Ref<Image> ring;
    void onUpdate() override {
        // One turn takes four seconds: at time 5 the fill is 1.25 modulo 1, a quarter. Without a
        // ring there is nothing to do.
        if (ring) ring->setFillAmount(std::fmod(Time::time() / 4.0f, 1.0f));
    }
};

// A voxel model: one box per cell of a height field, faces between neighbours left out.
std::shared_ptr<Mesh> voxelModel(int size, auto&& heightAt, auto&& colorAt) {
    // heightAt gives the number of filled cells in a column. It is called again for the neighbours
    // of each cell, so it must return the same answer for the same x and z.
    auto mesh = std::make_shared<Mesh>("DemoVoxels");
    // Cells outside the grid count as empty, which gives the model its outer walls.
    const auto filled = [&](int x, int y, int z) {
        return x >= 0 && z >= 0 && x < size && z < size && y >= 0 && y < heightAt(x, z);
    };
    for (int x = 0; x < size; ++x)
        for (int z = 0; z < size; ++z)
            for (int y = 0; y < heightAt(x, z); ++y) {
                std::uint8_t faces = 0;
                if (!filled(x + 1, y, z)) faces |= FaceRight;
                if (!filled(x - 1, y, z)) faces |= FaceLeft;
                if (!filled(x, y + 1, z)) faces |= FaceTop;
                if (!filled(x, y - 1, z)) faces |= FaceBottom;
                if (!filled(x, y, z + 1)) faces |= FaceFront;
                if (!filled(x, y, z - 1)) faces |= FaceBack;
                // Cells are half a unit apart, centred on x and z, with the base at y = 0. For
                // size 16, x = 0 gives (0 - 8 + 0.5) * 0.5 = -3.75 and x = 15 gives 3.75.
                const glm::vec3 center(x - size * 0.5f + 0.5f, y + 0.5f, z - size * 0.5f + 0.5f);
                appendBox(*mesh, center * 0.5f, glm::vec3(0.25f), colorAt(x, y, z), faces);
            }
    mesh->markChanged();
    return mesh;
}

GameObject& meshObject(const std::string& name, std::shared_ptr<Mesh> mesh, glm::vec3 position) {
    GameObject& object = GameObject::create(name);
    object.transform().setPosition(position);
    object.addComponent<MeshFilter>(std::move(mesh));
    // The material stays white because the colours are given to the mesh when its boxes are built.
    object.addComponent<MeshRenderer>(Material::create(Color::white()));
    return object;
}

void buildWorld() {
    GameObject& cameraObject = GameObject::create("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.transform().setPosition({0.0f, 7.0f, -13.0f});
    cameraObject.transform().lookAt(glm::vec3(0.0f, 1.5f, 8.0f));
    Camera& camera = cameraObject.addComponent<Camera>();
    camera.backgroundColor = kSky;
    camera.farClipPlane = 400.0f;

    GameObject& sun = GameObject::create("Sun");
    sun.transform().setEulerAngles({50.0f, -35.0f, 0.0f});
    sun.addComponent<Light>().color = Color::fromHex(0xFFF4E0);

    RenderEnvironment& environment = GameObject::create("Environment").addComponent<RenderEnvironment>();
    environment.settings.fog = true;
    environment.settings.fogColor = kSky;
    environment.settings.fogStart = 25.0f;
    // Ends well short of the far plane at 400, so distant geometry is lost in fog before it can be
    // clipped.
    environment.settings.fogEnd = 160.0f;
    environment.settings.ambientColor = Color::fromHex(0x6F7F96);

    GameObject& water = GameObject::create("Water");
    water.transform().setPosition({0.0f, 0.0f, 60.0f});
    water.addComponent<WaterSurface>();

    // An island, a tower on it, and a boat floating in front.
    auto island = voxelModel(
        16, [](int x, int z) { return std::max(1, 5 - static_cast<int>(std::hypot(x - 7.5f, z - 7.5f) / 1.6f)); },
        [](int, int y, int) { return y == 0 ? Color::fromHex(0xD9C27A) : y < 3 ? Color::fromHex(0x5FAE4E) : Color::fromHex(0x3E8A3A); });
    // Columns near the centre are 5 cells high (0.7 / 1.6 truncates to 0); at the corners 5 - 6 is
    // raised to the minimum of 1. The -0.3 puts the base under the water's y of 0 and leaves the
    // lowest tops at 0.2.
    meshObject("Island", island, {4.0f, -0.3f, 14.0f});

    auto tower = voxelModel(
        4, [](int, int) { return 14; },
        [](int x, int y, int z) { return (x + y + z) % 2 ? Color::fromHex(0xE8E2D4) : Color::fromHex(0xC7504A); });
    meshObject("Tower", tower, {5.0f, 1.6f, 15.0f});

    GameObject& boat = meshObject("Boat", makeBox({0.9f, 0.35f, 2.0f}, Color::fromHex(0xF2A93B)), {-2.5f, 0.4f, 2.5f});
    boat.addComponent<DemoSpinner>().degreesPerSecond = 12.0f;
    boat.getComponent<DemoSpinner>()->bob = 0.15f;
    GameObject& cabin = meshObject("Cabin", makeBox({0.6f, 0.45f, 0.7f}, Color::fromHex(0xF6F1E7)), {-2.5f, 1.2f, 2.2f});
    // The cabin has no spinner of its own; as a child it turns and bobs with the boat.
    cabin.transform().setParent(&boat.transform());

    GameObject& crate = meshObject("Crate", makeBox(glm::vec3(0.8f), Color::fromHex(0x7E57C2)), {2.5f, 1.6f, 4.0f});
    crate.addComponent<DemoSpinner>().degreesPerSecond = 45.0f;

    GameObject& label = GameObject::create("Label");
    label.transform().setPosition({-2.5f, 3.0f, 2.5f});
    TextMesh3D& text = label.addComponent<TextMesh3D>();
    text.text = "<incr>x15.0</incr>";
    text.fontSize = 12.0f;
    text.color = Color::fromHex(0xFFE066);

    GameObject& spray = GameObject::create("Spray");
    spray.transform().setPosition({2.5f, 2.8f, 4.0f});
    spray.transform().setEulerAngles({-90.0f, 0.0f, 0.0f});
    ParticleSystem& particles = spray.addComponent<ParticleSystem>();
    particles.rateOverTime = 30.0f;
    particles.startLifetime = MinMaxFloat::between(0.8f, 1.4f);
    particles.startSpeed = MinMaxFloat::between(2.0f, 4.0f);
    particles.startSize = MinMaxFloat::between(0.15f, 0.3f);
    particles.gravityModifier = 0.6f;
    particles.startColor = Color::fromHex(0xFFFFFF, 0.9f);
}

// A soft-edged white disc, for round UI elements.
std::shared_ptr<Sprite> discSprite() {
    constexpr int size = 128;
    Bitmap image;
    image.width = image.height = size;
    image.pixels.resize(size * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = glm::length(glm::vec2(x + 0.5f, y + 0.5f) - size * 0.5f);
            std::uint8_t* p = image.at(x, y);
            // White even where alpha is 0, so filtering at the edge does not blend in a dark
            // fringe.
            p[0] = p[1] = p[2] = 255;
            // Opaque up to one pixel inside the radius of 64, then a ramp one pixel wide: a
            // distance of 63.5 gives about half alpha, and beyond 64 the clamp gives 0.
            p[3] = static_cast<std::uint8_t>(math::clamp01(size * 0.5f - d) * 255.0f);
        }
    return Sprite::fromTexture(std::make_shared<Texture>(std::move(image), "disc"));
}

// Creates an element pinned to one point of its parent. The anchor runs from (0, 0) at the bottom
// left to (1, 1) at the top right, and position is the offset from there.
RectTransform& uiChild(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    GameObject& object = GameObject::create(name);
    object.transform().setParent(&parent.transform(), false);
    object.setLayer(5);
    RectTransform& rect = ensureRectTransform(object);
    rect.anchorMin = rect.anchorMax = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

void buildHud() {
    GameObject& canvasObject = GameObject::create("HUD");
    canvasObject.setLayer(5);
    canvasObject.addComponent<Canvas>();

    GameObject& bar = uiChild(canvasObject, "TopBar", {0.5f, 1.0f}, {0.0f, -90.0f}, {1080.0f, 180.0f}).gameObject();
    bar.addComponent<Image>().color = Color{0.05f, 0.10f, 0.18f, 0.72f};
    Text& title = uiChild(bar, "Title", {0.0f, 0.5f}, {330.0f, 22.0f}, {600.0f, 90.0f}).gameObject().addComponent<Text>();
    title.text = "Wakefire";
    title.fontSize = 72.0f;
    title.alignment = TextAlignment::MiddleLeft;
    Text& level = uiChild(bar, "Level", {0.0f, 0.5f}, {330.0f, -48.0f}, {600.0f, 60.0f}).gameObject().addComponent<Text>();
    level.text = "Level 3  ·  render demo";
    level.fontSize = 40.0f;
    level.color = Color::fromHex(0xBFD7EA);
    level.alignment = TextAlignment::MiddleLeft;
    Text& coins = uiChild(bar, "Coins", {1.0f, 0.5f}, {-230.0f, 0.0f}, {400.0f, 100.0f}).gameObject().addComponent<Text>();
    coins.text = "<bounce>1,250</bounce> $";
    coins.fontSize = 64.0f;
    coins.color = Color::fromHex(0xFFD54F);
    coins.alignment = TextAlignment::MiddleRight;

    GameObject& ringObject = uiChild(canvasObject, "Timer", {0.0f, 1.0f}, {110.0f, -290.0f}, {150.0f, 150.0f}).gameObject();
    const auto disc = discSprite();
    Image& dial = ringObject.addComponent<Image>();
    dial.sprite = disc;
    dial.color = Color{0.05f, 0.10f, 0.18f, 0.6f};
    // 124 inside 150 leaves a rim of 13 units of the dial showing around the ring.
    GameObject& fillObject = uiChild(ringObject, "Fill", {0.5f, 0.5f}, {0.0f, 0.0f}, {124.0f, 124.0f}).gameObject();
    Image& ring = fillObject.addComponent<Image>();
    ring.sprite = disc;
    ring.type = ImageType::Filled;
    ring.fillMethod = FillMethod::Radial360;
    ring.fillOrigin = 2;
    ring.color = Color::fromHex(0x4FC3F7);
    canvasObject.addComponent<DemoTimer>().ring = ring;

    GameObject& sliderObject = uiChild(canvasObject, "Progress", {0.5f, 0.0f}, {0.0f, 330.0f}, {760.0f, 44.0f}).gameObject();
    sliderObject.addComponent<Image>().color = Color{0.0f, 0.0f, 0.0f, 0.45f};
    RectTransform& fillArea = uiChild(sliderObject, "Fill", {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    fillArea.stretchToParent();
    fillArea.gameObject().addComponent<Image>().color = Color::fromHex(0x66BB6A);
    Slider& slider = sliderObject.addComponent<Slider>();
    slider.fillRect = fillArea;
    slider.setValueWithoutNotify(0.6f);

    GameObject& buttonObject = uiChild(canvasObject, "Button", {0.5f, 0.0f}, {0.0f, 180.0f}, {520.0f, 150.0f}).gameObject();
    Image& face = buttonObject.addComponent<Image>();
    face.color = Color::fromHex(0xFF7043);
    Button& button = buttonObject.addComponent<Button>();
    RectTransform& labelRect = uiChild(buttonObject, "Label", {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    labelRect.stretchToParent();
    Text& label = labelRect.gameObject().addComponent<Text>();
    label.text = "TAP ME";
    label.fontSize = 64.0f;
    label.alignment = TextAlignment::MiddleCenter;
    // Keeps the text, which is stretched over the button, from catching the taps meant for it.
    label.raycastTarget = false;
    // Shared and on the heap, because the handler outlives this function and copies of it must go
    // on using one count.
    auto clicks = std::make_shared<int>(0);
    const Ref<Text> labelRef(label);
    const Ref<Image> faceRef(face);
    button.onClick.add(button, [clicks, labelRef, faceRef] {
        ++*clicks;
        if (labelRef) labelRef->text = fmt::format("TAPPED {}", *clicks);
        // The first tap makes the count odd and changes the colour; the second brings back the one
        // set above.
        if (faceRef) faceRef->color = *clicks % 2 ? Color::fromHex(0x26A69A) : Color::fromHex(0xFF7043);
    });
}

} // namespace

void buildRenderDemo(World& world) {
    // Held across both builders and released on return, by which time parents and fields such as
    // bob, set after addComponent, are in place.
    World::ActivationBatch batch(world);
    buildWorld();
    buildHud();
}

} // namespace engine
