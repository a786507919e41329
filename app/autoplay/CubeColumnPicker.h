#pragma once
#include <span>
#include <vector>

// Where the bot steers on the finish strip: the column of cubes whose numbers ahead of the firing
// point add up to the least, since every shot of that column goes into the cube in front. Ties go to
// the column nearest the boat, so the bot does not swerve for nothing. A burst cube leaves the scene,
// so the picker remembers every column it has seen: a column shot clear is the best of all.
class CubeColumnPicker {
public:
    struct Cube {
        float x = 0;
        float z = 0;
        int health = 0;
    };

    // Cubes closer than this across the water stand in one column.
    static constexpr float kColumnTolerance = 0.5f;

    // The lateral x to steer for, among `columns` and the columns of `cubes`; `boatX` when no cube
    // stands ahead of `firingZ`.
    static float pick(std::span<const Cube> cubes, std::span<const float> columns, float boatX, float firingZ);
    // The same, remembering the columns of every call since the last reset.
    float steerFor(std::span<const Cube> cubes, float boatX, float firingZ);
    void reset() { columns_.clear(); }

    // The live cubes of the scene's finish strip.
    static std::vector<Cube> sceneCubes();

private:
    std::vector<float> columns_;
};
