/*
 * Declares a component whose fields fall into groups: each flag read on enabling has its own
 * settings, while image, text and textUI are the targets of the fades. Methods returning void
 * start their tweens and return at once; those returning a Routine do nothing useful until run as
 * one.
 */
#pragma once
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/TextMesh3D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <glm/glm.hpp>

#include <vector>

// Animations of its own object: loops started when enabled, delayed showing, image fades and
// floating texts. The MoveAndFade routines are run by the caller (startRoutine(t.MoveAndFade(1))).
class Tweener : public engine::Component {
public:
    bool fadeImage = false;
    // Needed by FadeColor as well, even when fadeImage is off.
    engine::Ref<engine::Image> image;
    float fadeAmount = 0.0f;
    engine::Ref<engine::TextMesh3D> text;
    engine::Ref<engine::Text> textUI;
    bool punchLoop = false;
    float rotateDuration = 2.0f;
    bool showAfterDelay = false;
    // In seconds, and shared: with showAfterDelay and fadeImage both on, the components appear as
    // the image starts to fade.
    float delayTime = 0.0f;
    std::vector<engine::Ref<engine::Component>> delayedComponents;
    bool rotateLoop = false;
    // Also the strength of the Punch without parameters, whether or not punchLoop is on.
    glm::vec3 punchLoopVector{0.1f, 0.1f, 0.1f};
    glm::vec3 rotateLoopVector{0.1f, 0.1f, 0.1f};
    bool resetSize = false;

    void PunchLoop(const glm::vec3& punchVector, float punchTime, int vibrato, float elasticity);
    void RotateLoop(const glm::vec3& pos, float moveTime);
    void Move(const glm::vec3& pos, float moveTime);
    void MoveLoop(float pos, float moveTime);
    void MoveAndDisable(const glm::vec3& pos, float moveTime);
    void MoveAndDestroy(const glm::vec3& pos, float moveTime);
    void Rotate(const glm::vec3& pos);
    void Punch(const glm::vec3& punchVector, float punchTime, int vibrato, float elasticity);
    void Punch();
    void FadeColor(const engine::Color& color, float duration);
    void FadeInFadeOutText(float duration);
    void FadeInFadeOutTextGUI(float duration);

    // Floating texts.
    engine::Routine MoveAndFade(float moveTime);
    engine::Routine MoveAndFade(float moveTime, bool punch);
    engine::Routine MoveAndFadeGUI(float moveTime, bool punch);

    const glm::vec3& StartPosition() const { return _startPos; }

    static void describe(engine::Fields<Tweener>& f);

protected:
    void onStart() override;
    void onEnable() override;

private:
    engine::Routine ShowAfterDelay();
    engine::Routine FadeImageAfterDelay();

    // Local position taken in onStart; zero until then.
    glm::vec3 _startPos{0.0f};
};
