/*
 * Turns the first entry of the touch list into steering for PlayerController and into the start of
 * the run. onStart launches a timed wait, and until that sets _ready, or while no PlayerController
 * exists, onUpdate does nothing. After that each frame goes to ReadTouch or to LiftFinger, which
 * share the previous position and the finger id so that a drag is measured from frame to frame.
 */
#include "Runner/Boat/InputManager.h"

#include "Quirn/State/GameManager.h"
#include "Runner/Boat/PlayerController.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/services/PublishingSdk.h"
#include "engine/ui/EventSystem.h"

ENGINE_COMPONENT(InputManager, "InputManager");

void InputManager::describe(engine::Fields<InputManager>& fields) {
    fields.field("start", &InputManager::start);
    fields.field("m_InputSensitivity", &InputManager::m_InputSensitivity);
    fields.method("SetSensitivity", &InputManager::SetSensitivity);
    fields.method("StartGame", &InputManager::StartGame);
}

void InputManager::onCreate() {
    // A second instance destroys its own object and leaves s_Instance pointing at the first.
    if (s_Instance && s_Instance.get() != this) {
        engine::destroy(gameObject());
        return;
    }
    s_Instance = this;
}

// The engine's touch list is always available, so there is no touch support to switch on or off.
void InputManager::onStart() { startRoutine(BecomeReady()); }

engine::Routine InputManager::BecomeReady() {
    co_await engine::wait::seconds(2.5);
    // A missing prompt is a content fault; the run must still be able to start.
    if (start) start->setActive(true);
    else engine::log::warn("InputManager on '{}' has no start prompt", gameObject().name());
    _ready = true;
}

void InputManager::onUpdate() {
    if (!_ready || !PlayerController::Instance()) return;
    if (engine::Input::touchCount() > 0) ReadTouch();
    else LiftFinger();
}

void InputManager::ReadTouch() {
    const engine::Touch& touch = engine::Input::getTouch(0);
    m_InputPosition = {touch.position.x, touch.position.y, 0.0f};
    if (engine::EventSystem::isPointerOverUI(touch.fingerId)) return;
    // Another finger at the head of the list is a new touch too: it must not jump the boat.
    if (!m_HasInput || touch.fingerId != m_FingerId) m_PreviousInputPosition = m_InputPosition;
    m_FingerId = touch.fingerId;
    m_HasInput = true;
    if (_start) {
        // The floor of 1 keeps the division below from dividing by zero. Dragging 108 pixels on a
        // 1080 pixel screen at sensitivity 1.5 sends 0.15.
        const float width = static_cast<float>(std::max(1, engine::Input::screenWidth()));
        PlayerController::Instance()->SetDeltaPosition(m_InputSensitivity *
                                                       (m_InputPosition.x - m_PreviousInputPosition.x) / width);
    } else {
        StartGame();
    }
    m_PreviousInputPosition = m_InputPosition;
}

void InputManager::LiftFinger() {
    m_HasInput = false;
    // The pointer is not checked here because onUpdate, the caller, has already returned when
    // there is no player.
    PlayerController::Instance()->m_HasInput = false;
    m_PreviousInputPosition = m_InputPosition;
    m_FingerId = -1;
}

void InputManager::StartGame() {
    // Listeners run before _start is set, so IsStarted() is still false for them on the first
    // start.
    gameStartedEvent.raise();
    if (start && start->transform().parent()) start->transform().parent()->gameObject().setActive(false);
    if (PlayerController* player = PlayerController::Instance()) player->m_AutoMoveForward = true;
    _start = true;
    engine::PublishingSdk::instance().levelStarted(engine::LevelType::Regular,
                                                   Quirn::Common::GameManager::Instance()->playCounter);
}
