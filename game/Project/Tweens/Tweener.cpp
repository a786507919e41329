/*
 * Small tween effects for one object: punches, turns, moves and fades, started by other code, by
 * name through the registered methods, or by the flags read when the component is enabled. Plain
 * methods start a tween and return at once, while the routines string several together with waits
 * between them. The floating-text routines share the start position recorded in onStart, so they
 * count on it having run. Whatever fades needs its text or image reference set, as these are
 * dereferenced without a test.
 */
#include "Project/Tweens/Tweener.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/tween/Tweens.h"

namespace {

// Alpha of anything with alpha()/setAlpha() (UI graphics, world text); ends with its target.
template <class T> engine::Tween fadeAlpha(T& faded, float to, float duration) {
    // The getter and setter run on later frames, so they hold a reference that can be tested
    // rather than the bare `faded`.
    engine::Ref<T> target = faded;
    return engine::tween::to([target] { return target ? target->alpha() : 0.0f; },
                             [target](float alpha) {
                                 if (target) target->setAlpha(alpha);
                             },
                             to, duration)
        .target(faded);
}

// Fade in, then out, each over `duration`.
template <class T> void fadeInThenOut(T& faded, float duration) {
    // With 0.5 the text is opaque after half a second and gone after one.
    engine::tween::sequence().append(fadeAlpha(faded, 1.0f, duration)).append(fadeAlpha(faded, 0.0f, duration));
}

} // namespace

void Tweener::describe(engine::Fields<Tweener>& f) {
    f.field("fadeImage", &Tweener::fadeImage);
    f.field("image", &Tweener::image);
    f.field("fadeAmount", &Tweener::fadeAmount);
    f.field("text", &Tweener::text);
    f.field("textUI", &Tweener::textUI);
    f.field("punchLoop", &Tweener::punchLoop);
    f.field("rotateDuration", &Tweener::rotateDuration, engine::Range::above(0));
    f.field("showAfterDelay", &Tweener::showAfterDelay);
    f.field("delayTime", &Tweener::delayTime);
    f.field("delayedComponents", &Tweener::delayedComponents);
    f.field("rotateLoop", &Tweener::rotateLoop);
    f.field("punchLoopVector", &Tweener::punchLoopVector);
    f.field("rotateLoopVector", &Tweener::rotateLoopVector);
    f.field("resetSize", &Tweener::resetSize);
    f.method("Rotate", &Tweener::Rotate);
    // The cast picks the overload without arguments; the bare name would be ambiguous.
    f.method("Punch", static_cast<void (Tweener::*)()>(&Tweener::Punch));
    f.method("FadeInFadeOutText", &Tweener::FadeInFadeOutText);
    f.method("FadeInFadeOutTextGUI", &Tweener::FadeInFadeOutTextGUI);
}

// Read once, so a text that has floated away still knows where it belongs.
void Tweener::onStart() { _startPos = transform().localPosition(); }

void Tweener::onEnable() {
    if (punchLoop) {
        // Must come before the punch starts, so that the loop swings around scale 1 and not around
        // a leftover size.
        if (resetSize) transform().setLocalScale(glm::vec3(1.0f));
        PunchLoop(punchLoopVector, 1.0f, 1, 0.5f);
    }
    if (rotateLoop) RotateLoop(rotateLoopVector, rotateDuration);
    if (showAfterDelay) startRoutine(ShowAfterDelay());
    if (fadeImage) startRoutine(FadeImageAfterDelay());
}

engine::Routine Tweener::ShowAfterDelay() {
    for (const auto& component : delayedComponents)
        if (component) component->setEnabled(false);
    co_await engine::wait::seconds(delayTime);
    for (const auto& component : delayedComponents)
        if (component) component->setEnabled(true);
}

engine::Routine Tweener::FadeImageAfterDelay() {
    co_await engine::wait::seconds(delayTime);
    // Shares delayTime with ShowAfterDelay, so with both flags set the image starts to fade as the
    // components appear.
    fadeAlpha(*image, fadeAmount, 0.25f);
}

void Tweener::PunchLoop(const glm::vec3& punchVector, float punchTime, int vibrato, float elasticity) {
    engine::tween::punchScale(transform(), punchVector, punchTime, vibrato, elasticity)
        .loops(-1, engine::LoopType::Restart)
        .ease(engine::Ease::InOutSine);
}

// The angles in `pos` are added to the present rotation, and each pass starts again from the same
// angle. A whole turn such as (0, 0, 360) therefore spins smoothly, while (0, 0, 180) jumps back
// half a turn at every restart. Linear easing keeps the speed even across the seam.
void Tweener::RotateLoop(const glm::vec3& pos, float moveTime) {
    engine::tween::rotate(transform(), pos, moveTime, engine::RotateMode::FastBeyond360)
        .relative()
        .ease(engine::Ease::Linear)
        .loops(-1, engine::LoopType::Restart);
}

