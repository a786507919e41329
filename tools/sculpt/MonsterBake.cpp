/*
 * Cuts a sculpture's voxels into chunks, writes them as a document and builds the JSON set-up
 * template that goes with it. The monster passes through chunking first, because the bounds
 * measured there size the limb gather boxes and the anchoring band. Shields take the same path as
 * sculptures of their own, and they and the marks are appended to the template as extra objects. A
 * mark or limb that matches no voxels ends the bake with std::runtime_error.
 */
#include "tools/sculpt/MonsterBake.h"

#include "VoxelData/MonsterDocumentWriter.h"
#include "tools/sculpt/Palette.h"
#include "tools/sculpt/Sculpture.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <map>
#include <tuple>

namespace sculpt {
namespace {

// Edge of one voxel in world units: a cell's centre stands at origin + cell * kPitch, with its
// faces half a pitch away.
constexpr float kPitch = 0.88f;
// A monster's chunks are 3×3×3 cells; a shield's are wider (6×6×3) and fewer, since its chunks stand
// at the scene's top level and draw one by one. A shield two cells thick keeps each within the
// voxels a chunk lets a blast reach.
constexpr glm::ivec3 kBlock{3, 3, 3};
constexpr glm::ivec3 kShieldBlock{6, 6, 3};
// A ring floats this far in front of the monster's nearest voxel.
constexpr float kMarkStandOff = 5.0f;

// Rounds towards minus infinity, where plain division would put cells -2 to 2 all in block 0. With
// by = 3, -1 gives -((1 + 2) / 3) = -1 and -4 gives -((4 + 2) / 3) = -2.
int floorDiv(int value, int by) { return value >= 0 ? value / by : -((-value + by - 1) / by); }

using BlockKey = std::tuple<int, int, int>; // y, z, x: chunks are listed from the base up

std::string vec(glm::vec3 v) { return fmt::format("[{}, {}, {}]", v.x, v.y, v.z); }

// Points into the sculpture's own voxel list, so a block must not outlive the sculpture.
struct Block {
    std::vector<const Sculpture::Voxel*> voxels;
    std::map<int, int> votes; // group → voxels
    // A tie goes to the lowest group number, since the map runs in ascending order and only a
    // larger count replaces the best: votes {0: 9, 2: 9} give 0.
    int group() const {
        int best = 0, most = -1;
        for (const auto& [group, count] : votes)
            if (count > most) best = group, most = count;
        return best;
    }
};

std::string limbObject(const Limb& limb, glm::vec3 boxLow, glm::vec3 boxHigh, glm::vec3 origin) {
    const glm::vec3 pivot = origin + limb.pivot * kPitch;
    // A little inside the limb's chunks, so neighbours that only touch them are not gathered.
    const glm::vec3 size = glm::max(boxHigh - boxLow - 1.0f, glm::vec3(0.2f));
    const glm::vec3 centre = (boxLow + boxHigh) * 0.5f;
    // Gather is a child of the limb, so its position is relative to the pivot. Its box loses half
    // a world unit per side: a single chunk 3 * 0.88 = 2.64 wide gets a box 1.64 wide.
    return fmt::format(R"(
   {{
    "name": "{}",
    "position": {},
    "components": [
     {{ "type": "MonsterLimbAnimation", "enabled": false, "axis": "{}", "mode": "{}", "min": {}, "max": {}, "duration": {} }}
    ],
    "children": [
     {{ "name": "Gather", "position": {}, "scale": {}, "components": [ {{ "type": "RotationParent" }} ] }}
    ]
   }})",
                       limb.group, vec(pivot), limb.axis, limb.mode, limb.min, limb.max, limb.duration, vec(centre - pivot),
                       vec(size));
}

struct Chunked {
    std::string document;
    int voxels = 0;
    int chunks = 0;
    // Starts inside out so that the first voxel sets both corners. It hugs the voxels themselves,
    // while groupBounds takes in whole blocks.
    glm::vec3 low{1e9f}, high{-1e9f};
    std::map<int, std::pair<glm::vec3, glm::vec3>> groupBounds; // world box of each group's chunks
};

Chunked chunk(const Sculpture& sculpture, glm::vec3 origin, glm::ivec3 size) {
    std::map<BlockKey, Block> blocks;
    for (const Sculpture::Voxel& voxel : sculpture.voxels()) {
        const glm::ivec3 b(floorDiv(voxel.cell.x, size.x), floorDiv(voxel.cell.y, size.y), floorDiv(voxel.cell.z, size.z));
        Block& block = blocks[{b.y, b.z, b.x}];
        block.voxels.push_back(&voxel);
        ++block.votes[voxel.group];
    }
    Chunked baked;
    std::vector<Quirn::Common::MonsterDataVoxel> chunks;
    for (const auto& [key, block] : blocks) {
        const auto [by, bz, bx] = key;
        // Block -1 of size 3 centres on cell -3 + 1 = -2 and covers -3 to -1. An even size has no
        // middle cell, so the upper of the two is taken: block 0 of size 6 centres on 3, with
        // offsets -3 to 2.
        const glm::ivec3 centreCell = glm::ivec3(bx, by, bz) * size + size / 2;
        const glm::vec3 centre = origin + glm::vec3(centreCell) * kPitch;
        std::vector<Quirn::Common::VoxelData> list;
        for (const Sculpture::Voxel* voxel : block.voxels)
            list.emplace_back(centre, glm::vec3(voxel->cell - centreCell) * kPitch,
                              std::vector<glm::vec2>{Palette::uvOf(voxel->colour)}, true);
        // Scan order inside the chunk: x, then y, then z.
        std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
            return std::tie(a.Position.z, a.Position.y, a.Position.x) < std::tie(b.Position.z, b.Position.y, b.Position.x);
        });
        // The box covers the whole block, empty cells included. Size 3 reaches 1.5 pitches each
        // way; size 6 reaches 3.5 down and 2.5 up, to match its off-centre cell.
        const glm::vec3 low = centre - (glm::vec3(size / 2) + 0.5f) * kPitch;
        const glm::vec3 high = centre + (glm::vec3(size - size / 2) - 0.5f) * kPitch;
        auto& bounds = baked.groupBounds.try_emplace(block.group(), glm::vec3(1e9f), glm::vec3(-1e9f)).first->second;
        bounds.first = glm::min(bounds.first, low);
        bounds.second = glm::max(bounds.second, high);
        for (const Sculpture::Voxel* voxel : block.voxels) {
            const glm::vec3 at = origin + glm::vec3(voxel->cell) * kPitch;
            baked.low = glm::min(baked.low, at - kPitch * 0.5f);
            baked.high = glm::max(baked.high, at + kPitch * 0.5f);
        }
        baked.voxels += static_cast<int>(list.size());
        chunks.emplace_back(std::move(list));
    }
    baked.chunks = static_cast<int>(chunks.size());
    baked.document = Quirn::Common::MonsterDocumentWriter::write(Quirn::Common::MonsterData(std::move(chunks)));
    return baked;
}

