#include "app/autoplay/FightBot.h"
#include "app/autoplay/ScreenSize.h"

#include "LevelEnd/Boosters/Booster.h"
#include "LevelEnd/Monster/Chunk.h"
#include "LevelEnd/Projectiles/Projectile.h"
#include "LevelEnd/Reward/FinishUI.h"
#include "LevelEnd/ShotFeedback/ShootMultiplier.h"
#include "LevelEnd/ShotFeedback/ShootMultiplierManager.h"
#include "LevelEnd/Sniper/SniperController.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/services/PublishingSdk.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr float kRadToDeg = 57.2957795f;
// That is 44 degrees for a full width: on a screen 1080 pixels wide, 11 degrees of yaw take 270
// pixels, which the per-frame limit spreads over five frames.
constexpr float kDegreesPerScreen = 0.55f * 80.0f; // the scope's yaw for a drag across the screen
constexpr float kDragPerFrame = 60.0f;             // pixels: a quick but human drag
constexpr float kOnTarget = 0.4f;                  // degrees


// The scope's yaw and pitch that look from `from` at `to`.
glm::vec2 anglesTowards(const glm::vec3& from, const glm::vec3& to) {
    // Yaw is zero along +z and grows towards +x; pitch is positive upwards. The two points must
    // differ, as a zero vector has no direction. The clamp keeps rounding from pushing asin out of
    // its domain.
    const glm::vec3 way = glm::normalize(to - from);
    return {std::atan2(way.x, way.z) * kRadToDeg, std::asin(std::clamp(way.y, -1.0f, 1.0f)) * kRadToDeg};
}

// The named button of the fight's screens when a player could tap it now (other screens, the race's
// among them, have buttons of the same names).
engine::Button* usableButton(FinishUI* screens, const char* name) {
    if (!screens) return nullptr;
    for (engine::Button* button : screens->gameObject().getComponentsInChildren<engine::Button>())
        if (button->gameObject().name() == name && button->gameObject().activeInHierarchy() && button->isInteractable())
            return button;
    return nullptr;
}

glm::vec2 centreOf(engine::Button& button) {
    glm::vec3 corners[4];
    engine::ensureRectTransform(button.gameObject()).worldCorners(corners);
    return 0.5f * (glm::vec2(corners[0]) + glm::vec2(corners[2]));
}

} // namespace

FightBot::FightBot(std::uint64_t seed, BotProfile profile) : profile_(std::move(profile)), rng_(seed ^ 0x5eedf1u) {}

void FightBot::tapAt(const glm::vec2& at, engine::TouchFeed& feed) {
    feed.press(kTapFinger, at);
    tapping_ = true;
}

bool FightBot::tapScreens(double time, engine::TouchFeed& feed) {
    if (engine::UiSystem* ui = engine::UiSystem::current()) ui->layoutIfStale();
    engine::Button* revive = usableButton(screens_.get(), "ReviveButton");
    engine::Button* leave = usableButton(screens_.get(), "ContinueButton");
    engine::Button* claim = usableButton(screens_.get(), "ClaimButton");
    engine::Button* decline = usableButton(screens_.get(), "NoThanksButton");
    const engine::Button* shown = revive ? revive : leave ? leave : claim ? claim : decline;
    if (!shown) {
        screen_ = 0;
        return false;
    }
    if (tapping_) {
        feed.release(kTapFinger);
        tapping_ = false;
        return true;
    }
    if (state_ != State::Waiting) {
        // A screen came up under a held finger: lift it first.
        feed.release(kFinger, finger_);
        state_ = State::Waiting;
    }
    if (shown->instanceId() != screen_) {
        screen_ = shown->instanceId();
        screenShownAt_ = time;
    }
    const double shownFor = time - screenShownAt_;
    const bool video = engine::PublishingSdk::instance().isRewardedVideoAvailable();
    if (revive || leave) {
        if (shownFor < kButtonDelay) return true;
        if (revive && video && !revivedThisLevel_) {
            revivedThisLevel_ = true;
            ++revives_;
            tapAt(centreOf(*revive), feed);
        } else if (leave) {
            tapAt(centreOf(*leave), feed);
        }
        return true;
    }
    if (claim && video && !claimedThisLevel_) {
        if (shownFor >= kClaimDelay) {
            claimedThisLevel_ = true;
            tapAt(centreOf(*claim), feed);
        }
    } else if (claimedThisLevel_ && !claim) {
        // The claim's video is on: its end pays and leaves, or gives the button back.
    } else if (decline) {
        if (shownFor >= kDeclineDelay) tapAt(centreOf(*decline), feed);
    } else if (claim && shownFor >= kClaimDelay) {
        tapAt(centreOf(*claim), feed);
    }
    return true;
}

