#pragma once
#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sculpt {

// The one colour table every monster samples: a 16×16 texture, one cell per named colour. Cell 0
// is the neutral grey a voxel without a colour gets.
class Palette {
public:
    static constexpr int kSide = 16;

    // The cell of a named colour; throws std::runtime_error for an unknown name.
    static int indexOf(std::string_view name);
    // The colour a surface voxel of this one is speckled with, or the same cell.
    static int speckleOf(int index);
    // The texture coordinate at the cell's centre.
    static glm::vec2 uvOf(int index);
    // The texture as PNG bytes.
    static std::vector<unsigned char> png();
};

} // namespace sculpt
