/*
 * Does its work once, in onStart: it asks GameManager for the current monster, instantiates that
 * monster's voxelLoader template and passes its fogColor to the shared fog sheet. With no monster
 * or no template it logs a warning and leaves the fog colour alone.
 */
#include "Project/Evolution/VoxelLoader.h"

#include "Quirn/State/GameManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/FogOfWar.h"

void VoxelLoader::describe(engine::Fields<VoxelLoader>& f) { (void)f; }

void VoxelLoader::onStart() {
    const auto* monster = Quirn::Common::GameManager::Instance()->CurrentMonster();
    if (!monster || !monster->voxelLoader) {
        engine::log::warn("VoxelLoader: there is no current monster to place");
        return;
    }
    // The set-up is authored in world space: it goes where its template puts it.
    engine::instantiate(monster->voxelLoader);
    if (engine::FogOfWar* fog = engine::FogOfWar::instance()) fog->setColor(monster->fogColor);
}

ENGINE_COMPONENT(VoxelLoader, "VoxelLoader");