void FightBot::findTheFight(double time) {
    // Searching the scene is costly, so a missing object is looked for only once per glance, and
    // not at all while both are known.
    if ((sniper_ && screens_) || time < lookAgainAt_) return;
    lookAgainAt_ = time + kGlance;
    if (!sniper_) sniper_ = engine::findObjectOfType<SniperController>();
    if (!screens_) screens_ = engine::findObjectOfType<FinishUI>();
}

bool FightBot::drive(double time, engine::TouchFeed& feed) {
    findTheFight(time);
    SniperController* sniper = sniper_.get();
    if (const std::uint64_t level = sniper ? sniper->instanceId() : 0; level != level_) {
        level_ = level;
        revivedThisLevel_ = false;
        claimedThisLevel_ = false;
    }
    if (tapScreens(time, feed)) return true;
    if (tapping_) { // a booster's tap: up the frame after it went down
        feed.release(kTapFinger);
        tapping_ = false;
        return true;
    }
    // An end screen whose buttons are not usable yet: keep the finger off the scope meanwhile.
    if (FinishUI* finish = screens_.get(); finish && finish->Showing()) return true;
    if (!sniper || sniper->State() == SniperStates::Idle || !sniper->ShootingCamera()) return false;

    switch (state_) {
    case State::Waiting:
        if (sniper->State() == SniperStates::SniperView) {
            takeUpTheScope(time, feed);
            break;
        }
        if (sniper->State() != SniperStates::Ready) break;
        if (nextActionTime_ < time - 5.0) nextActionTime_ = time + rng_.range(0.3f, 0.8f) * profile_.hesitation; // a look first
        if (time < nextActionTime_) break;
        if (tapBooster(feed)) {
            nextActionTime_ = time + kButtonDelay;
            break;
        }
        if (!pickTarget()) break;
        finger_ = {rng_.range(0.4f, 0.6f) * screenWidth(), rng_.range(0.3f, 0.45f) * screenHeight()};
        feed.press(kFinger, finger_);
        state_ = State::Zooming;
        releaseBy_ = time + rng_.range(0.7f, 1.4f) * profile_.hesitation;
        break;
    case State::Zooming:
        if (sniper->State() == SniperStates::SniperView) state_ = State::Aiming;
        else if (sniper->State() != SniperStates::Ready || time > releaseBy_) {
            // The press was not taken (the view was not ready for it): lift and try again.
            feed.release(kFinger, finger_);
            state_ = State::Waiting;
        }
        break;
    case State::Aiming:
        if (sniper->State() != SniperStates::SniperView) {
            feed.release(kFinger, finger_);
            state_ = State::Waiting;
            break;
        }
        aim(time, feed);
        break;
    }
    return true;
}

// The scope is zoomed in with no finger on it: a release came while the zoom was still running, which
// the scope does not take. A finger down again aims it, and its lift fires.
void FightBot::takeUpTheScope(double time, engine::TouchFeed& feed) {
    if (!pickTarget()) return;
    finger_ = {rng_.range(0.4f, 0.6f) * screenWidth(), rng_.range(0.3f, 0.45f) * screenHeight()};
    feed.press(kFinger, finger_);
    state_ = State::Aiming;
    releaseBy_ = time + rng_.range(0.7f, 1.4f) * profile_.hesitation;
}

// A booster button shown and pressable while a video can be watched: tapped, the first one found.
bool FightBot::tapBooster(engine::TouchFeed& feed) {
    if (!engine::PublishingSdk::instance().isRewardedVideoAvailable()) return false;
    for (Booster* booster : engine::findObjectsOfType<Booster>()) {
        if (!booster->Shown() || !booster->button || !booster->button->isInteractable()) continue;
        ++boosters_;
        tapAt(centreOf(*booster->button), feed);
        return true;
    }
    return false;
}