// Each mark floats in front of the nearest voxel of its column (a cell either way counts).
std::string markObjects(const Recipe& recipe, const Sculpture& sculpture) {
    std::string marks;
    for (std::size_t i = 0; i < recipe.marks.size(); ++i) {
        const glm::vec2 cell = recipe.marks[i];
        // The smallest z counts as nearest. This start value survives only when no voxel lies
        // within a cell of the mark, which the check below reports. A mark at x = 4 accepts
        // columns 3 to 5, one at 4.5 only 4 and 5.
        float front = 1e9f;
        for (const Sculpture::Voxel& voxel : sculpture.voxels())
            if (std::abs(voxel.cell.x - cell.x) <= 1 && std::abs(voxel.cell.y - cell.y) <= 1)
                front = std::min(front, static_cast<float>(voxel.cell.z));
        if (front > 1e8f) throw std::runtime_error(fmt::format("mark {} at [{}, {}] has no voxel behind it", i + 1, cell.x, cell.y));
        const glm::vec3 at = recipe.origin + glm::vec3(cell.x, cell.y, front) * kPitch - glm::vec3(0, 0, kMarkStandOff);
        // The leading comma is valid because the health bar object always comes first in the
        // children list.
        marks += fmt::format(R"(,
   {{ "name": "{}_Mark{}", "position": {}, "components": [ {{ "type": "MultiplierPosition" }} ] }})",
                             recipe.name, i + 1, vec(at));
    }
    return marks;
}

