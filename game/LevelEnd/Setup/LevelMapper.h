#pragma once
#include "BoatScriptable/MonsterScriptableObject.h"
#include "LevelEnd/Setup/LevelMap.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <vector>

// Between two levels: chooses the next course and the current monster's voxel text, then opens the
// level scene.
class LevelMapper : public engine::Component {
public:
    std::shared_ptr<MonsterScriptableObject> monsters;
    std::vector<LevelMap> levels;
    bool transition = true;
    std::string levelName = "VoxelLoader";

    static void describe(engine::Fields<LevelMapper>& f);

protected:
    void onStart() override;

private:
    const LevelMap* ChooseCourse() const;
};
