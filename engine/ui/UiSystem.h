#pragma once
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <vector>

namespace engine {

class Canvas;
class Graphic;
class Material;
class Mesh;
class RectTransform;
class ScrollRect;
class Selectable;
class Texture;

// Lays out every canvas, turns touches into presses, clicks, drags and scrolls (during the frame's
// system update, after the components' frame calls), and builds the canvases' geometry for drawing.
class UiSystem final : public WorldSystem, public CanvasSource {
public:
    explicit UiSystem(World& world);
    ~UiSystem() override;

    void update(float deltaTime) override;
    void collectCanvases(std::vector<CanvasDraw>& out) override;

    // Recomputes every rectangle now (tests and the event system call it when they need fresh answers).
    void layout();
    // Lays out unless that already happened this frame.
    void layoutIfStale();
    // Raycast targets under the point, topmost first, from the last layout.
    std::vector<Graphic*> raycastAll(glm::vec2 screenPoint) const;

    static UiSystem* current();

private:
    // References, not pointers: a click handler may destroy anything before the layout is made again.
    // A mask rectangle (a scroll view's viewport) and the mask it sits in, if any.
    struct Clip {
        Ref<RectTransform> rect;
        int parent = -1;
    };
    struct Element {
        Ref<Graphic> graphic;
        float alpha;
        int clip = -1; // the innermost mask around it
    };
    struct CanvasLayout {
        Ref<Canvas> canvas;
        std::vector<Element> elements; // drawing order
        std::vector<Ref<Selectable>> selectables;
        std::vector<Clip> clips;
    };
    struct FingerState {
        Ref<Selectable> pressed;
        Ref<ScrollRect> scroll;
        bool scrolling = false;
    };

    void layoutCanvas(Canvas& canvas, CanvasLayout& out);
    void processTouches();
    void buildBatches(CanvasLayout& layout);
    static bool insideClips(const CanvasLayout& layout, int clip, glm::vec2 screenPoint);
    static void clipToMasks(const CanvasLayout& layout, int clip, Mesh& mesh, std::size_t firstVertex,
                            std::size_t firstIndex);
    std::shared_ptr<Material> materialFor(const std::shared_ptr<Texture>& texture);

    World& world_;
    std::vector<CanvasLayout> layouts_; // root canvases, back to front
    std::map<int, FingerState> fingers_;
    std::map<std::uint64_t, std::shared_ptr<Material>> materials_;
    long laidOutFrame_ = -1;
    struct UiParts;
    std::vector<std::unique_ptr<UiParts>> partsByDepth_; // what the layout reads of an object, one per depth

};

} // namespace engine
