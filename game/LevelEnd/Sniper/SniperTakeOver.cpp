/*
 * Times the hand-over as one routine whose steps run in a fixed order. Run restores the clock only
 * once its first wait is over, so whoever stops it earlier has to call RestoreTimeScale.
 */
#include "LevelEnd/Sniper/SniperTakeOver.h"

#include "Runner/Boat/PlayerController.h"
#include "Runner/Camera/CameraManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"

engine::Routine SniperTakeOver::Run(float timeScale) {
    engine::Time::setTimeScale(timeScale);
    timeScaleRaised_ = true;
    co_await engine::wait::seconds(1.5);
    // Restored before the next wait, so those 0.25 s pass at normal speed. At a scale of 3 the
    // coast takes 0.5 s of real time.
    RestoreTimeScale();
    StopTheBoat();
    co_await engine::wait::seconds(0.25);
    ClearTheRunnersSide();
}

void SniperTakeOver::RestoreTimeScale() {
    if (!timeScaleRaised_) return;
    timeScaleRaised_ = false;
    engine::Time::setTimeScale(1.0f);
}

void SniperTakeOver::StopTheBoat() {
    if (PlayerController* boat = PlayerController::Instance()) {
        boat->transform().setRotation(engine::math::identity());
        boat->FreezeBoth();
        boat->setEnabled(false);
    }
}

void SniperTakeOver::ClearTheRunnersSide() {
    if (engine::GameObject* prices = engine::GameObject::findWithTag("PriceContainer")) prices->setActive(false);
    if (CameraManager* runnerCamera = CameraManager::s_Instance.get()) runnerCamera->setEnabled(false);
}
