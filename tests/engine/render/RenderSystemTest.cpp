/*
 * Runs the render system against a backend that records calls instead of drawing, then compares
 * the record with what the scene should give. The World owns the system and the system owns the
 * backend, so a world frame drives the whole path from components to recorded calls. The fixture
 * empties the record before a frame, so the lists describe that frame alone. The last tests go
 * without the fixture: one has no backend, the other checks how renderers share or copy materials.
 */
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/geometry/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Records what the render system asks for, in order.
class RecordingBackend final : public GpuBackend {
public:
    // The pointers are filled in for draws alone and are compared by address; the record does not
    // keep the mesh or material alive.
    struct Call {
        std::string what;
        const Mesh* mesh = nullptr;
        const Material* material = nullptr;
        bool screenSpace = false;
    };
    std::vector<Call> calls;

    glm::ivec2 drawableSize() const override { return {200, 100}; }
    void beginFrame(glm::ivec2) override { calls.push_back({"begin"}); }
    void setViewport(glm::ivec4) override {}
    // The name depends on the colour flag alone, so a clear of both colour and depth is recorded
    // as "clear colour".
    void clear(bool color, Color, bool) override { calls.push_back({color ? "clear colour" : "clear depth"}); }
    void setView(const ViewUniforms& view) override {
        calls.push_back({"view"});
        // A draw item does not say which space it is drawn in, so the flag of the latest view is
        // kept and stamped on the draws that follow it.
        screenSpace_ = view.screenSpace;
    }
    void draw(const DrawItem& item) override {
        calls.push_back({"draw", item.mesh, item.material, screenSpace_});
        ++stats_.drawCalls;
    }
    void endFrame() override { calls.push_back({"end"}); }
    bool beginOffscreen(glm::ivec2) override { return false; }
    std::optional<Bitmap> readOffscreen() override { return std::nullopt; }
    void endOffscreen() override {}

    std::vector<const Material*> drawnMaterials() const {
        std::vector<const Material*> drawn;
        for (const Call& call : calls)
            if (call.what == "draw") drawn.push_back(call.material);
        return drawn;
    }

private:
    bool screenSpace_ = false;
};

class RenderSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::setScreenSize(200, 100);
        auto backend = std::make_unique<RecordingBackend>();
        // Taken before the move, which leaves the unique_ptr empty; the pointer stays good as long
        // as world_ keeps the system.
        backend_ = backend.get();
        system_ = &world_.addSystem(std::make_unique<RenderSystem>(world_, std::move(backend)));
    }
    Camera& addCamera(float depth = 0) {
        GameObject& object = GameObject::create("Camera");
        Camera& camera = object.addComponent<Camera>();
        camera.depth = depth;
        return camera;
    }
    // Without a material the box gets a fresh opaque white one. Returning it lets a test recognise
    // the box's draw by the material's address.
    std::shared_ptr<Material> addBox(glm::vec3 position, int layer = 0, std::shared_ptr<Material> material = nullptr) {
        if (!material) material = Material::create(Color::white());
        GameObject& object = GameObject::create("Box");
        object.setLayer(layer);
        object.transform().setPosition(position);
        object.addComponent<MeshFilter>(makeBox());
        object.addComponent<MeshRenderer>(material);
        return material;
    }
    void frame() {
        backend_->calls.clear();
        world_.frame(1.0 / 60.0);
    }

    World world_;
    RecordingBackend* backend_ = nullptr;
    RenderSystem* system_ = nullptr;
};

TEST_F(RenderSystemTest, DrawsWhatTheCameraSeesAndCullsTheRest) {
    addCamera();
    const auto visible = addBox({0, 0, 10});
    addBox({0, 0, -10});  // behind
    addBox({500, 0, 10}); // far off to the side
    frame();
    EXPECT_EQ(backend_->drawnMaterials(), (std::vector<const Material*>{visible.get()}));
    // The camera keeps its default place and looks along +z, so z = -10 is behind it and x = 500
    // at depth 10 is far outside its view: two culled, one drawn.
    EXPECT_EQ(system_->stats().culledRenderers, 2);
    EXPECT_EQ(system_->stats().drawCalls, 1);
}

TEST_F(RenderSystemTest, CullingMaskSelectsLayersAndDisabledRenderersAreSkipped) {
    Camera& camera = addCamera();
    // The mask has one bit per layer: 1 << 5 lets layer 5 through and leaves out the box on layer
    // 0.
    camera.cullingMask = 1 << 5;
    const auto ui = addBox({0, 0, 10}, 5);
    addBox({0, 0, 12}, 0);
    const auto hidden = addBox({0, 0, 14}, 5);
    // The last renderer found is the last one made, the box at z = 14. Its layer passes the mask,
    // so being disabled is the one thing that keeps it out of the list.
    findObjectsOfType<MeshRenderer>().back()->setEnabled(false);
    frame();
    EXPECT_EQ(backend_->drawnMaterials(), (std::vector<const Material*>{ui.get()}));
    (void)hidden;
}

