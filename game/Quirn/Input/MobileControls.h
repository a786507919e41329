#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/geometry/Ray.h"

#include <glm/glm.hpp>

namespace Quirn::Common {

// Turns the touch list into game events: a ray from `camera` through the first touch for each
// phase, and the first touch's movement for drags. Works only once StartGame(true) was called.
// Anyone may listen to the touch events; only MobileControls raises them.
class MobileControls : public engine::Component {
public:
    using RayEvent = engine::OwnedEvent<MobileControls, engine::Ray>;
    using TouchEvent = engine::OwnedEvent<MobileControls, engine::Touch>;
    using ControllerEvent = engine::OwnedEvent<MobileControls, glm::vec2>;

    static inline ControllerEvent ControllerValue;
    static inline RayEvent BeganTouch;
    static inline RayEvent MovedTouch;
    static inline TouchEvent MoveTouch;
    static inline RayEvent StationaryTouch;
    static inline RayEvent EndedTouch;

    engine::Ref<engine::Camera> camera;
    float vertical = 0.0f;
    float horizontal = 0.0f;
    // Processes touches over user-interface elements too.
    bool flag = false;

    void StartGame(bool started) { _gameStarted = started; }
    bool GameStarted() const { return _gameStarted; }

    static void describe(engine::Fields<MobileControls>& f);

protected:
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

    // Each handler works on the first touch, whichever touch triggered it.
    virtual void BeganMouse(const engine::Ray& ray) {}
    virtual void Began(const engine::Touch& touch);
    virtual void Moved(const engine::Touch& touch);
    virtual void Ended(const engine::Touch& touch);
    virtual void Stationary(const engine::Touch& touch);

private:
    // False when the first touch is over a user-interface element (and `flag` is off).
    bool FirstTouchAccepted() const;
    engine::Ray FirstTouchRay() const;

    bool _gameStarted = false;
    [[maybe_unused]] bool mouseDown = false;
};

} // namespace Quirn::Common
