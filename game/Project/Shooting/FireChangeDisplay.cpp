/*
 * Listens to fireChangedEvent and turns a change of the fire into a heading, a before-and-after
 * line and a color. Show picks the change, Write puts it up with a fade-in and a punch, and
 * FadeOutLater takes it down after showSeconds. _shownCount ties each pending fade-out to the
 * change that started it, so changes in quick succession share one display.
 */
#include "Project/Shooting/FireChangeDisplay.h"

#include "Runner/Boat/InputManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/tween/Tweens.h"

#include <cstdio>

ENGINE_COMPONENT(FireChangeDisplay, "FireChangeDisplay");

namespace {

std::string seconds(float value) {
    // 0.4 becomes "0.40s"; snprintf cuts a longer text to 15 characters instead of overrunning the
    // buffer.
    char text[16];
    std::snprintf(text, sizeof text, "%.2fs", static_cast<double>(value));
    return text;
}

// The tween has the group as its target, which is how Write finds and kills a fade still running.
engine::Tween fade(engine::CanvasGroup& group, float to, float duration) {
    engine::Ref<engine::CanvasGroup> faded = group;
    return engine::tween::to([faded] { return faded ? faded->alpha : 0.0f; },
                             [faded](float a) {
                                 if (faded) faded->alpha = a;
                             },
                             to, duration)
        .target(group);
}

} // namespace

void FireChangeDisplay::describe(engine::Fields<FireChangeDisplay>& f) {
    f.field("title", &FireChangeDisplay::title);
    f.field("detail", &FireChangeDisplay::detail);
    f.field("group", &FireChangeDisplay::group);
    f.field("showSeconds", &FireChangeDisplay::showSeconds);
    f.field("rateColor", &FireChangeDisplay::rateColor);
    f.field("rangeColor", &FireChangeDisplay::rangeColor);
    f.field("powerColor", &FireChangeDisplay::powerColor);
    f.field("worseColor", &FireChangeDisplay::worseColor);
}

void FireChangeDisplay::onCreate() { RunnerShooter::fireChangedEvent.add(this, &FireChangeDisplay::Show); }

void FireChangeDisplay::onStart() {
    if (group) group->alpha = 0.0f;
}

// Only the first difference is shown, in the order interval, lifetime, damage. When nothing
// differs, as in the event RunnerShooter raises when the run starts, no text is written.
void FireChangeDisplay::Show(const RunnerShooter::FireState& before, const RunnerShooter::FireState& after) {
    const InputManager* input = InputManager::Instance();
    if (!input || !input->IsStarted() || !isActiveAndEnabled()) return;
    // A shorter interval is a faster fire.
    if (after.interval != before.interval) {
        const bool better = after.interval < before.interval;
        Write(better ? "FIRE RATE \u2191" : "FIRE RATE \u2193", seconds(before.interval) + " \u2192 " + seconds(after.interval),
              better ? rateColor : worseColor);
    } else if (after.lifetime != before.lifetime) {
        const bool better = after.lifetime > before.lifetime;
        Write(better ? "RANGE \u2191" : "RANGE \u2193", seconds(before.lifetime) + " \u2192 " + seconds(after.lifetime),
              better ? rangeColor : worseColor);
    } else if (after.damage != before.damage) {
        const bool better = after.damage > before.damage;
        char change[48];
        // %g drops trailing zeros: 1 to 1.5 reads "1 → 1.5".
        std::snprintf(change, sizeof change, "%g \u2192 %g", static_cast<double>(before.damage),
                      static_cast<double>(after.damage));
        Write(better ? "POWER \u2191" : "POWER \u2193", change, better ? powerColor : worseColor);
    }
}

void FireChangeDisplay::Write(const std::string& heading, const std::string& change, const engine::Color& color) {
    if (title) {
        title->setText(heading);
        title->color = color;
    }
    if (detail) detail->setText(change);
    if (group) {
        // A fade-out still running would pull the alpha down against the new fade-in.
        engine::tween::killTweensOf(*group);
        fade(*group, 1.0f, 0.12f);
    }
    engine::tween::killTweensOf(transform(), true);
    engine::tween::punchScale(transform(), glm::vec3(0.18f), 0.35f, 6, 0.5f);
    // Take two changes 1 s apart with showSeconds 1.4: the first routine wakes at 1.4 s, finds the
    // count at 2 instead of its own 1 and quits; the second fades out at 2.4 s.
    startRoutine(FadeOutLater(++_shownCount));
}

engine::Routine FireChangeDisplay::FadeOutLater(int shownCount) {
    co_await engine::wait::seconds(showSeconds);
    // A newer change restarted the display: leave it to that one.
    if (shownCount != _shownCount || !group) co_return;
    fade(*group, 0.0f, 0.4f);
}