TEST_F(RenderSystemTest, CamerasDrawByDepthAndTransparentObjectsBackToFrontAfterOpaque) {
    system_->setBatching(false); // the order of the items themselves, before alike neighbours join
    Camera& late = addCamera(5);
    // This camera has depth 5 and so draws after the one at -1. Clearing depth alone keeps the
    // colours the first camera drew.
    late.clearFlags = CameraClear::DepthOnly;
    addCamera(-1);
    const auto nearGlass = Material::transparent(Color::white());
    const auto farGlass = Material::transparent(Color::white());
    const auto solid = Material::create(Color::white());
    // The boxes are made in an order that differs from the expected one: the near glass comes
    // first here but must be drawn last, after the solid at 20 and the glass at 30.
    addBox({0, 0, 5}, 0, nearGlass);
    addBox({0, 0, 20}, 0, solid);
    addBox({0, 0, 30}, 0, farGlass);
    frame();
    const std::vector<const Material*> order = {solid.get(), farGlass.get(), nearGlass.get()};
    std::vector<const Material*> twice = order;
    // Both cameras stand in the same place and see the same three boxes, so the sequence appears
    // once per camera.
    twice.insert(twice.end(), order.begin(), order.end());
    EXPECT_EQ(backend_->drawnMaterials(), twice);
    std::vector<std::string> clears;
    for (const auto& call : backend_->calls)
        if (call.what.rfind("clear", 0) == 0) clears.push_back(call.what);
    EXPECT_EQ(clears, (std::vector<std::string>{"clear colour", "clear depth"})) << "the deeper camera keeps the picture";
}

// Coplanar opaque surfaces show whichever draws first: the order must not follow the heap.
TEST_F(RenderSystemTest, OpaqueMaterialsDrawInTheOrderTheyWereMadeWhereverTheyLive) {
    system_->setBatching(false);
    addCamera();
    {
        // Materials made where just-freed ones lived: the heap hands out the last freed first, so
        // later materials tend to lie at lower addresses.
        std::vector<std::shared_ptr<Material>> spares;
        for (int i = 0; i < 6; ++i) spares.push_back(Material::create(Color::white()));
    }
    std::vector<const Material*> made;
    // The shared_ptr that addBox returns is gone after this statement; the renderers keep the
    // materials alive, so the stored addresses stay valid for the comparison.
    for (int i = 0; i < 4; ++i) made.push_back(addBox({0, 0, 10.0f + 2.0f * static_cast<float>(i)}).get());
    frame();
    EXPECT_EQ(backend_->drawnMaterials(), made);
}

class FixedCanvas final : public CanvasSource {
public:
    Mesh mesh = *makeQuad({10, 10});
    std::shared_ptr<Material> material = Material::transparent(Color::white());
    // Hands out plain pointers to its own members, so the canvas must outlive the frames that
    // collect from it.
    void collectCanvases(std::vector<CanvasDraw>& out) override {
        CanvasDraw draw;
        draw.mesh = &mesh;
        draw.material = material.get();
        out.push_back(draw);
    }
};

TEST_F(RenderSystemTest, OverlayCanvasesDrawLastInScreenSpace) {
    addCamera();
    const auto box = addBox({0, 0, 10});
    FixedCanvas canvas;
    system_->setCanvasSource(&canvas);
    frame();
    std::vector<RecordingBackend::Call> draws;
    for (const auto& call : backend_->calls)
        if (call.what == "draw") draws.push_back(call);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].material, box.get());
    EXPECT_FALSE(draws[0].screenSpace);
    EXPECT_EQ(draws[1].material, canvas.material.get());
    EXPECT_TRUE(draws[1].screenSpace);
    // The canvas is a local and dies before the fixture's world does, so the system must let go of
    // it here or be left with a dangling pointer.
    system_->setCanvasSource(nullptr);
}

TEST_F(RenderSystemTest, WithoutAnyCameraTheFrameIsClearedAndNothingDrawn) {
    addBox({0, 0, 10});
    frame();
    EXPECT_TRUE(backend_->drawnMaterials().empty());
    // Call 0 is "begin", so the clear must be the first thing done inside the frame even with no
    // camera to ask for it.
    EXPECT_EQ(backend_->calls.at(1).what, "clear colour");
}

TEST(RenderSystemHeadless, RunsWithoutAGpuAndTakesNoScreenshot) {
    World world;
    // Built without a backend: the frame below must still run through a box and a camera, with
    // nothing counted as drawn.
    RenderSystem& system = world.addSystem(std::make_unique<RenderSystem>(world));
    GameObject& object = GameObject::create("Box");
    object.addComponent<MeshFilter>(makeBox());
    object.addComponent<MeshRenderer>();
    GameObject::create("Camera").addComponent<Camera>();
    world.frame(1.0 / 60.0);
    EXPECT_FALSE(system.hasGpu());
    EXPECT_EQ(system.stats().drawCalls, 0);
    EXPECT_FALSE(system.screenshot("/nonexistent/never.png"));
}

TEST(MeshRendererMaterials, MaterialGivesAnInstanceCopyAndSharedMaterialStaysShared) {
    World world;
    auto shared = Material::create(Color::red());
    MeshRenderer& a = GameObject::create("A").addComponent<MeshRenderer>(shared);
    MeshRenderer& b = GameObject::create("B").addComponent<MeshRenderer>(shared);
    // The first call to material() gives this renderer its own copy, so the green lands there
    // while `shared` stays red and the other renderer still points at it.
    a.material().color = Color::green();
    EXPECT_EQ(shared->color, Color::red());
    EXPECT_EQ(b.sharedMaterial(), shared);
    EXPECT_NE(a.sharedMaterial(), shared);
    // By now sharedMaterial() returns that same copy, which is why the 0.4 can be read back
    // through it and `shared` has no such value.
    a.material().setFloat(materialProperty::dissolve, 0.4f);
    EXPECT_FLOAT_EQ(a.sharedMaterial()->getFloat(materialProperty::dissolve), 0.4f);
    EXPECT_FALSE(shared->hasFloat(materialProperty::dissolve));
    // Writing through sharedMaterial() makes no copy: the change reaches the one object that
    // `shared` also points at.
    b.sharedMaterial()->color = Color::blue();
    EXPECT_EQ(shared->color, Color::blue());
}

} // namespace
} // namespace engine
