#pragma once
#include "tools/sculpt/Recipe.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sculpt {

// A recipe painted into voxel cells: the primitives in order (later ones paint over earlier ones,
// carving ones empty), cut off below y = 0, then hollowed to a shell with a flesh-coloured inside
// and a speckle on the surface.
class Sculpture {
public:
    struct Voxel {
        glm::ivec3 cell;
        int colour; // palette cell
        int group;  // index into groups()
    };

    explicit Sculpture(const Recipe& recipe);

    const std::vector<Voxel>& voxels() const { return voxels_; }
    const std::vector<std::string>& groups() const { return groups_; }

private:
    struct Cell {
        std::int16_t colour = -1; // -1: empty
        std::uint8_t group = 0;
    };

    void paint(const Primitive& primitive);
    void hollow(int shell, int flesh, float speckle);
    Cell& at(glm::ivec3 cell) { return cells_[index(cell)]; }
    bool filled(glm::ivec3 cell) const;
    std::size_t index(glm::ivec3 cell) const {
        const glm::ivec3 c = cell - low_;
        return static_cast<std::size_t>(c.x + size_.x * (c.y + size_.y * c.z));
    }
    int groupOf(const std::string& name);

    glm::ivec3 low_{0}, size_{0};
    std::vector<Cell> cells_;
    std::vector<std::string> groups_{"body"};
    std::vector<Voxel> voxels_;
};

} // namespace sculpt
