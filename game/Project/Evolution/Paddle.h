#pragma once
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

// Oars and rotors of a boat model: they turn about their own x axis for as long as they live.
class Paddle : public engine::Component {
public:
    static constexpr float kTurnSeconds = 2.0f;

    float startZ = 0.0f; // kept for the editor; nothing reads it

    static void describe(engine::Fields<Paddle>& f);

protected:
    void onStart() override;

private:
    engine::Tween _turn;
};
