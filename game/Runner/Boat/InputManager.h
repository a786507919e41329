#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

// Runner input: the first finger's sideways movement becomes a normalised delta for the boat, and the
// first touch after the start-up wait starts the run. Reads the engine's touch list directly.
class InputManager : public engine::Component {
public:
    static inline engine::OwnedEvent<InputManager> gameStartedEvent;
    engine::Ref<engine::GameObject> start;
    static inline engine::Ref<InputManager> s_Instance;

    static void describe(engine::Fields<InputManager>& fields);

    static InputManager* Instance() { return s_Instance.get(); }
    void SetSensitivity(float sensitivity) { m_InputSensitivity = sensitivity; }
    void StartGame();

    float InputSensitivity() const { return m_InputSensitivity; }
    bool IsReady() const { return _ready; }
    bool IsStarted() const { return _start; }

    std::string typeName() const override { return "InputManager"; }

protected:
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

private:
    engine::Routine BecomeReady();
    void ReadTouch();
    void LiftFinger();

    float m_InputSensitivity = 1.5f;
    bool m_HasInput = false;
    glm::vec3 m_InputPosition{0.0f};
    glm::vec3 m_PreviousInputPosition{0.0f};
    bool _start = false;
    bool _ready = false;
    int m_FingerId = -1; // the finger the previous position belongs to
};
