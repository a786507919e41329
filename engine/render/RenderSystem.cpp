/*
 * Turns the state of a world into frames. Each update steps particles and then animators, while
 * renderFrame lets renderers prepare, gathers canvases, draws the cameras in depth order and
 * finishes with the overlay. Every camera refills the shared items_ list, which is culled, sorted,
 * optionally batched and then sent to the backend. Window frames and screenshots share that path
 * and differ only in target and size. Without a backend, drawing stops before renderFrame is
 * reached.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/ActiveList.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine {

RenderSystem::RenderSystem(World& world, std::unique_ptr<GpuBackend> backend)
    : world_(world), backend_(std::move(backend)) {}

RenderSystem::~RenderSystem() = default;

// The floor of 1 keeps the orthographic projections built from this size from dividing by zero
// when Input reports no screen.
glm::vec2 RenderSystem::logicalScreenSize() {
    return {std::max(1, Input::screenWidth()), std::max(1, Input::screenHeight())};
}

void RenderSystem::update(float deltaTime) {
    // References taken first: an animation event may disable or destroy components while we go.
    for (const Ref<ParticleSystem>& particles : ActiveList<ParticleSystem>::refsInWorld(world_))
        if (particles && particles->isActiveAndEnabled()) particles->simulate(deltaTime);
    for (const Ref<Animator>& animator : ActiveList<Animator>::refsInWorld(world_))
        if (animator && animator->isActiveAndEnabled()) animator->advance(deltaTime);
}

void RenderSystem::render() {
    if (!backend_) return;
    renderFrame(backend_->drawableSize());
}

ViewUniforms RenderSystem::viewFor(const Camera& camera, float aspect) const {
    ViewUniforms view;
    view.view = camera.viewMatrix();
    view.projection = camera.projectionMatrix(aspect);
    view.cameraPosition = camera.transform().position();
    if (const Light* sun = Light::sun()) {
        view.lightDirection = sun->direction();
        view.lightColor = sun->color;
        // Intensity is folded into the colour without clamping: red 0.8 at intensity 2 becomes
        // 1.6. Alpha is left alone.
        view.lightColor.r *= sun->intensity;
        view.lightColor.g *= sun->intensity;
        view.lightColor.b *= sun->intensity;
    } else {
        view.hasLight = false;
    }
    view.environment = RenderEnvironment::current();
    view.time = static_cast<float>(world_.clock().time);
    return view;
}

namespace {

glm::ivec4 pixelRect(const glm::vec4& viewport, glm::ivec2 size) {
    const glm::vec2 s(size);
    // Both edges are rounded, not the width, so neighbouring viewports meet exactly. Two halves of
    // a 101-pixel target split at 50.5, which rounds to 51: the left one covers 0 to 51 and the
    // right one 51 to 101, with no gap or overlap.
    const glm::ivec2 min(glm::round(glm::vec2(viewport.x, viewport.y) * s));
    const glm::ivec2 max(glm::round(glm::vec2(viewport.x + viewport.z, viewport.y + viewport.w) * s));
    const glm::ivec2 lo = glm::clamp(min, glm::ivec2(0), size), hi = glm::clamp(max, glm::ivec2(0), size);
    // At least one pixel each way, even for a viewport wholly outside the target, because
    // drawCamera divides width by height for the aspect ratio.
    return {lo.x, lo.y, std::max(1, hi.x - lo.x), std::max(1, hi.y - lo.y)};
}

DrawItem canvasItem(const CanvasDraw& draw, std::uint64_t order) {
    DrawItem item;
    item.mesh = draw.mesh;
    item.material = draw.material;
    item.model = draw.model;
    item.layer = draw.layer;
    item.sortingOrder = draw.sortingOrder;
    item.tieBreak = order;
    return item;
}

void sortForDrawing(std::vector<DrawItem>& items, const glm::vec3& eye, std::size_t& opaqueCount) {
    for (DrawItem& item : items) {
        // Distance is measured to the centre of the mesh bounds in world space, so a large mesh
        // sorts by its middle and not by its nearest point.
        const glm::vec3 center = glm::vec3(item.model * glm::vec4(item.mesh->bounds().center, 1.0f));
        item.cameraDistance = glm::length(center - eye);
    }
    // Must come before the sorts, since each of them orders only its own side of the split.
    const auto opaqueEnd = std::stable_partition(items.begin(), items.end(),
                                                 [](const DrawItem& item) { return !item.material->isTransparent(); });
    opaqueCount = static_cast<std::size_t>(opaqueEnd - items.begin());
    // Opaque: grouped by material and mesh to spare state changes, near first within a group.
    std::sort(items.begin(), opaqueEnd, [](const DrawItem& a, const DrawItem& b) {
        if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
        if (a.material != b.material) return a.material->uid() < b.material->uid();
        if (a.mesh != b.mesh) return a.mesh->uid() < b.mesh->uid();
        return a.tieBreak < b.tieBreak;
    });
    // Transparent: back to front.
    std::sort(opaqueEnd, items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
        // Sorting order outranks distance: an item 50 units away with order 2 is drawn after, and
        // so over, one 5 units away with order 1. With equal orders the one at 50 goes first.
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.cameraDistance != b.cameraDistance) return a.cameraDistance > b.cameraDistance;
        return a.tieBreak < b.tieBreak;
    });
}

} // namespace

void RenderSystem::drawCamera(const Camera& camera, glm::ivec2 targetSize, const std::vector<CanvasDraw>& canvases) {
    const glm::ivec4 rect = pixelRect(camera.viewportRect, targetSize);
    backend_->setViewport(rect);
    // Any mode except Nothing resets depth, but only SolidColor wipes colour, so the other modes
    // keep what earlier cameras drew.
    if (camera.clearFlags != CameraClear::Nothing)
        backend_->clear(camera.clearFlags == CameraClear::SolidColor, camera.backgroundColor, true);

    // Canvases rendered by this camera lie under its objects: draw them, then forget their depth.
    bool drewCanvas = false;
    const glm::vec2 screen = logicalScreenSize();
    ViewUniforms screenView;
    screenView.screenSpace = true;
    // The projection spans logical units while the viewport is in target pixels, so canvases keep
    // their layout when a screenshot is rendered at a larger scale.
    screenView.projection = glm::ortho(0.0f, screen.x, 0.0f, screen.y, -1000.0f, 1000.0f);
    for (const CanvasDraw& draw : canvases) {
        if (draw.space != CanvasDraw::Space::Camera || draw.camera != &camera) continue;
        if (!drewCanvas) backend_->setView(screenView);
        drewCanvas = true;
        backend_->draw(canvasItem(draw, 0));
    }
    if (drewCanvas) backend_->clear(false, Color::clear(), true);

    // The aspect comes from the clamped pixel rectangle, not the window: the right half of a
    // 1920x1080 target gives 960 / 1080, about 0.89.
    const ViewUniforms view = viewFor(camera, static_cast<float>(rect.z) / static_cast<float>(rect.w));
    const Frustum frustum = Frustum::fromMatrix(view.projection * view.view);
    items_.clear();
    for (Renderer* renderer : ActiveList<Renderer>::inWorld(world_)) {
        if (!camera.rendersLayer(renderer->gameObject().layer())) continue;
        if (renderer->cullable()) {
            const Bounds bounds = renderer->worldBounds();
            // Only a box with all three extents zero skips the test; a flat one is still culled.
            // Renderers dropped by layer above are not counted as culled.
            if (bounds.extents != glm::vec3(0.0f) && !frustum.intersects(bounds)) {
                ++stats_.culledRenderers;
                continue;
            }
        }
        renderer->collectDraws(camera, items_);
    }
    std::uint64_t order = 0;
    // World canvases are filtered by layer but not by frustum. Their rising order number settles
    // ties in the sort, which is not stable by itself.
    for (const CanvasDraw& draw : canvases)
        if (draw.space == CanvasDraw::Space::World && camera.rendersLayer(draw.layer)) items_.push_back(canvasItem(draw, ++order));

    std::size_t opaqueCount = 0;
    sortForDrawing(items_, view.cameraPosition, opaqueCount);
    if (batching_) batcher_.combine(items_, camera.instanceId());
    // Set only now because the canvas pass above may have left the screen-space view active.
    backend_->setView(view);
    for (const DrawItem& item : items_) backend_->draw(item);
}

void RenderSystem::drawOverlay(glm::ivec2 targetSize, const std::vector<CanvasDraw>& canvases) {
    const glm::vec2 screen = logicalScreenSize();
    ViewUniforms view;
    view.screenSpace = true;
    view.projection = glm::ortho(0.0f, screen.x, 0.0f, screen.y, -1000.0f, 1000.0f);
    bool started = false;
    std::uint64_t order = 0;
    for (const CanvasDraw& draw : canvases) {
        if (draw.space != CanvasDraw::Space::Overlay) continue;
        if (!started) {
            // The last camera may have covered just part of the target, and its depth could hide
            // the overlay, so both are reset once, before the first overlay canvas.
            backend_->setViewport({0, 0, targetSize.x, targetSize.y});
            backend_->clear(false, Color::clear(), true);
            backend_->setView(view);
            started = true;
        }
        backend_->draw(canvasItem(draw, ++order));
    }
}

// Uses backend_ unchecked, so callers test for it first.
void RenderSystem::renderFrame(glm::ivec2 targetSize) {
    backend_->stats() = {};
    stats_ = {};
    // Runs once for all cameras, before any of them reads bounds for culling.
    for (Renderer* renderer : ActiveList<Renderer>::inWorld(world_)) renderer->prepareFrame();
    std::vector<CanvasDraw> canvases;
    if (canvasSource_) canvasSource_->collectCanvases(canvases);
    // Canvases draw in the order given, by sorting order first.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const CanvasDraw& a, const CanvasDraw& b) { return a.sortingOrder < b.sortingOrder; });

    backend_->beginFrame(targetSize);
    std::vector<Camera*> cameras = ActiveList<Camera>::inWorld(world_);
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // With no camera nothing else would clear the target, and the overlay would land on old
    // contents.
    if (cameras.empty()) {
        backend_->setViewport({0, 0, targetSize.x, targetSize.y});
        backend_->clear(true, Color::black(), true);
    }
    for (const Camera* camera : cameras) drawCamera(*camera, targetSize, canvases);
    drawOverlay(targetSize, canvases);
    backend_->endFrame();
    batcher_.endFrame();

    // The backend does not see culling, which drawCamera counts in stats_, so the number is saved
    // before the backend's counters overwrite it.
    const int culled = stats_.culledRenderers;
    stats_ = backend_->stats();
    stats_.culledRenderers = culled;
    stats_.cameras = static_cast<int>(cameras.size());
}

std::optional<Bitmap> RenderSystem::renderToImage(int scale) {
    if (!backend_) {
        log::warn("No screenshot: nothing is rendered without a GPU");
        return std::nullopt;
    }
    // A scale below 1 counts as 1. A 1280x720 screen at scale 2 gives a 2560x1440 image.
    const glm::ivec2 size = glm::ivec2(logicalScreenSize()) * std::max(1, scale);
    if (!backend_->beginOffscreen(size)) return std::nullopt;
    renderFrame(size);
    auto image = backend_->readOffscreen();
    // Runs even when reading back failed, or later frames would keep going to the off-screen
    // target.
    backend_->endOffscreen();
    return image;
}

bool RenderSystem::screenshot(const std::string& path, int scale) {
    const auto image = renderToImage(scale);
    if (!image) return false;
    if (!image->writePng(path, true)) return false;
    log::info("Screenshot {} ({}x{})", path, image->width, image->height);
    return true;
}

} // namespace engine
