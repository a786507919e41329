#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"

// In the level scene: places the current monster's set-up (its builder, limbs and marks) in the
// fight area when the level starts, and turns the level's fog sheet to that monster's fog colour at
// once (the fog itself keeps the colour from then on, see RunnerFog).
class VoxelLoader : public engine::Component {
public:
    static void describe(engine::Fields<VoxelLoader>& f);

protected:
    void onStart() override;
};
