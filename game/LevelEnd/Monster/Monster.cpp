#include "LevelEnd/Monster/Monster.h"

#include "LevelEnd/Monster/Chunk.h"
#include "LevelEnd/Monster/QuantityBar.h"
#include "LevelEnd/Setup/RotationParent.h"
#include "LevelEnd/Sniper/SniperController.h"
#include "Quirn/Coins/CoinsManager.h"
#include "Quirn/Flow/LevelManager.h"
#include "Quirn/State/GameManager.h"
#include "Quirn/State/SaveLoadSystem.h"
#include "Runner/Camera/CameraManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/fracture/FractureRoot.h"
#include "engine/fracture/Fragment.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>

using Quirn::Common::GameManager;
using Quirn::Common::SaveLoadSystem;

void Monster::describe(engine::Fields<Monster>& f) {
    f.field("healthBar", &Monster::healthBar);
    f.method("SaveMonster", &Monster::SaveMonster);
    f.method("SetHealth", &Monster::SetHealth);
}

void Monster::onCreate() { engine::keepAcrossSceneLoads(gameObject()); }

void Monster::onStart() {
    Quirn::Common::LevelManager::gotoNextScene.add(*this, [this] { SaveMonster(); });
    // A scene that comes by another way than the level's way out (a restart) still ends a collapse,
    // before its own objects start and look for a monster.
    world().sceneActivated.add(*this, [this](const std::string&) {
        if (_collapse) LeaveCollapsed();
    });
}

void Monster::onUpdate() {
    if (_hit && world().clock().time >= _firstHitTime + cooldown) CheckMonster();
}

void Monster::SetChunks(std::vector<engine::GameObject*> c, float s) {
    chunks.assign(c.begin(), c.end());
    _scale = s;
}

void Monster::SetShardoRigid(engine::FractureRoot& rigid) { _rootRigid = rigid; }

void Monster::ChunkActivated() {
    if (_hit) return;
    _hit = true;
    _firstHitTime = world().clock().time;
    _firstHit = true;
}

void Monster::CheckChunks() { ChunkActivated(); }

// S: the chunks the monster started with, kept under its name. A missing or zero entry (which would
// make the health NaN) or one below the chunks the monster has now (a stale entry from older content,
// which would show more than full health) is replaced by the chunks it was built with.
int Monster::StartingChunkCount() {
    const std::string& name = gameObject().name();
    int stored = SaveLoadSystem::StoredChunkCount(name);
    if (stored <= 0 || stored < _chunkCount) {
        if (_chunkCount > 0) {
            // Once per repair: a store that cannot keep the count (a full disk) would repeat it every hit.
            if (_startingChunkCount != _chunkCount)
                engine::log::warn("Monster '{}' had a starting chunk count of {} for {} chunks; using {}", name, stored,
                                  _chunkCount, _chunkCount);
            SaveLoadSystem::StoreChunkCount(name, _chunkCount);
        }
        stored = _chunkCount;
    }
    _startingChunkCount = stored;
    return stored;
}

// R: fracture rigids under the root (its own included) not yet broken away, on active objects.
int Monster::RemainingRigids() const {
    int remaining = _rootRigid ? 1 : 0;
    for (const engine::Fragment* fragment : gameObject().getComponentsInChildren<engine::Fragment>())
        if (!fragment->activated()) ++remaining;
    return remaining;
}

// Every chunk lost costs two health units: D = min(S, 2 (S − R)), health = (S − D) / S.
float Monster::HealthAmount() {
    const int s = StartingChunkCount();
    if (s <= 0) return 0.0f;
    const int d = std::min(s, 2 * (s - RemainingRigids()));
    return std::clamp(static_cast<float>(s - d) / static_cast<float>(s) * 100.0f, 0.0f, 100.0f);
}

int Monster::RemainingHealthUnits() {
    const int s = StartingChunkCount();
    return s - std::min(s, 2 * (s - RemainingRigids()));
}

void Monster::SetHealth() {
    _destroyedChunksCache = RemainingRigids();
    ShowHealth(HealthAmount());
}

void Monster::ShowHealth(float amount) {
    if (healthBar)
        if (auto* bar = healthBar->getComponentInChildren<QuantityBar>(true)) bar->SetQuantity(amount);
    monsterHealthEvent.raise(amount);
}

void Monster::CheckMonster() {
    _hit = false;
    if (_collapse) return;
    ShowHealth(HealthAmount());
    const int remaining = RemainingRigids();
    monsterHitEvent.raise(_destroyedChunksCache - remaining);
    _destroyedChunksCache = remaining;
    startRoutine(CollapseCheck(RemainingHealthUnits()));
}

