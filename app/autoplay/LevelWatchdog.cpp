/*
 * Times how long the active scene has lasted on the unscaled clock and turns an overrun into one
 * lasting failure message. observe restarts the count when a new scene load shows, and once the
 * bound is passed it asks describe for the state and stores the text. The helpers above describe
 * look the scene's objects up anew at each call, so nothing is searched on an ordinary frame.
 */
#include "app/autoplay/LevelWatchdog.h"

#include "LevelEnd/Monster/Monster.h"
#include "LevelEnd/Monster/VoxelizedMesh.h"
#include "LevelEnd/Reward/FinishUI.h"
#include "LevelEnd/Sniper/SniperController.h"
#include "Quirn/State/GameManager.h"
#include "Runner/Boat/InputManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <fmt/format.h>

namespace {

const char* stateName(SniperStates state) {
    switch (state) {
    case SniperStates::Idle: return "Idle";
    case SniperStates::Upgrade: return "Upgrade";
    case SniperStates::Ready: return "Ready";
    case SniperStates::SniperView: return "SniperView";
    case SniperStates::Shoot: return "Shoot";
    case SniperStates::OutOfAmmo: return "OutOfAmmo";
    }
    return "?";
}

// An unset reference counts as not shown, and activeSelf reads the screen's own switch, not its
// parents'.
bool shown(const engine::Ref<engine::GameObject>& screen) { return screen && screen->activeSelf(); }

// The order decides: with two screens up, only the first one tested is named.
std::string screenState() {
    const FinishUI* screens = FinishUI::Find();
    if (!screens) return "no end screens";
    if (shown(screens->winningUI)) return "reward screen up";
    if (shown(screens->loosingUI)) return "losing screen up";
    if (shown(screens->multiplierLevelEnd)) return "crash reward screen up";
    if (shown(screens->cubeLevelEndTransition)) return "crash screen up";
    return screens->Left() ? "being left" : "no end screen up";
}

// An idle sniper whose fight is not over does not count as a fight, so a level still being sailed
// is reported as the runner even when its sniper already exists.
std::string phase() {
    if (const SniperController* sniper = engine::findObjectOfType<SniperController>();
        sniper && (sniper->State() != SniperStates::Idle || sniper->FightIsOver()))
        return fmt::format("fight (sniper {}, {} shots left{})", stateName(sniper->State()), sniper->Ammo(),
                           sniper->FightIsOver() ? ", fight over" : "");
    if (const InputManager* input = InputManager::Instance())
        return input->IsStarted() ? "runner (sailing)" : "runner (waiting for the first touch)";
    return "no runner or fight";
}

std::string monsterState() {
    Monster* monster = engine::findObjectOfType<Monster>();
    const bool building = engine::findObjectOfType<VoxelizedMesh>() != nullptr;
    if (!monster) return building ? "monster being built" : "no monster";
    return fmt::format("monster '{}' {} (health units {}, unbroken pieces {}){}", monster->gameObject().name(),
                       monster->MonsterCollapsed() ? "collapsed" : "standing", monster->RemainingHealthUnits(),
                       monster->RemainingRigids(), building ? ", being built" : "");
}

} // namespace

std::string LevelWatchdog::describe(const engine::World& world) {
    return fmt::format("{}; {}; {}; time scale {}", phase(), monsterState(), screenState(), world.clock().timeScale);
}

bool LevelWatchdog::observe(const engine::World& world) {
    // The failure is final: a later scene change does not clear it.
    if (!failure_.empty()) return false;
    const engine::Clock& clock = world.clock();
    // A level loaded again keeps its scene name, so the load time is compared too; without it the
    // attempts would add up to one count.
    if (world.activeSceneName() != scene_ || clock.sceneLoadTime != sceneLoadTime_) {
        scene_ = world.activeSceneName();
        sceneLoadTime_ = clock.sceneLoadTime;
        since_ = clock.unscaledTime;
        return true;
    }
    const double ran = clock.unscaledTime - since_;
    // The bound itself still passes: with 900, a scene fails at the first frame after 900 s.
    if (ran <= bound_) return true;
    // Without a game manager the message gives level 0.
    const auto* game = Quirn::Common::GameManager::instance.get();
    failure_ = fmt::format("The run is stuck: level {} (scene '{}') has gone on for {:.0f} s without ending: {}",
                           game ? game->playCounter : 0, scene_, ran, describe(world));
    engine::log::error("{}", failure_);
    return false;
}
