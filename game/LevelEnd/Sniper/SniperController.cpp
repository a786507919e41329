/*
 * Drives the sniper fight as a state machine fed by touch events. StartSniper runs the take-over
 * and the opening scene, which subscribes to the touches and ends in Ready; a press zooms in to
 * SniperView, and a release either cancels back to Ready or goes to Shoot. The state then waits
 * there until EnableShooting or Revive is called from outside and the reload is done. OutOfAmmo
 * blocks presses, and routines test for it again after waiting. Each end of the fight is announced
 * through FightOver.
 */
#include "LevelEnd/Sniper/SniperController.h"

#include "LevelEnd/Monster/Monster.h"
#include "LevelEnd/Projectiles/ProjectileCamera.h"
#include "Project/Evolution/EvolutionManager.h"
#include "Project/Shooting/ShootingCamera.h"
#include "Quirn/Input/MobileControls.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <string>

ENGINE_COMPONENT(SniperController, "SniperController");

void SniperController::describe(engine::Fields<SniperController>& f) {
    f.field("cooldown", &SniperController::cooldown, engine::Range::atLeast(0));
    f.field("chunkAoeMultiplier", &SniperController::chunkAoeMultiplier);
    f.field("sniperFOV", &SniperController::sniperFOV);
    f.field("rotationSpeed", &SniperController::rotationSpeed);
    f.field("voxelAOE", &SniperController::voxelAOE);
    f.field("chunkAOE", &SniperController::chunkAOE);
    f.field("projectile", &SniperController::projectile);
    f.field("ammoText", &SniperController::ammoText);
    f.field("sniperUI", &SniperController::sniperUI);
    f.field("crosshair", &SniperController::crosshair);
    f.field("shootText", &SniperController::shootText);
    f.field("fireParticles", &SniperController::fireParticles);
    f.field("fireSound", &SniperController::fireSound);
    f.field("projectileCamera", &SniperController::projectileCamera);
    f.field("reloadImage", &SniperController::reloadImage);
    f.field("cooldownText", &SniperController::cooldownText);
    f.method("StartSniper", &SniperController::StartSniper);
    f.method("DisableShooting", &SniperController::DisableShooting);
    f.method("LevelEnd", &SniperController::LevelEnd);
}

void SniperController::onCreate() {
    // Has to come before ResetAim, which brings the aim back to this yaw.
    _scope.SetRestingYaw(transform().eulerAngles().y);
    SetAmmo(kShots);
    _scope.ResetAim();
    // The component's own radii hold until TakeBoatTier offers the boat's.
    SetShootingPower(voxelAOE, chunkAOE);
    // The scope goes while the monster falls; the monster ends the fight once it has fallen.
    Monster::monsterDestroyedEvent.add(*this, [this] { DisableShooting(); });
}

void SniperController::onDisable() { _takeOver.RestoreTimeScale(); }
void SniperController::onDestroy() { _takeOver.RestoreTimeScale(); }