engine::Routine Monster::CollapseCheck(int currentChunkCount) {
    // The boat's health arrives with the fight; until then the boat is always afloat here.
    if (currentChunkCount > kCollapseUnits) co_return;
    GameManager& game = *GameManager::Instance();
    if (engine::GameObject* coins = engine::GameObject::findWithTag("CoinsManager"))
        if (auto* manager = coins->getComponent<Quirn::Common::CoinsManager>())
            manager->AddCoins(static_cast<float>(game.monsterIndex * 1000 + 2000));
    monsterDestroyedEvent.raise();
    KillOwnTweens();
    _collapse = true;
    ShowHealth(0.0f);
    startRoutine(StartMonsterDestroyed());
    co_await BreakAllChunks();
}

// Stopping every tween would strand the coins in flight and any camera zoom that waits for its end:
// only the monster's own (its limbs, its health bar) stop.
void Monster::KillOwnTweens() {
    gameObject().visitHierarchy(true, [](const engine::GameObject& object) {
        engine::tween::killTweensOf(object);
        return true;
    });
    if (healthBar) engine::tween::killTweensOf(*healthBar);
}

engine::Routine Monster::BreakAllChunks() {
    std::vector<engine::Ref<engine::Fragment>> fragments;
    for (engine::Fragment* fragment : gameObject().getComponentsInChildren<engine::Fragment>()) fragments.emplace_back(fragment);
    for (const engine::Ref<engine::Fragment>& fragment : fragments) {
        co_await engine::wait::nextFrame();
        if (!fragment) continue;
        engine::Transform& place = fragment->transform();
        engine::Transform* parent = place.parent();
        if (parent && parent->gameObject().getComponentInParent<RotationParent>(true) && parent->parent())
            engine::guardedCall("freeing a chunk from its limb", [&] { place.setParent(parent->parent()); });
        if (!fragment->activated()) fragment->activate();
    }
}

engine::Routine Monster::StartMonsterDestroyed() {
    if (engine::Camera* camera = engine::Camera::main())
        if (auto* manager = camera->gameObject().getComponent<CameraManager>(); manager && healthBar)
            manager->MonsterKill(healthBar->transform().position());
    co_await engine::wait::seconds(kFallSeconds);
    ChooseNextMonster();
    if (SniperController* sniper = engine::findObjectOfType<SniperController>()) sniper->LevelEnd();
    else engine::log::warn("Monster '{}' fell in a level with no sniper to end the fight", gameObject().name());
}

void Monster::ChooseNextMonster() {
    if (_newMonster) return;
    _newMonster = true;
    // Each step on its own: a failed player save must not keep the fallen monster's save.
    engine::guardedCall("choosing the next monster", [] { GameManager::Instance()->NextMonster(); });
    engine::guardedCall("deleting the fallen monster's save", [this] { SaveLoadSystem::DeleteMonster(gameObject().name()); });
}

void Monster::LeaveCollapsed() {
    ChooseNextMonster();
    engine::destroy(gameObject());
}

void Monster::SkipFight() {
    if (_collapse) return;
    _collapse = true;
    _hit = false;
    ShowHealth(0.0f);
    ChooseNextMonster();
}

bool Monster::Fightable(const glm::vec3& from) const {
    if (_collapse) return false;
    for (const engine::Ref<engine::GameObject>& object : chunks) {
        if (!object || !object->activeInHierarchy()) continue;
        const Chunk* chunk = object->getComponent<Chunk>();
        if (!chunk || chunk->activated) continue;
        const std::size_t hittable = std::min(chunk->voxelData.size(), static_cast<std::size_t>(Chunk::kHittableVoxels));
        for (std::size_t i = 0; i < hittable; ++i) {
            const Quirn::Common::VoxelData& voxel = chunk->voxelData[i];
            if (!voxel.active) continue;
            const glm::vec3 at = object->transform().transformPoint(voxel.Position);
            if (std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z) && glm::distance(at, from) <= kReach)
                return true;
        }
    }
    return false;
}

void Monster::SaveMonster() { startRoutine(StartSaveMonster()); }

engine::Routine Monster::StartSaveMonster() {
    if (_collapse) {
        // A fallen monster is never saved; left before its fall was over, it moves the game on now.
        ChooseNextMonster();
        _saveData.clear();
        co_await engine::wait::nextFrame();
        LoadNextScene();
        engine::destroy(gameObject());
        co_return;
    }
    if (!_firstHit) {
        LoadNextScene();
        co_return;
    }
    for (const engine::Ref<engine::GameObject>& object : chunks) {
        if (!object) continue;
        const Chunk* chunk = object->getComponent<Chunk>();
        if (chunk && !chunk->activated) _saveData.push_back(chunk->voxelData);
    }
    co_await engine::wait::nextFrame();
    // A failed write must not keep the player in this level: log it and go on.
    engine::guardedCall("saving the monster", [&] { SaveLoadSystem::SaveMonster(gameObject().name(), std::move(_saveData)); });
    _saveData.clear();
    co_await engine::wait::nextFrame();
    LoadNextScene();
}

void Monster::LoadNextScene() {
    auto& levelManager = GameManager::Instance()->levelManager;
    if (!levelManager) {
        engine::log::error("Monster: no level manager to load the next scene");
        return;
    }
    levelManager->LoadNextScene();
}

ENGINE_COMPONENT(Monster, "Monster");
