#pragma once
#include "engine/core/Routine.h"
#include "engine/geometry/Ray.h"

#include <functional>

class SniperController;

// The sniper's cannon: the shots left, how hard each blasts, and the firing of one.
class SniperShots {
public:
    int Left() const { return left_; }
    void SetLeft(int left) { left_ = left; }
    bool Spent() const { return left_ <= 0; }

    float VoxelAoe() const { return voxelAoe_; }
    float ChunkAoe() const { return chunkAoe_; }
    void SetPower(float voxel, float chunk);
    // A boat tier's blast radii: one of zero or less (the tier does not say) keeps the one there is.
    void TakeTierPower(float voxel, float chunk);

    bool Boosted() const { return boosted_; }
    void SetBoosted(bool boosted) { boosted_ = boosted; }

    // Whether the sniper's projectile camera follows each shot.
    void SetFollow(bool follow) { follow_ = follow; }

    // One shot of the sniper's projectile along `sight`, with the chunk multiplier, muzzle effects and
    // follow camera of its fields. It is made hidden (and `made` told), waits while the view swings
    // back, then flies at whatever the sight meets.
    engine::Routine Fire(SniperController& sniper, engine::Ray sight, std::function<void()> made);

private:
    int left_ = 1;
    float voxelAoe_ = 0.0f;
    float chunkAoe_ = 0.0f;
    bool follow_ = false;
    bool boosted_ = false;
};
