#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"

namespace Quirn::Common {

// A plain follow camera: it keeps its own x and z and takes a target's height, tweens to its game
// pose at the start, and an optional slider sets its height (2.5 at 0 down to -65 at 1).
class FollowCam : public engine::Component {
public:
    float followTime = 0.5f;
    glm::vec3 gameStartPos{0.0f};
    glm::vec3 gameStartRotation{0.0f};
    engine::Ref<engine::Slider> slider;

    static float HeightForSlider(float normalizedValue);

    void Follow(engine::Transform& target);
    void StartGame();
    void Shake();

    static void describe(engine::Fields<FollowCam>& f);

    std::string typeName() const override { return "FollowCam"; }

protected:
    void onStart() override;

private:
    void SliderChanged(float value);

    engine::Ref<engine::Camera> _camera;
};

} // namespace Quirn::Common
