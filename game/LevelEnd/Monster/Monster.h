#pragma once
#include "VoxelData/VoxelData.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class FractureRoot;
class GameObject;
} // namespace engine

class QuantityBar;

// The root of a built voxel monster: turns lost chunks into health, reports each volley, collapses
// below its threshold (paying the reward and choosing the next monster), and carries its damage
// across scene changes through its save file. A collapsed monster is never saved: however and
// whenever its level is left, the next monster is chosen, its save goes and so does its root.
class Monster : public engine::Component {
public:
    static inline engine::OwnedEvent<Monster> monsterDestroyedEvent;
    // After each volley: the chunks lost since the previous report.
    static inline engine::OwnedEvent<Monster, int> monsterHitEvent;
    // Whenever the health bar is set: the health in percent (0 to 100).
    static inline engine::OwnedEvent<Monster, float> monsterHealthEvent;

    engine::Ref<engine::GameObject> healthBar;

    static constexpr int kCollapseUnits = 10;
    static constexpr float kCooldown = 1.0f;
    // From the collapse to the end of the fight: the player watches it fall.
    static constexpr double kFallSeconds = 2.5;
    // As far as a shot's aim reaches.
    static constexpr float kReach = 1000.0f;

    static void describe(engine::Fields<Monster>& f);

    bool IsAlive() const { return !_collapse; }
    bool MonsterCollapsed() const { return _collapse; }

    void IncreaseChunkCount() { ++_chunkCount; }
    // A build that starts over (its document named its chunks again) counts from nothing.
    void ResetChunkCount() { _chunkCount = 0; }
    void SetChunks(std::vector<engine::GameObject*> c, float s);
    void SetShardoRigid(engine::FractureRoot& rigid);
    void ChunkActivated();
    void CheckChunks();
    void SetHealth();
    void SaveMonster();
    // Some chunk still attached has a voxel a shot from `from` can reach and hit.
    bool Fightable(const glm::vec3& from) const;
    // Nothing of it can be fought: it counts as fallen, without the reward. The next monster is
    // chosen and its save removed now; the root goes at the scene change.
    void SkipFight();

    // The quantities the health is read from (see the .cpp): the starting chunk count S, the fracture
    // rigids not yet broken away R, the health in percent and the health units left.
    int StartingChunkCount();
    int RemainingRigids() const;
    float HealthAmount();
    int RemainingHealthUnits();
    int ChunkCount() const { return _chunkCount; }

protected:
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

private:
    void CheckMonster();
    engine::Routine CollapseCheck(int currentChunkCount);
    engine::Routine StartSaveMonster();
    engine::Routine StartMonsterDestroyed();
    engine::Routine BreakAllChunks();
    // Once per collapse: the game state moves to the next monster and this one's save is deleted.
    void ChooseNextMonster();
    void LeaveCollapsed();
    void ShowHealth(float amount);
    void KillOwnTweens();
    static void LoadNextScene();

    int _chunkCount = 0;
    engine::Ref<engine::FractureRoot> _rootRigid;
    std::vector<engine::Ref<engine::GameObject>> chunks;
    float _scale = 0.0f;
    std::vector<std::vector<Quirn::Common::VoxelData>> _saveData;
    int _startingChunkCount = 0;
    bool _newMonster = false;
    bool _collapse = false;
    int _destroyedChunksCache = 0;
    bool _firstHit = false;
    double _firstHitTime = 0;
    float cooldown = kCooldown;
    bool _hit = false;
};
