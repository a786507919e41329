/*
 * Runs the reload as a per-frame routine that raises the fill towards 1 while the text counts
 * down; running out and being cancelled both finish through End.
 */
#include "LevelEnd/Sniper/SniperReload.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cstdio>

engine::Routine SniperReload::Start(std::function<bool()> cancelled) {
    reloading_ = true;
    return Show(std::move(cancelled));
}

engine::Routine SniperReload::Show(std::function<bool()> cancelled) {
    if (engine::GameObject* display = Display()) display->setActive(true);
    for (float elapsed = 0; elapsed < cooldown_; elapsed += engine::Time::deltaTime()) {
        if (cancelled()) break;
        // With a cooldown of 2 s, 0.5 s in gives a fill of 0.25 and the text "1.5". A cooldown of
        // zero skips the loop, so it is never divided by.
        if (fill_) fill_->setFillAmount(elapsed / cooldown_);
        if (secondsLeft_) {
            char left[16];
            std::snprintf(left, sizeof left, "%.1f", cooldown_ - elapsed);
            secondsLeft_->setText(left);
        }
        co_await engine::wait::nextFrame();
    }
    End();
}

void SniperReload::End() {
    reloading_ = false;
    HideDisplay();
}

void SniperReload::HideDisplay() {
    if (engine::GameObject* display = Display()) display->setActive(false);
}

engine::GameObject* SniperReload::Display() const {
    return fill_ && fill_->transform().parent() ? &fill_->transform().parent()->gameObject() : nullptr;
}