void SniperController::Show(engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

void SniperController::SetAmmo(int amount) {
    _shots.SetLeft(amount);
    // The text is held at 0 for a negative amount, while the event carries what the shots part
    // actually stored.
    if (ammoText) ammoText->setText(std::to_string(std::max(0, amount)));
    ammoEvent.raise(_shots.Left());
}

void SniperController::SetShootingPower(float voxel, float chunk) { _shots.SetPower(voxel, chunk); }

void SniperController::BoostShots(float voxel, float chunk) {
    _shots.SetPower(voxel, chunk);
    _shots.SetBoosted(true);
}

void SniperController::StartSniper() {
    if (sniperState != SniperStates::Idle) return;
    startRoutine(DelayedStart());
}

engine::Routine SniperController::DelayedStart() {
    // onDisable/onDestroy put the clock back if the take-over never ends.
    co_await _takeOver.Run(kTakeOverTimeScale);
    _scope.FindCamera();
    // Stopping here leaves the state Idle and the touches unsubscribed, so presses do nothing.
    if (!_scope.Camera()) {
        engine::log::error("SniperController: the level has no camera tagged ShootingCamera");
        co_return;
    }
    co_await StartShootingScene();
}

// Each value of the tier is optional on its own, and without a tier the component's fields stay in
// use. A negative cooldown keeps the present one, while 0 is taken over and makes Reload skip the
// reload altogether.
void SniperController::TakeBoatTier() {
    const EvolutionManager* evolution = EvolutionManager::Instance();
    if (!evolution || !evolution->scriptableBoat()) return;
    const BoatsScriptableObject::Boat& boat = *evolution->scriptableBoat();
    if (boat.projectile) projectile = boat.projectile;
    _shots.TakeTierPower(boat.canonAOE, boat.chunkAOE);
    if (boat.levelEndShootCoolDown >= 0) cooldown = boat.levelEndShootCoolDown;
    if (crosshair && evolution->CurrentBoatCrosshair()) crosshair->sprite = evolution->CurrentBoatCrosshair();
}

engine::Routine SniperController::StartShootingScene() {
    TakeBoatTier();
    _reload.HideDisplay();
    // Only the prompt's parent is switched on here; the prompt itself waits until the scene is
    // Ready.
    if (shootText && shootText->transform().parent()) shootText->transform().parent()->gameObject().setActive(true);
    if (auto* controls = engine::findObjectOfType<Quirn::Common::MobileControls>()) controls->StartGame(true);
    else engine::log::error("SniperController: the level has no touch controls; the scope cannot be used");
    // Subscribed while the state is still Idle, so a press during the camera swing is ignored by
    // StartSniperView.
    Quirn::Common::MobileControls::BeganTouch.add(this, &SniperController::StartSniperView);
    Quirn::Common::MobileControls::EndedTouch.add(this, &SniperController::EndSniperView);
    Quirn::Common::MobileControls::ControllerValue.add(this, &SniperController::MoveSniperView);

    co_await _scope.SwingMainCameraIn();
    if (::ShootingCamera* marker = _scope.TakeRestPose())
        if (!fireParticles && marker->shootingParticles) fireParticles = marker->shootingParticles;
    co_await engine::wait::seconds(0.75);
    co_await engine::wait::nextFrame();
    Show(shootText, true);
    // Set before the event, so that its listeners already see Ready and may start a press.
    sniperState = SniperStates::Ready;
    shootingSceneEvent.raise();
}

void SniperController::StartSniperView(engine::Ray) {
    // Two fingers in one frame raise two presses: only one zoom may run.
    if (sniperState != SniperStates::Ready || _scope.Zooming()) return;
    pressedTime = engine::Time::time();
    Show(shootText, false);
    Show(sniperUI, true);
    // The callback moves on only from Ready. If the fight was stopped during the zoom, OutOfAmmo
    // must stand.
    startRoutine(_scope.ZoomIn(sniperFOV, [this] {
        if (sniperState == SniperStates::Ready) sniperState = SniperStates::SniperView;
    }));
    startShootEvent.raise();
}

void SniperController::MoveSniperView(glm::vec2 movement) {
    if (sniperState != SniperStates::SniperView) return;
    _scope.Turn(movement, engine::Input::screenWidth(), rotationSpeed, engine::Time::deltaTime());
}

void SniperController::EndSniperView(engine::Ray) {
    if (sniperState == SniperStates::Upgrade) return;
    if (sniperState == SniperStates::SniperView) {
        Show(sniperUI, false);
        // Pressed at 10.0 and released at 10.2 is a cancel that costs no shot; released at 10.3 it
        // fires.
        if (engine::Time::time() - pressedTime < kMinimumHold) {
            Show(shootText, true);
            sniperState = SniperStates::Ready;
            startRoutine(_scope.ZoomOut());
        } else {
            // Leaving SniperView at once makes further presses and drags do nothing until the turn
            // comes back.
            sniperState = SniperStates::Shoot;
            // The shot leaves along the aim of the release, before the view swings back.
            startRoutine(Shoot());
        }
    }
    _scope.ResetAim();
}

engine::Routine SniperController::Shoot() {
    if (sniperState == SniperStates::OutOfAmmo) co_return;
    if (_shots.Spent()) {
        // There is no shot left to fire, whatever state let the press through.
        sniperState = SniperStates::OutOfAmmo;
        FightOver(true);
        co_return;
    }
    SetAmmo(_shots.Left() - 1);
    Reload();
    // Firing the last shot takes the count from 1 to 0 and closes the state, but the fight is not
    // over yet: the shot still has to land and be answered. StartEnableShooting announces the end
    // afterwards.
    if (_shots.Spent()) sniperState = SniperStates::OutOfAmmo;
    // Taken before the zoom-out starts, since that moves the view the sight depends on.
    const engine::Ray sight = _scope.Sight();
    startRoutine(_scope.ZoomOut());
    if (!projectile) {
        engine::log::error("SniperController: no projectile to fire");
        co_return;
    }
    co_await _shots.Fire(*this, sight, [] { shootEvent.raise(); });
}

void SniperController::Reload() {
    // Shoot calls this before it marks the last shot as OutOfAmmo, so the reload also gets a test
    // of the state to consult once it is running.
    if (sniperState == SniperStates::OutOfAmmo || cooldown <= 0) return;
    startRoutine(_reload.Start([this] { return sniperState == SniperStates::OutOfAmmo; }));
}

// The call that gives the turn back after a shot; it returns at once, and Ready follows only when
// the routine has waited out the reload.
void SniperController::EnableShooting(bool follow) {
    _shots.SetFollow(follow);
    startRoutine(StartEnableShooting());
}

engine::Routine SniperController::StartEnableShooting() {
    if (sniperState == SniperStates::OutOfAmmo) {
        // The last shot's counter-attack is over and the boat still floats: the fight was survived.
        if (_shots.Spent()) FightOver(true);
        co_return;
    }
    if (projectileCamera) projectileCamera->StartFollow(false);
    // The turn comes back once the monster has answered and the cannon has reloaded.
    while (_reload.Reloading()) co_await engine::wait::nextFrame();
    co_await engine::wait::nextFrame();
    // The monster may have collapsed during the waits; without this second test Ready would
    // overwrite OutOfAmmo and reopen the scope.
    if (sniperState == SniperStates::OutOfAmmo) co_return;
    sniperState = SniperStates::Ready;
    Show(shootText, true);
}

void SniperController::Revive() {
    if (_shots.Spent()) {
        // Back afloat with nothing left to fire: the fight is over, survived.
        sniperState = SniperStates::OutOfAmmo;
        FightOver(true);
        return;
    }
    // Replaces a possible OutOfAmmo, on which StartEnableShooting would leave without giving the
    // turn back.
    sniperState = SniperStates::Shoot;
    startRoutine(StartEnableShooting());
}

// Stops the shooting without announcing a result; that is left to LevelEnd.
void SniperController::DisableShooting() {
    sniperState = SniperStates::OutOfAmmo;
    Show(sniperUI, false);
    Show(shootText, false);
    // The collapse can come before the take-over has found the camera, and then there is no zoom
    // to undo.
    if (_scope.Camera()) startRoutine(_scope.ZoomOut());
}

void SniperController::LevelEnd() {
    sniperState = SniperStates::OutOfAmmo;
    Show(shootText, false);
    Show(sniperUI, false);
    FightOver(true);
}

void SniperController::FightOver(bool won) {
    // LevelEnd, Revive and the last shot can all arrive here in one fight; End returns true just
    // for the first, so listeners hear one result.
    if (_fightEnd.End(_reload)) fightOverEvent.raise(won);
}
