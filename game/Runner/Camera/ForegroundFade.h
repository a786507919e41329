#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/geometry/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <optional>
#include <vector>

// A course piece the boat sails through (a gate, its boards, a finish block) that fades out once it
// stands between the runner camera and the boat: a runner's camera never shows such a foreground. It
// comes back as it was once it is behind the camera. `CameraManager` steps every enabled one after it
// has moved, through the renderers' own alpha and enabling.
class ForegroundFade : public engine::Component {
public:
    // How far past the boat's own depth, along the course, a piece's near side may be and still count as
    // in front of it: about the boat's length, so a gate goes as the bow reaches it, before it fills the view.
    float m_Margin = 2.0f;
    float m_FadeSeconds = 0.15f;

    static void describe(engine::Fields<ForegroundFade>& fields);

    // One step: `camera` has moved for this frame and `boat` is the point it follows.
    void Follow(const engine::Transform& camera, const glm::vec3& boat, float deltaTime);
    // Shown again as it was, at once.
    void Restore();
    float Opacity() const { return m_Opacity; }

    std::string typeName() const override { return "ForegroundFade"; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    // A renderer as it was before the fade, to be put back exactly.
    struct Held {
        engine::Ref<engine::Renderer> renderer;
        bool enabled = true;
        std::vector<float> alphas;             // per material (meshes) or the one colour (texts, sprites)
        std::vector<engine::BlendMode> blends; // meshes only
    };

    const std::vector<engine::Ref<engine::Renderer>>& Renderers();
    std::optional<engine::Bounds> WorldBounds();
    void Hold();
    void Apply();
    static void Paint(Held& held, float opacity); // the held alphas × opacity; a mesh blends until whole again

    float m_Opacity = 1.0f;
    std::vector<Held> m_Held; // empty while fully shown
    std::vector<engine::Ref<engine::Renderer>> m_Renderers; // its own and its children's, found once
};
