#pragma once
#include "engine/content/EnumNames.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"

// Swings a limb of the monster back and forth for as long as it lives, once enabled (the builder
// enables it after the limb has gathered its chunks).
class MonsterLimbAnimation : public engine::Component {
public:
    enum class Axis { X = 0, Y = 1, Z = 2 };
    enum class Mode { Rotation = 0, Position = 1 };

    Axis axis = Axis::X;
    Mode mode = Mode::Rotation;
    float duration = 1.0f;
    float min = 0.0f;
    float max = 0.0f;
    glm::vec3 startingRotation{0.0f};
    glm::vec3 startingPosition{0.0f};

    static void describe(engine::Fields<MonsterLimbAnimation>& f);

protected:
    void onEnable() override;

private:
    engine::Routine StartAnimation();
    engine::Routine Rotate();
    engine::Routine Move();
};

ENGINE_ENUM(MonsterLimbAnimation::Axis,
            {{"X", MonsterLimbAnimation::Axis::X}, {"Y", MonsterLimbAnimation::Axis::Y}, {"Z", MonsterLimbAnimation::Axis::Z}});
ENGINE_ENUM(MonsterLimbAnimation::Mode,
            {{"Rotation", MonsterLimbAnimation::Mode::Rotation}, {"Position", MonsterLimbAnimation::Mode::Position}});
