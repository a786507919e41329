/*
 * Lays out the UI of a world's root canvases, feeds touches to it and turns it into draw batches.
 * Layout walks each canvas depth-first and records its graphics, selectables and clip rectangles
 * in draw order. Touch handling searches those records backwards to find what lies on top, and
 * batching reads them forwards so that later graphics cover earlier ones. The records outlive the
 * walk and hold references that can go empty, so their readers check each target again. Layout has
 * to run before touches are handled or batches are built.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/ActiveList.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/MeshClip.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <typeinfo>

namespace engine {

// Gives null when no world is current, so callers have to check the result.
UiSystem* UiSystem::current() { return World::hasCurrent() ? World::current().system<UiSystem>() : nullptr; }

// Layout comes first so that touches are tested against this frame's rectangles and not last
// frame's.
void UiSystem::update(float) {
    layout();
    processTouches();
}

namespace {

// What an object hands down to its children. It is passed by value, so a group on one branch does
// not affect its siblings.
struct Inherited {
    float alpha = 1.0f;
};

// The entry after the first `count` of a list rewritten in place, added when the list is that short.
template <class Entry> Entry& entryAfter(std::vector<Entry>& entries, std::size_t& count) {
    // With count 2 and two entries, a third is added, entries[2] is returned and count becomes 3.
    // The reference holds only until the list grows again.
    if (count == entries.size()) entries.emplace_back();
    return entries[count++];
}

// Which of the kinds the layout reads a component is, remembered per dynamic type (most components an
// object carries are none of them, and one look then replaces seven casts).
enum UiKind : std::uint8_t {
    // Single bits, because a component can be of several kinds: a Slider is also a Selectable and
    // gets 16 + 32 = 48.
    kRectKind = 1,
    kGroupKind = 2,
    kScrollKind = 4,
    kGraphicKind = 8,
    kSelectableKind = 16,
    kSliderKind = 32,
    kLayoutGroupKind = 64,
};

// Looks the type up in a small table indexed by the address of its type_info, and does the casts
// only when the slot holds another type. The component must not be null, since typeid reads its
// dynamic type.
std::uint8_t uiKindsOf(Component* component) {
    struct Known {
        const std::type_info* type; // null: empty
        std::uint8_t kinds;
    };
    // One table per thread, so no lock is needed. Slots start with a null type, which matches no
    // component.
    thread_local std::array<Known, 128> known{};
    const std::type_info* type = &typeid(*component);
    // The lowest four address bits are dropped because aligned objects hardly differ in them. An
    // address of 0x1230 becomes 0x123 = 291, and 291 % 128 picks slot 35.
    Known& slot = known[(reinterpret_cast<std::uintptr_t>(type) >> 4) % known.size()];
    // Two types can share a slot, so the full address is compared. The newcomer overwrites the old
    // entry, which costs the old type its casts again but never gives a wrong answer.
    if (slot.type != type) {
        std::uint8_t kinds = 0;
        if (componentCast<RectTransform>(component)) kinds |= kRectKind;
        if (componentCast<CanvasGroup>(component)) kinds |= kGroupKind;
        if (componentCast<ScrollRect>(component)) kinds |= kScrollKind;
        if (componentCast<Graphic>(component)) kinds |= kGraphicKind;
        if (componentCast<Selectable>(component)) kinds |= kSelectableKind;
        if (componentCast<Slider>(component)) kinds |= kSliderKind;
        if (componentCast<LayoutGroup>(component)) kinds |= kLayoutGroupKind;
        slot = {type, kinds};
    }
    return slot.kinds;
}

} // namespace

// What the layout reads of one object's components, found in one pass over them (the first of each
// kind where a lookup would take the first, all of them in order where it would take all).
struct UiSystem::UiParts {
    // Plain pointers into the object's component list, owned by the object. They describe
    // whichever object was read last.
    RectTransform* rect = nullptr;
    ScrollRect* scroll = nullptr;
    Slider* slider = nullptr;
    std::vector<CanvasGroup*> groups;
    std::vector<Graphic*> graphics;
    std::vector<Selectable*> selectables;
    std::vector<LayoutGroup*> layoutGroups;

    // Starts by resetting everything, since the same instance serves one object after another.
    // Clearing the vectors keeps their memory, so repeated layouts rarely allocate.
    void read(const GameObject& object) {
        rect = nullptr;
        scroll = nullptr;
        slider = nullptr;
        groups.clear();
        graphics.clear();
        selectables.clear();
        layoutGroups.clear();
        for (const auto& owned : object.components()) {
            Component* component = owned.get();
            const std::uint8_t kinds = uiKindsOf(component);
            // A component waiting to be removed is treated as gone already, although it is still
            // in the list.
            if (kinds == 0 || component->isRemovalQueued()) continue;
            if (kinds & kRectKind) {
                if (!rect) rect = componentCast<RectTransform>(component);
                continue;
            }
            if (kinds & kGroupKind) groups.push_back(componentCast<CanvasGroup>(component));
            if ((kinds & kScrollKind) && !scroll) scroll = componentCast<ScrollRect>(component);
            if (kinds & kGraphicKind) graphics.push_back(componentCast<Graphic>(component));
            if (kinds & kSelectableKind) selectables.push_back(componentCast<Selectable>(component));
            if ((kinds & kSliderKind) && !slider) slider = componentCast<Slider>(component);
            if (kinds & kLayoutGroupKind) layoutGroups.push_back(componentCast<LayoutGroup>(component));
        }
    }
    // Multiplies the alphas in component order: 0.5 from above and a group of 0.5 give 0.25. A
    // group that ignores its parents starts again from 1, which also drops earlier groups on this
    // same object.
    Inherited applyGroups(Inherited inherited) const {
        for (const CanvasGroup* group : groups) {
            if (!group->enabled()) continue;
            if (group->ignoreParentGroups) inherited = {};
            inherited.alpha *= group->alpha;
        }
        return inherited;
    }
};

UiSystem::UiSystem(World& world) : world_(world) {}

// Defined here because destroying the kept UiParts needs their complete type.
UiSystem::~UiSystem() = default;

// Fixes the root rectangle first, then walks the hierarchy from it, since every rectangle below is
// derived from its parent's. The records in `out` are overwritten and finally cut to the number
// found.
void UiSystem::layoutCanvas(Canvas& canvas, CanvasLayout& out) {
    out.canvas.reset(&canvas);
    GameObject& root = canvas.gameObject();
    RectTransform& rootRect = ensureRectTransform(root);
    if (canvas.isScreenSpace()) {
        // The canvas object maps canvas units onto screen pixels.
        const glm::vec2 screen(std::max(1, Input::screenWidth()), std::max(1, Input::screenHeight()));
        // Pixels per canvas unit. On a 1920 x 1080 screen a factor of 2 gives a root rectangle of
        // 960 x 540 units, centred on pixel (960, 540).
        const float scale = canvas.scaleFactorFor(screen);
        Transform& t = root.transform();
        const glm::vec3 parentScale = t.parent() ? t.parent()->lossyScale() : glm::vec3(1.0f);
        // A parent scale of nearly zero cannot be divided out, so the value is then used undivided
        // instead of becoming infinite.
        const auto divide = [](float a, float b) { return std::abs(b) > 1e-12f ? a / b : a; };
        // Written only when different: transforms that keep their pose keep their change count.
        const glm::vec3 centre(screen * 0.5f, 0.0f);
        if (t.position() != centre || t.rotation() != math::identity()) t.setPositionAndRotation(centre, math::identity());
        // Cancels the parent's scale so that the canvas ends up at `scale` overall: with a factor
        // of 3 under a parent scaled by 2, the local scale is 1.5.
        const glm::vec3 localScale(divide(scale, parentScale.x), divide(scale, parentScale.y), divide(scale, parentScale.z));
        if (t.localScale() != localScale) t.setLocalScale(localScale);
        // The transform sits at the screen centre, so the pivot must be the middle of the
        // rectangle for it to cover the screen.
        rootRect.pivot = glm::vec2(0.5f);
        rootRect.setRootRect(screen / scale);
    } else {
        // A canvas in the world has no screen to fill: its own size is used and its transform is
        // left alone.
        rootRect.setRootRect(rootRect.sizeDelta);
    }

    // Depth-first, parents before children: each rectangle is placed in its parent's, and each graphic
    // draws over the ones before it.
    struct Walker {
        UiSystem& system;
        CanvasLayout& out;
        // Filled on the way down, so a scroll view has to be visited before its viewport, as it is
        // when the viewport is the same object or lies below it.
        std::vector<const RectTransform*> viewports; // of the scroll views met so far
        // The last layout's entries are written over in place: a reference to the same target as
        // before is kept as it is, so a layout that finds what the last one did moves no counts.
        std::size_t elementCount = 0, selectableCount = 0, clipCount = 0;

        // One UiParts per depth, because a parent's lists are still in use while its children are
        // read. They are held by pointer so that references taken by outer visits stay valid when
        // the list grows.
        UiParts& partsAt(std::size_t depth) {
            auto& kept = system.partsByDepth_;
            while (kept.size() <= depth) kept.push_back(std::make_unique<UiParts>());
            return *kept[depth];
        }
        // Records the object, arranges it, then places and visits its children. `rect` is the
        // nearest rectangle above and is passed on by objects that have none; `clip` is the index
        // of the innermost mask, or -1 for none.
        void visit(GameObject& object, const UiParts& parts, std::size_t depth, const RectTransform::Rect& rect,
                   Inherited inherited, int clip) {
            inherited = parts.applyGroups(inherited);
            RectTransform* self = parts.rect;
            // Done before the search below, so that a scroll view serving as its own viewport is
            // masked too.
            if (ScrollRect* scroll = parts.scroll; scroll && scroll->isActiveAndEnabled())
                if (const RectTransform* view = scroll->viewRect()) viewports.push_back(view);
            // A viewport masks itself and everything below it.
            if (self && std::find(viewports.begin(), viewports.end(), self) != viewports.end()) {
                Clip& added = entryAfter(out.clips, clipCount);
                added.rect.reset(self);
                added.parent = clip;
                // entryAfter has already raised the count, so the new entry's index is one less.
                // Nested masks form a chain: the outer one is entry 0 with parent -1, the inner
                // one entry 1 with parent 0.
                clip = static_cast<int>(clipCount) - 1;
            }
            for (Graphic* graphic : parts.graphics)
                if (graphic->isActiveAndEnabled()) {
                    Element& added = entryAfter(out.elements, elementCount);
                    added.graphic.reset(graphic);
                    added.alpha = inherited.alpha;
                    added.clip = clip;
                }
            // Selectables that are not interactable are listed too, since they need their disabled
            // tint.
            for (Selectable* selectable : parts.selectables)
                if (selectable->isActiveAndEnabled()) entryAfter(out.selectables, selectableCount).reset(selectable);
            // Has to precede the reading of the rectangle below, because a group that fits its
            // content changes the size its children are placed in.
            if (self)
                for (LayoutGroup* group : parts.layoutGroups)
                    if (group->isActiveAndEnabled()) arrange(*group, *self);
            const RectTransform::Rect childParent = self ? self->rect() : rect;
            for (Transform* child : object.transform().children()) {
                GameObject& childObject = child->gameObject();
                if (!childObject.activeSelf()) continue;
                UiParts& childParts = partsAt(depth + 1);
                // Overwrites what the previous sibling left at this depth, which is finished with
                // by now.
                childParts.read(childObject);
                // Comes before the visit, so that a fill or handle below this object is placed
                // from its new anchors.
                if (childParts.slider) childParts.slider->updateVisuals();
                if (childParts.rect) childParts.rect->applyLayout(childParent);
                visit(childObject, childParts, depth + 1, childParent, inherited, clip);
            }
            // Waits until the children are done, because content below this object gets its size
            // and position during the loop and clamping earlier would use old values.
            if (ScrollRect* scroll = parts.scroll; scroll && scroll->isActiveAndEnabled()) scroll->clampContent();
        }
        // Without fitContent one pass is enough. Otherwise the object is placed again in its
        // parent's rectangle and the children are arranged a second time in the result. When the
        // parent has no rectangle, the first pass stands.
        static void arrange(LayoutGroup& group, RectTransform& self) {
            group.arrange(self);
            if (!group.fitContent) return;
            // The group resized itself: place it again before its children use its size.
            if (Transform* parent = self.transform().parent())
                if (const RectTransform* parentRect = parent->gameObject().getComponent<RectTransform>()) {
                    self.applyLayout(parentRect->rect());
                    group.arrange(self);
                }
        }
    };
    Walker walker{*this, out, {}};
    UiParts& rootParts = walker.partsAt(0);
    rootParts.read(root);
    walker.visit(root, rootParts, 0, rootRect.rect(), {}, -1);
    // Entries past the counts are left from a larger earlier layout and would otherwise still be
    // drawn or hit.
    out.elements.resize(walker.elementCount);
    out.selectables.resize(walker.selectableCount);
    out.clips.resize(walker.clipCount);
}

// Lets a caller rely on a layout from the current frame without repeating one. A world without
// canvases has no layouts and so runs the short search each time.
void UiSystem::layoutIfStale() {
    if (laidOutFrame_ != world_.clock().frameCount || layouts_.empty()) layout();
}

// The resulting order of `layouts_` is both the drawing order and, read backwards, the order in
// which touches are tested.
void UiSystem::layout() {
    laidOutFrame_ = world_.clock().frameCount;
    std::vector<Canvas*> roots;
    for (Canvas* canvas : ActiveList<Canvas>::inWorld(world_))
        if (canvas->isActiveAndEnabled() && canvas->isRoot()) roots.push_back(canvas);
    // Back to front: world-space first, then camera canvases, then overlays; by sorting order within.
    const auto rank = [](const Canvas* c) {
        return c->renderMode == CanvasRenderMode::WorldSpace ? 0 : c->renderMode == CanvasRenderMode::ScreenSpaceCamera ? 1 : 2;
    };
    // Stable, so canvases with equal rank and sorting order keep their order in the active list
    // and do not swap between frames.
    std::stable_sort(roots.begin(), roots.end(), [&](const Canvas* a, const Canvas* b) {
        if (rank(a) != rank(b)) return rank(a) < rank(b);
        return a->sortingOrder < b->sortingOrder;
    });
    // Each canvas is laid out over what the last layout left in its place (see layoutCanvas).
    layouts_.resize(roots.size());
    for (std::size_t i = 0; i < roots.size(); ++i) layoutCanvas(*roots[i], layouts_[i]);
}

// Returns hits with the topmost first, by walking canvases and their elements from last drawn to
// first. It relies on the last layout for order and clips, but reads flags and rectangles as they
// are now.
std::vector<Graphic*> UiSystem::raycastAll(glm::vec2 screenPoint) const {
    std::vector<Graphic*> hits;
    for (auto canvas = layouts_.rbegin(); canvas != layouts_.rend(); ++canvas) {
        if (!canvas->canvas || !canvas->canvas->isActiveAndEnabled()) continue;
        for (auto element = canvas->elements.rbegin(); element != canvas->elements.rend(); ++element) {
            Graphic* graphic = element->graphic.get();
            if (!graphic) continue;
            if (!graphic->raycastTarget || !graphic->isActiveAndEnabled()) continue;
            // Groups are asked again: a flag may have changed since the layout.
            if (!CanvasGroup::allowsRaycasts(graphic->gameObject())) continue;
            const RectTransform& rect = graphic->rectTransform();
            const auto local = EventSystem::screenToLocal(rect, screenPoint);
            if (!local || !rect.rect().contains(*local)) continue;
            if (insideClips(*canvas, element->clip, screenPoint)) hits.push_back(graphic);
        }
    }
    return hits;
}

// The point has to lie inside every mask on the chain from `clip` outwards. A clip of -1 means no
// mask, so the answer is true.
bool UiSystem::insideClips(const CanvasLayout& layout, int clip, glm::vec2 screenPoint) {
    for (; clip >= 0; clip = layout.clips[static_cast<std::size_t>(clip)].parent) {
        const RectTransform* mask = layout.clips[static_cast<std::size_t>(clip)].rect.get();
        if (!mask) continue; // removed since the layout: it masks nothing any more
        const auto local = EventSystem::screenToLocal(*mask, screenPoint);
        if (!local || !mask->rect().contains(*local)) return false;
    }
    return true;
}

// Cuts only what was added from firstVertex and firstIndex on. Earlier graphics in the same mesh
// may belong to other masks and must stay untouched.
void UiSystem::clipToMasks(const CanvasLayout& layout, int clip, Mesh& mesh, std::size_t firstVertex,
                           std::size_t firstIndex) {
    for (; clip >= 0; clip = layout.clips[static_cast<std::size_t>(clip)].parent) {
        const RectTransform* mask = layout.clips[static_cast<std::size_t>(clip)].rect.get();
        if (!mask) continue;
        const glm::mat4& toWorld = mask->transform().localToWorldMatrix();
        // Such a matrix has no usable inverse for the clipping below, so the whole tail is dropped
        // and outer masks need not be looked at.
        if (std::abs(glm::determinant(toWorld)) < 1e-12f) { // scaled to nothing: nothing shows through it
            mesh.vertices.resize(firstVertex);
            // These lists may be shorter than the vertices; the minimum keeps resize from
            // lengthening them.
            mesh.uv.resize(std::min(mesh.uv.size(), firstVertex));
            mesh.colors.resize(std::min(mesh.colors.size(), firstVertex));
            mesh.normals.resize(std::min(mesh.normals.size(), firstVertex));
            mesh.indices.resize(firstIndex);
            return;
        }
        // The inverse takes the world-space vertices into the mask's own space, where its
        // rectangle has upright edges even if the mask is rotated.
        clipMeshTail(mesh, firstVertex, firstIndex, glm::inverse(toWorld), mask->rect());
    }
}

namespace {

// Accepts null, so an empty hit list simply yields no handler.
template <class T> T* handlerAbove(Graphic* top) {
    return top ? top->gameObject().getComponentInParent<T>() : nullptr;
}

} // namespace

// Keeps one FingerState per finger from its start to its end. A touch can hold a selectable and a
// scroll view at once, as with a button in a list, until enough movement decides for scrolling.
void UiSystem::processTouches() {
    // A copy: a click handler may publish a new touch list.
    const std::vector<Touch> touches = Input::touches();
    for (const Touch& touch : touches) {
        // Creates an empty state for an unknown finger, so a move whose start was not seen finds
        // nothing to act on.
        FingerState& state = fingers_[touch.fingerId];
        switch (touch.phase) {
        case TouchPhase::Began: {
            // Clears what an earlier touch with the same id may have left.
            state = {};
            const std::vector<Graphic*> hits = raycastAll(touch.position);
            Graphic* top = hits.empty() ? nullptr : hits.front();
            // The press goes to the nearest selectable above the topmost target; a disabled one swallows it.
            // Both handlers are found before either runs: a value-changed listener may destroy things.
            Selectable* selectable = handlerAbove<Selectable>(top);
            ScrollRect* scroll = handlerAbove<ScrollRect>(top);
            // The scroll view is dealt with ahead of pointerDown, whose listeners could destroy
            // it.
            if (scroll && scroll->isActiveAndEnabled()) {
                state.scroll = scroll;
                scroll->beginDrag(touch.fingerId);
            }
            if (selectable && selectable->isInteractable()) {
                state.pressed = selectable;
                selectable->pointerDown(touch.fingerId, touch.position);
            }
            break;
        }
        case TouchPhase::Moved:
        case TouchPhase::Stationary: {
            Selectable* pressed = state.pressed.get();
            // A slider keeps its finger: the scroll view around it does not move while it is
            // dragged. This is worked out before pointerDrag, after which the slider may no longer
            // exist.
            const bool pressedIsSlider = dynamic_cast<Slider*>(pressed) != nullptr;
            if (pressed) pressed->pointerDrag(touch.fingerId, touch.position);
            if (ScrollRect* scroll = state.scroll.get(); scroll && !pressedIsSlider && touch.deltaPosition != glm::vec2(0.0f)) {
                // drag stands on the left of the || so that it runs every time; the other way
                // round, the content would stop once scrolling began. With a threshold of 10,
                // three moves of 4 pixels reach 12 and the third cancels the press.
                state.scrolling = scroll->drag(touch.fingerId, touch.deltaPosition) || state.scrolling;
                if (state.scrolling && state.pressed) {
                    state.pressed->pointerCancel(); // a scroll is not a tap
                    state.pressed = nullptr;
                }
            }
            break;
        }
        case TouchPhase::Ended: {
            if (Selectable* pressed = state.pressed.get()) {
                // Looks again at what is under the finger. Handlers are compared, not graphics, so
                // a release over another graphic of the same button still counts as over it.
                const std::vector<Graphic*> hits = raycastAll(touch.position);
                const bool over = handlerAbove<Selectable>(hits.empty() ? nullptr : hits.front()) == pressed;
                pressed->pointerUp(touch.fingerId, touch.position, over);
            }
            if (ScrollRect* scroll = state.scroll.get()) scroll->endDrag(touch.fingerId);
            // Comes last, since `state` refers to the entry being erased.
            fingers_.erase(touch.fingerId);
            break;
        }
        case TouchPhase::Canceled:
            // Cancelling takes the place of pointerUp, so the selectable is let go without being
            // told of a release.
            if (Selectable* pressed = state.pressed.get()) pressed->pointerCancel();
            if (ScrollRect* scroll = state.scroll.get()) scroll->endDrag(touch.fingerId);
            fingers_.erase(touch.fingerId);
            break;
        }
    }
    // Fingers that vanished without an end (the list was replaced) let go without a click.
    for (auto it = fingers_.begin(); it != fingers_.end();) {
        const bool present = std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == it->first; });
        if (present) {
            ++it;
            continue;
        }
        if (Selectable* pressed = it->second.pressed.get()) pressed->pointerCancel();
        // The erased iterator cannot be advanced, so the loop goes on from the one erase returns.
        it = fingers_.erase(it);
    }
    // Runs after all touches so that a press shows in the same frame, and covers untouched
    // selectables because their interactable state can change too.
    for (CanvasLayout& canvasLayout : layouts_)
        for (const Ref<Selectable>& selectable : canvasLayout.selectables)
            if (selectable) selectable->updateTint();
}

// Makes one material per texture on first use and shares it between canvases. The texture must not
// be null, and the stored material keeps a reference to it.
std::shared_ptr<Material> UiSystem::materialFor(const std::shared_ptr<Texture>& texture) {
    auto& material = materials_[texture->uid()];
    if (!material) {
        material = Material::transparent(Color::white(), ShaderKind::Unlit);
        // Keeps a rectangle visible when it is turned round or mirrored and shows its back.
        material->doubleSided = true;
        material->fog = false;
        material->texture = texture;
    }
    return material;
}

// Joins neighbouring graphics with the same texture into one mesh. Only neighbours are joined,
// because reordering would change what covers what: textures A, A, B, A give three batches.
void UiSystem::buildBatches(CanvasLayout& canvasLayout) {
    if (!canvasLayout.canvas) return;
    Canvas& canvas = *canvasLayout.canvas;
    std::vector<Canvas::Batch>& batches = canvas.batches();
    std::size_t used = 0;
    Mesh scratch;
    const Texture* currentTexture = nullptr;
    std::shared_ptr<Material> currentMaterial;
    const auto flush = [&] {
        // Nothing has been gathered before the first texture, or when clipping removed the whole
        // run, so no batch is used up.
        if (scratch.indices.empty()) return;
        if (used == batches.size()) batches.emplace_back();
        Canvas::Batch& batch = batches[used++];
        Mesh& mesh = *batch.mesh;
        // Unchanged geometry keeps its version and is not uploaded again.
        if (mesh.vertices != scratch.vertices || mesh.uv != scratch.uv || mesh.colors != scratch.colors ||
            mesh.indices != scratch.indices) {
            // Swapping avoids copying and hands the old buffers to scratch, which reuses their
            // memory for the next run.
            mesh.vertices.swap(scratch.vertices);
            mesh.uv.swap(scratch.uv);
            mesh.colors.swap(scratch.colors);
            mesh.normals.swap(scratch.normals);
            mesh.indices.swap(scratch.indices);
            mesh.subMeshes.clear();
            mesh.markChanged();
        }
        // Set even when the geometry is unchanged, as the texture may be a different one.
        batch.material = currentMaterial;
        scratch.clear();
    };
    for (const Element& element : canvasLayout.elements) {
        Graphic* graphic = element.graphic.get();
        if (!graphic || !graphic->isActiveAndEnabled() || element.alpha <= 0.0f) continue;
        const glm::mat4& toWorld = graphic->transform().localToWorldMatrix();
        // The determinant is the product of the axis scales, so zero on a single axis, z included,
        // is enough to skip the graphic.
        if (std::abs(glm::determinant(glm::mat3(toWorld))) < 1e-12f) continue; // scaled to nothing
        const std::shared_ptr<Texture>& texture = graphic->mainTexture();
        if (texture.get() != currentTexture) {
            // Must come before the material changes, because flush gives the finished run the
            // current one.
            flush();
            currentTexture = texture.get();
            currentMaterial = materialFor(texture);
        }
        // Marks where this graphic begins in the shared mesh, so that its masks cut nothing before
        // it.
        const std::size_t firstVertex = scratch.vertices.size(), firstIndex = scratch.indices.size();
        graphic->populateMesh(scratch, toWorld, Color{1, 1, 1, element.alpha});
        if (element.clip >= 0) clipToMasks(canvasLayout, element.clip, scratch, firstVertex, firstIndex);
    }
    // The last run has no texture change after it to close it.
    flush();
    // Drops batches left from a build that needed more.
    batches.resize(used);
}

// Lays out again even if this frame already has a layout, so changes made since then are drawn.
// Draws are appended to `out` and borrow meshes and materials from the batches, so they must be
// used before the batches are next rebuilt.
void UiSystem::collectCanvases(std::vector<CanvasDraw>& out) {
    layout();
    for (CanvasLayout& canvasLayout : layouts_) {
        if (!canvasLayout.canvas) continue;
        buildBatches(canvasLayout);
        Canvas& canvas = *canvasLayout.canvas;
        // Overlay is also the fallback for a camera canvas that has no camera set.
        CanvasDraw::Space space = CanvasDraw::Space::Overlay;
        if (canvas.renderMode == CanvasRenderMode::WorldSpace) space = CanvasDraw::Space::World;
        else if (canvas.renderMode == CanvasRenderMode::ScreenSpaceCamera && canvas.worldCamera) space = CanvasDraw::Space::Camera;
        for (const Canvas::Batch& batch : canvas.batches()) {
            CanvasDraw draw;
            draw.mesh = batch.mesh.get();
            draw.material = batch.material.get();
            draw.space = space;
            draw.camera = space == CanvasDraw::Space::Camera ? canvas.worldCamera.get() : nullptr;
            draw.layer = canvas.gameObject().layer();
            draw.sortingOrder = canvas.sortingOrder;
            out.push_back(draw);
        }
    }
}

} // namespace engine
