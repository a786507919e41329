#pragma once
#include <glm/glm.hpp>

// Where the scope points, in degrees from the level's forward: yaw and pitch, each easing towards
// the target a drag has set. The targets stop at the aim limit, so a long drag cannot turn the
// scope away from the monster.
class SniperAim {
public:
    static constexpr float kLimit = 25.0f; // degrees either way, yaw and pitch
    static constexpr float kRestingPitch = 10.0f;

    // Back to rest: the sniper's own yaw and the resting pitch, targets included.
    void Reset(float restingYaw);
    // One frame of a drag of `movement` pixels on a screen `screenWidth` wide; `speed` scales how far
    // the aim follows the target in the frame.
    void Drag(glm::vec2 movement, int screenWidth, float speed, float dt);

    float Yaw() const { return yaw_; }
    float Pitch() const { return pitch_; }
    float TargetYaw() const { return targetYaw_; }
    float TargetPitch() const { return targetPitch_; }

private:
    float yaw_ = 0, pitch_ = 0, targetYaw_ = 0, targetPitch_ = 0;
};
