/*
 * Adds up the health of the cubes ahead of the firing line column by column and answers with the x
 * of the smallest sum. steerFor first records the x of new columns, then hands that record to
 * pick, so a column with no cubes left still competes, with a sum of zero. The record grows until
 * it is reset.
 */
#include "app/autoplay/CubeColumnPicker.h"

#include "Project/Finish/LevelEndCube.h"
#include "engine/core/GameObject.h"

#include <cmath>

namespace {

struct PickerColumn {
    float x = 0;
    long long healthAhead = 0;
};

PickerColumn& pickerColumnAt(std::vector<PickerColumn>& columns, float x) {
    for (PickerColumn& column : columns)
        if (std::fabs(column.x - x) < CubeColumnPicker::kColumnTolerance) return column;
    // The reference holds only until the next column is added, since growth can move the vector's
    // elements.
    return columns.emplace_back(PickerColumn{x, 0});
}

bool standsAhead(const CubeColumnPicker::Cube& cube, float firingZ) { return cube.z > firingZ && cube.health > 0; }

} // namespace

float CubeColumnPicker::pick(std::span<const Cube> cubes, std::span<const float> columns, float boatX,
                             float firingZ) {
    std::vector<PickerColumn> candidates;
    for (float x : columns) pickerColumnAt(candidates, x);
    bool anyAhead = false;
    for (const Cube& cube : cubes) {
        // Looked up before the filter, so a column whose cubes are all passed is still a
        // candidate, at zero.
        PickerColumn& column = pickerColumnAt(candidates, cube.x);
        if (!standsAhead(cube, firingZ)) continue;
        column.healthAhead += cube.health;
        anyAhead = true;
    }
    if (!anyAhead) return boatX;
    const PickerColumn* best = nullptr;
    for (const PickerColumn& column : candidates) {
        // With sums of 30 at x -2, 10 at 0 and 10 at 2, and the boat at 1.5, the tie goes to 2.
        const bool weaker = !best || column.healthAhead < best->healthAhead;
        const bool asWeakButNearer = best && column.healthAhead == best->healthAhead &&
                                     std::fabs(column.x - boatX) < std::fabs(best->x - boatX);
        if (weaker || asWeakButNearer) best = &column;
    }
    return best->x;
}

float CubeColumnPicker::steerFor(std::span<const Cube> cubes, float boatX, float firingZ) {
    for (const Cube& cube : cubes) {
        bool known = false;
        for (float x : columns_) known = known || std::fabs(x - cube.x) < kColumnTolerance;
        if (!known) columns_.push_back(cube.x);
    }
    return pick(cubes, columns_, boatX, firingZ);
}

std::vector<CubeColumnPicker::Cube> CubeColumnPicker::sceneCubes() {
    std::vector<Cube> cubes;
    for (const LevelEndCube* cube : engine::findObjectsOfType<LevelEndCube>()) {
        const auto at = cube->transform().position();
        cubes.push_back({at.x, at.z, cube->health});
    }
    return cubes;
}
