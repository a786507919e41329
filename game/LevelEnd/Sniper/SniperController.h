#pragma once
#include "LevelEnd/Sniper/SniperFightEnd.h"
#include "LevelEnd/Sniper/SniperReload.h"
#include "LevelEnd/Sniper/SniperScope.h"
#include "LevelEnd/Sniper/SniperShots.h"
#include "LevelEnd/Sniper/SniperTakeOver.h"
#include "engine/content/Fields.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/geometry/Ray.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <memory>

namespace engine {
class Camera;
class Template;
} // namespace engine

enum class SniperStates { Idle, Upgrade, Ready, SniperView, Shoot, OutOfAmmo };

class ProjectileCamera;

// The player's side of the fight: takes the boat over at the shooting position, then a held touch
// zooms into the scope, a drag aims and the release fires one of the fight's shots. The turn comes
// back from outside (the monster's answer to the shot), and the fight ends on the monster's collapse,
// the boat sinking or the last shot spent. It runs the states and the fight's prompts; the take-over,
// the scope, the shots, the reload and the end are its parts, and its fields are theirs to read.
class SniperController : public engine::Component {
public:
    static constexpr int kShots = 100;
    static constexpr float kAimLimit = SniperAim::kLimit; // degrees either way, yaw and pitch
    static constexpr float kMinimumHold = 0.25f;          // a shorter press is a cancel
    static constexpr float kTakeOverTimeScale = 4.0f;

    static inline engine::OwnedEvent<SniperController> shootingSceneEvent;
    static inline engine::OwnedEvent<SniperController> startShootEvent;
    static inline engine::OwnedEvent<SniperController> shootEvent;
    // Shots left, after every shot (and once when the fight starts).
    static inline engine::OwnedEvent<SniperController, int> ammoEvent;
    // The fight is over and its screen shows, once per fight: true when the monster collapsed and
    // also when every shot is spent with the boat afloat (the fight was survived). Sinking is not an
    // end of its own: BoatHealth::killEvent opens the losing screen.
    static inline engine::OwnedEvent<SniperController, bool> fightOverEvent;

    float cooldown = 3.0f;
    float chunkAoeMultiplier = 1.0f;
    float sniperFOV = 20.0f;
    float rotationSpeed = 0.5f;
    // The cannon of the boat: used until the boat's own tier says otherwise.
    float voxelAOE = 3.0f;
    float chunkAOE = 2.0f;
    std::shared_ptr<engine::Template> projectile;
    engine::Ref<engine::Text> ammoText;
    engine::Ref<engine::GameObject> sniperUI;
    // The scope's crosshair: it shows the boat's own picture once the fight begins.
    engine::Ref<engine::Image> crosshair;
    engine::Ref<engine::GameObject> shootText;
    engine::Ref<engine::ParticleSystem> fireParticles;
    engine::Ref<engine::AudioSource> fireSound;
    // Can follow a shot in flight; only when EnableShooting was asked to (no game operation does).
    engine::Ref<ProjectileCamera> projectileCamera;
    // The reload display: the filled image (its parent is the display) and the seconds left.
    engine::Ref<engine::Image> reloadImage;
    engine::Ref<engine::Text> cooldownText;

    static void describe(engine::Fields<SniperController>& f);

    void StartSniper();
    void StartSniperView(engine::Ray ray);
    void EndSniperView(engine::Ray ray);
    void MoveSniperView(glm::vec2 movement);
    void EnableShooting(bool follow);
    void Revive();
    void DisableShooting();
    void LevelEnd();
    void SetShootingPower(float voxel, float chunk);
    // The extra-power booster: these radii for the rest of the level, and shots that show it.
    void BoostShots(float voxel, float chunk);
    bool ShotsBoosted() const { return _shots.Boosted(); }
    // Shots left (raises ammoEvent); the fight starts with kShots.
    void SetAmmo(int amount);

    SniperStates State() const { return sniperState; }
    int Ammo() const { return _shots.Left(); }
    float BoatCanonAOE() const { return _shots.VoxelAoe(); }
    float ChunkAOE() const { return _shots.ChunkAoe(); }
    bool Reloading() const { return _reload.Reloading(); }
    bool FightIsOver() const { return _fightEnd.Over(); }
    float AimYaw() const { return _scope.Aim().Yaw(); }
    float AimPitch() const { return _scope.Aim().Pitch(); }
    float TargetYaw() const { return _scope.Aim().TargetYaw(); }
    float TargetPitch() const { return _scope.Aim().TargetPitch(); }
    engine::Camera* ShootingCamera() const { return _scope.Camera(); }

protected:
    void onCreate() override;
    void onDisable() override;
    void onDestroy() override;

private:
    engine::Routine DelayedStart();
    engine::Routine StartShootingScene();
    engine::Routine Shoot();
    engine::Routine StartEnableShooting();
    void TakeBoatTier();
    void Reload();
    void FightOver(bool won);
    void Show(engine::Ref<engine::GameObject>& object, bool shown);

    SniperStates sniperState = SniperStates::Idle;
    SniperScope _scope;
    SniperShots _shots;
    SniperReload _reload{cooldown, reloadImage, cooldownText};
    SniperTakeOver _takeOver;
    SniperFightEnd _fightEnd;
    float pressedTime = 0.0f;
};