// The multiplier ring when the scope can see it: nothing stands between, and it is within the aim.
bool FightBot::ringInView(const glm::vec3& eye) {
    ShootMultiplierManager* manager = engine::findObjectOfType<ShootMultiplierManager>();
    ShootMultiplier* ring = manager ? manager->Current() : nullptr;
    if (!ring || ring->complete || !ring->gameObject().activeInHierarchy()) return false;
    const glm::vec3 at = ring->transform().position();
    const glm::vec2 angles = anglesTowards(eye, at);
    if (std::abs(angles.x) > SniperController::kAimLimit || std::abs(angles.y) > SniperController::kAimLimit) return false;
    engine::RaycastHit hit;
    if (engine::Physics::raycast(eye, at - eye, hit, glm::distance(eye, at), Projectile::kTargetMask)) return false;
    target_ = at;
    return true;
}

bool FightBot::pickTarget() {
    engine::Camera* scope = engine::findObjectOfType<SniperController>()->ShootingCamera();
    const glm::vec3 eye = scope->transform().position();
    if (ringInView(eye)) {
        maybeMiss(eye);
        return true;
    }
    // The monster where the scope sees it around its shields; through a shield only when none of it shows.
    std::vector<glm::vec3> seen, throughShields;
    for (Chunk* chunk : engine::findObjectsOfType<Chunk>()) {
        if (chunk->activated || chunk->shield) continue;
        const glm::vec3 at = chunk->transform().position();
        const glm::vec2 angles = anglesTowards(eye, at);
        if (std::abs(angles.x) > SniperController::kAimLimit || std::abs(angles.y) > SniperController::kAimLimit) continue;
        // Seen: the first thing the scope's ray meets on the way is a chunk (this one, or a shield's before it).
        engine::RaycastHit hit;
        if (!engine::Physics::raycast(eye, at - eye, hit, engine::Physics::kInfinity, Projectile::kTargetMask) || !hit.collider)
            continue;
        const Chunk* met = hit.collider->gameObject().getComponent<Chunk>();
        if (met) (met->shield ? throughShields : seen).push_back(hit.point);
        if (seen.size() >= 24) break;
    }
    if (seen.empty()) seen = std::move(throughShields);
    if (seen.empty()) return false;
    target_ = seen[static_cast<std::size_t>(rng_.range(0, static_cast<int>(seen.size()) - 1))];
    maybeMiss(eye);
    return true;
}

void FightBot::maybeMiss(const glm::vec3& eye) {
    if (profile_.missShare <= 0.0f || rng_.value() >= profile_.missShare) return; // the skilled bot draws nothing
    // Well clear of the monster's side, still inside the scope's reach: the shot falls in the water.
    const glm::vec3 toTarget = target_ - eye;
    const glm::vec3 side = glm::normalize(glm::cross(toTarget, glm::vec3(0, 1, 0)));
    const float way = rng_.value() < 0.5f ? -1.0f : 1.0f;
    target_ += side * (way * glm::length(toTarget) * rng_.range(0.3f, 0.4f)) + glm::vec3(0, -0.15f, 0) * glm::length(toTarget);
}

void FightBot::aim(double time, engine::TouchFeed& feed) {
    SniperController& sniper = *engine::findObjectOfType<SniperController>();
    const glm::vec2 want = anglesTowards(sniper.ShootingCamera()->transform().position(), target_);
    const glm::vec2 error{want.x - sniper.AimYaw(), want.y - sniper.AimPitch()};
    const engine::Transform& view = sniper.ShootingCamera()->transform();
    const glm::vec3 look = glm::normalize(target_ - view.position());
    // Measured from where the camera really looks, not from the yaw and pitch that steer the drag.
    const bool onTarget = std::acos(std::clamp(glm::dot(view.forward(), look), -1.0f, 1.0f)) * kRadToDeg < kOnTarget;
    // With releaseBy_ at 10, a shot on target may go from 9.6 on, and at 11.5 it goes wherever the
    // scope points.
    if ((onTarget && time >= releaseBy_ - 0.4) || time >= releaseBy_ + 1.5) {
        feed.release(kFinger, finger_);
        ++shots_;
        state_ = State::Waiting;
        nextActionTime_ = time + rng_.range(0.2f, 0.6f);
        return;
    }
    // Drag towards the aim still missing, as far as a finger goes in a frame.
    const float width = screenWidth();
    glm::vec2 drag{error.x / kDegreesPerScreen * width, error.y / (0.55f * 70.0f) * width};
    const float length = glm::length(drag);
    // Scaling both axes together shortens the drag without bending its direction.
    if (length > kDragPerFrame) drag *= kDragPerFrame / length;
    // The view settles only while the finger moves: a steady hand still trembles a pixel.
    if (length < 1.0f) drag = {(wiggle_ = -wiggle_), 0.0f};
    finger_ += drag;
    feed.move(kFinger, finger_);
}
