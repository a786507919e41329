#pragma once
#include "engine/core/Component.h"
#include "engine/geometry/Bounds.h"
#include "engine/render/DrawItem.h"

#include <vector>

namespace engine {

class Camera;

// Base of every component that puts geometry on screen (meshes, sprites, 3D text, particles, water).
// Enabled renderers list themselves in ActiveList<Renderer>; the render system asks each for its items.
class Renderer : public Component {
public:
    // Called once a frame before culling: rebuild generated geometry here so bounds are current.
    virtual void prepareFrame() {}
    // Items to draw for `camera` this frame (culling by layer and bounds happens in the system).
    virtual void collectDraws(const Camera& camera, std::vector<DrawItem>& out) = 0;
    // World-space bounds for culling; an empty box (zero extents at the origin) means "always draw".
    virtual Bounds worldBounds() const = 0;
    virtual bool cullable() const { return true; }

    int sortingOrder = 0; // transparent items: higher draws later

protected:
    void onEnable() override;
    void onDisable() override;

    DrawItem itemFor(const Mesh& mesh, const Material& material, int subMesh = 0) const;
};

// The box `local` transformed by `matrix`, as a world-aligned box.
Bounds transformBounds(const Bounds& local, const glm::mat4& matrix);

} // namespace engine