std::string shieldObject(const ShieldRecipe& shield) {
    return fmt::format(R"(,
   {{ "name": "{0}", "components": [ {{ "type": "VoxelizedShield", "jsonFile": "@resources/Monsters/{0}.json",
     "palette": "@templates/monster/palette.png" }} ] }})",
                       shield.name);
}

} // namespace

BakedMonster bake(const Recipe& recipe) {
    const Sculpture sculpture(recipe);
    Chunked chunked = chunk(sculpture, recipe.origin, kBlock);
    BakedMonster baked;
    baked.document = std::move(chunked.document);
    baked.voxels = chunked.voxels;
    baked.chunks = chunked.chunks;
    baked.low = chunked.low;
    baked.high = chunked.high;
    auto& groupBounds = chunked.groupBounds;

    std::string extras = markObjects(recipe, sculpture);
    for (const ShieldRecipe& shield : recipe.shields) {
        Recipe wall;
        wall.name = shield.name;
        wall.origin = recipe.origin;
        wall.shell = 1 << 20; // solid: a shot through it shows the same stone inside
        wall.speckle = recipe.speckle;
        wall.primitives = shield.primitives;
        // Sharing the monster's origin keeps both on one cell grid. Shield voxels stay out of the
        // monster's counts and bounds, and so out of the band below.
        const Chunked made = chunk(Sculpture(wall), recipe.origin, kShieldBlock);
        baked.shields.push_back({shield.name, made.document, made.voxels, made.chunks});
        extras += shieldObject(shield);
    }

    // The anchoring band: the bottom two layers of cells across the whole monster.
    const glm::vec3 bandCentre{(baked.low.x + baked.high.x) * 0.5f, recipe.origin.y + 0.5f * kPitch,
                               (baked.low.z + baked.high.z) * 0.5f};
    // In height the band runs from 0.44 below the origin to 1.32 above it, which is cells 0 and 1.
    // The extra 2 leaves one world unit of margin on each side in x and z.
    const glm::vec3 bandSize{baked.high.x - baked.low.x + 2, 2 * kPitch, baked.high.z - baked.low.z + 2};
    std::string limbs;
    for (const Limb& limb : recipe.limbs) {
        const auto& groups = sculpture.groups();
        const auto found = std::find(groups.begin(), groups.end(), limb.group);
        const int group = static_cast<int>(found - groups.begin());
        // A group can be listed and still own no chunk, when other groups outvote it in every
        // block it touches. The check also keeps the lookup below from inserting an empty box.
        if (found == groups.end() || !groupBounds.count(group))
            throw std::runtime_error("limb '" + limb.group + "' has no voxels of its own");
        limbs += "," + limbObject(limb, groupBounds[group].first, groupBounds[group].second, recipe.origin);
    }
    baked.setupTemplate = fmt::format(R"({{
 "root": {{
  "name": "MonsterSetup_{}",
  "components": [
   {{
    "type": "VoxelizedMesh",
    "monsterName": "{}",
    "healthBar": "@templates/monster/health_bar.json",
    "progressBar": "@templates/monster/build_progress.json",
    "healthBarPosition": "#healthBarPosition",
    "palette": "@templates/monster/palette.png",
    "scale": 1,
    "unyieldCenter": {},
    "unyieldSize": {}
   }}
  ],
  "children": [
   {{ "id": "healthBarPosition", "name": "HealthBarPosition", "position": {} }}{}{}
  ]
 }}
}}
)",
                                      recipe.name, recipe.monsterName, vec(bandCentre), vec(bandSize),
                                      vec(recipe.origin + recipe.healthBar * kPitch), limbs, extras);
    return baked;
}

} // namespace sculpt
