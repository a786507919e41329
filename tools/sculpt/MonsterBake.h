#pragma once
#include "tools/sculpt/Recipe.h"

#include <string>
#include <vector>

namespace sculpt {

// What a recipe bakes into: the stock voxel document and the set-up template that places its
// builder, health bar, limbs (with the boxes that gather their chunks) and anchoring band, all in
// the world coordinates the document's chunks stand at.
struct BakedShield {
    std::string name;
    std::string document;
    int voxels = 0;
    int chunks = 0;
};

struct BakedMonster {
    std::string document;
    std::string setupTemplate;
    std::vector<BakedShield> shields;
    int voxels = 0;
    int chunks = 0;
    glm::vec3 low{0.0f}, high{0.0f}; // world bounds of the voxels
};

// Chunks are the voxels of one 3×3×3 block of cells; a block belongs wholly to the limb group most
// of its voxels belong to, so a limb gathers whole chunks.
BakedMonster bake(const Recipe& recipe);

} // namespace sculpt