void Tweener::Move(const glm::vec3& pos, float moveTime) { engine::tween::move(transform(), pos, moveTime); }

void Tweener::MoveLoop(float pos, float moveTime) {
    // Yoyo plays every second pass backwards, so the object swings between its present local x and
    // `pos`.
    engine::tween::localMoveX(transform(), pos, moveTime).loops(-1, engine::LoopType::Yoyo);
}

void Tweener::MoveAndDisable(const glm::vec3& pos, float moveTime) {
    // Held as a reference because the object may be gone before the move completes.
    engine::Ref<engine::GameObject> self = gameObject();
    engine::tween::localMove(transform(), pos, moveTime).onComplete([self] {
        if (self) self->setActive(false);
    });
}

void Tweener::MoveAndDestroy(const glm::vec3& pos, float moveTime) {
    engine::Ref<engine::GameObject> self = gameObject();
    engine::tween::localMove(transform(), pos, moveTime).onComplete([self] {
        if (self) engine::destroy(*self);
    });
}

// `pos` is a point to face, not a set of angles, and the turn is immediate.
void Tweener::Rotate(const glm::vec3& pos) { transform().lookAt(pos); }

void Tweener::Punch(const glm::vec3& punchVector, float punchTime, int vibrato, float elasticity) {
    engine::tween::punchScale(transform(), punchVector, punchTime, vibrato, elasticity);
}

void Tweener::Punch() { Punch(punchLoopVector, 1.0f, 1, 0.5f); }

void Tweener::FadeColor(const engine::Color& color, float duration) {
    engine::Ref<engine::Image> target = image;
    engine::tween::to([target] { return target ? target->color : engine::Color(); },
                      [target](engine::Color value) {
                          if (target) target->color = value;
                      },
                      color, duration)
        .target(*image);
}

void Tweener::FadeInFadeOutText(float duration) { fadeInThenOut(*text, duration); }

void Tweener::FadeInFadeOutTextGUI(float duration) { fadeInThenOut(*textUI, duration); }

engine::Routine Tweener::MoveAndFade(float moveTime) {
    // Back to the start first, so that a text shown again does not climb on from where the last
    // run left it.
    transform().setLocalPosition(_startPos);
    fadeAlpha(*text, 1.0f, 0.01f);
    co_await engine::wait::seconds(0.5);
    fadeAlpha(*text, 0.0f, moveTime);
    // Runs together with the fade above. With a moveTime of 0.3 the text holds for 0.5 s, then
    // rises one unit while fading, and is gone at about 0.8 s.
    engine::tween::localMove(transform(), _startPos + glm::vec3(0, 1, 0), moveTime);
}

engine::Routine Tweener::MoveAndFade(float moveTime, bool punch) {
    fadeAlpha(*text, 1.0f, 0.01f);
    co_await engine::wait::seconds(0.1);
    if (punch) engine::tween::punchScale(transform(), glm::vec3(0.3f), 0.25f, 10, 5.0f);
    co_await engine::wait::seconds(0.5);
    // The target is measured from the recorded start and not from the present place, so repeats
    // end at the same height. The wait below holds the fade back until the climb is over.
    engine::tween::localMove(transform(), _startPos + glm::vec3(0, 5, 0), moveTime);
    co_await engine::wait::seconds(moveTime);
    // An icon among the text's children is optional; it fades a little faster than the text, 0.4 s
    // against 0.6 s.
    if (engine::Image* icon = text->gameObject().getComponentInChildren<engine::Image>()) fadeAlpha(*icon, 0.0f, 0.4f);
    fadeAlpha(*text, 0.0f, 0.6f);
}

engine::Routine Tweener::MoveAndFadeGUI(float moveTime, bool punch) {
    fadeAlpha(*textUI, 1.0f, 0.01f);
    co_await engine::wait::seconds(0.1);
    if (punch) engine::tween::punchScale(transform(), glm::vec3(0.3f), 0.25f, 5, 5.0f);
    co_await engine::wait::seconds(0.5);
    engine::Ref<Tweener> self = this;
    // The climb and the fade below take the same time, so the jump back to the start comes when
    // the text has faded out.
    engine::tween::localMove(transform(), _startPos + glm::vec3(0, 200, 0), moveTime).onComplete([self] {
        if (self) self->transform().setLocalPosition(self->_startPos);
    });
    fadeAlpha(*textUI, 0.0f, moveTime);
}

ENGINE_COMPONENT(Tweener, "Tweener");
