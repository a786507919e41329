/*
 * Starts one endless tween that adds a full turn about the local x axis every 2 seconds; linear
 * easing keeps the speed even where one loop meets the next.
 */
#include "Project/Evolution/Paddle.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/tween/Tweens.h"

ENGINE_COMPONENT(Paddle, "Paddle");

void Paddle::describe(engine::Fields<Paddle>& f) { f.field("startZ", &Paddle::startZ); }

void Paddle::onStart() {
    _turn = engine::tween::localRotate(transform(), glm::vec3(360.0f, 0.0f, 0.0f), kTurnSeconds,
                                       engine::RotateMode::FastBeyond360)
                .relative()
                .ease(engine::Ease::Linear)
                .loops(-1, engine::LoopType::Restart)
                .target(gameObject());
}
