/*
 * Rasterises primitives into a dense grid and extracts the voxels of its outer shell. The
 * constructor drives it all: it sizes the grid from the reach of every primitive, paints them in
 * recipe order, then hollows the result. Painting must be finished first, because depth is
 * measured from the final surface, including the surfaces that carving opens. The grid is only
 * read while hollowing; the outcome goes to voxels_.
 */
#include "tools/sculpt/Sculpture.h"

#include "tools/sculpt/Palette.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <stdexcept>

namespace sculpt {
namespace {

// The cells a primitive can reach, as a box of whole cells.
void reach(const Primitive& p, glm::vec3& low, glm::vec3& high) {
    switch (p.kind) {
    case Primitive::Kind::Ellipsoid:
        low = p.a - p.b;
        high = p.a + p.b;
        return;
    case Primitive::Kind::Box:
        low = glm::min(p.a, p.b);
        high = glm::max(p.a, p.b);
        return;
    case Primitive::Kind::Capsule:
    case Primitive::Kind::Cone: {
        // The wider end of a capsule decides. The default endRadius of -1 loses to any real
        // radius, so it does not shrink the box.
        const float r = std::max(p.radius, p.endRadius);
        low = glm::min(p.a, p.b) - r;
        high = glm::max(p.a, p.b) + r;
        return;
    }
    }
}

bool inside(const Primitive& p, glm::vec3 point) {
    switch (p.kind) {
    case Primitive::Kind::Ellipsoid: {
        // The lower limit on the radii avoids a division by zero for a flat ellipsoid.
        const glm::vec3 q = (point - p.a) / glm::max(p.b, glm::vec3(1e-3f));
        return glm::dot(q, q) <= 1.0f;
    }
    case Primitive::Kind::Box:
        return glm::all(glm::greaterThanEqual(point, glm::min(p.a, p.b))) && glm::all(glm::lessThanEqual(point, glm::max(p.a, p.b)));
    case Primitive::Kind::Capsule: {
        const glm::vec3 along = p.b - p.a;
        // Keeps the division defined when start and end coincide; t is then 0 and the capsule
        // becomes a ball around its start.
        const float length2 = std::max(glm::dot(along, along), 1e-6f);
        const float t = std::clamp(glm::dot(point - p.a, along) / length2, 0.0f, 1.0f);
        // The radius runs linearly along the axis: from 4 to 2, the midpoint t = 0.5 has radius 3.
        const float radius = p.endRadius >= 0 ? p.radius + (p.endRadius - p.radius) * t : p.radius;
        return glm::distance(point, p.a + along * t) <= radius;
    }
    case Primitive::Kind::Cone: {
        const glm::vec3 along = p.b - p.a;
        const float length2 = std::max(glm::dot(along, along), 1e-6f);
        const float t = glm::dot(point - p.a, along) / length2;
        // Unlike the capsule, t is not clamped, so the base is cut flat instead of rounded. The
        // radius shrinks to 0 at the tip.
        if (t < 0 || t > 1) return false;
        return glm::distance(point, p.a + along * t) <= p.radius * (1.0f - t);
    }
    }
    return false;
}

// A fixed scatter in [0, 1) per cell, so a re-bake gives the same speckles.
float scatter(glm::ivec3 c) {
    // Unsigned arithmetic wraps by definition, so negative coordinates and overflowing products
    // give the same hash on each run.
    std::uint32_t h = static_cast<std::uint32_t>(c.x) * 73856093u ^ static_cast<std::uint32_t>(c.y) * 19349663u ^
                      static_cast<std::uint32_t>(c.z) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // Uses 24 bits, which a float holds exactly, so the largest result stays below 1.
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

// Cells are neighbours through their six faces only; touching at an edge or corner neither exposes
// a cell nor passes depth on.
const glm::ivec3 kSteps[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};

} // namespace

Sculpture::Sculpture(const Recipe& recipe) {
    glm::vec3 low(1e9f), high(-1e9f);
    for (const Primitive& p : recipe.primitives) {
        glm::vec3 l, h;
        reach(p, l, h);
        low = glm::min(low, l);
        high = glm::max(high, h);
    }
    // Leaves before the huge starting bounds, which no primitive has narrowed, are converted to
    // integers.
    if (recipe.primitives.empty()) return;
    low_ = glm::ivec3(glm::floor(low)) - 1;
    // Makes y = 0 the lowest layer. What lies under it counts as empty, so the cut underside gets
    // a surface and shell of its own.
    low_.y = std::max(low_.y, 0);
    const glm::ivec3 top = glm::ivec3(glm::ceil(high)) + 1;
    // Both ends are inclusive: a reach of -2.5 to 3.2 gives low -4, top 5 and size 10. The minimum
    // of 1 covers a recipe lying wholly below ground.
    size_ = glm::max(top - low_ + 1, glm::ivec3(1));
    cells_.assign(static_cast<std::size_t>(size_.x) * size_.y * size_.z, Cell{});
    for (const Primitive& p : recipe.primitives) paint(p);
    hollow(recipe.shell, recipe.flesh.empty() ? -1 : Palette::indexOf(recipe.flesh), recipe.speckle);
}

// The list starts with "body", so that is group 0; other names are numbered as they are first
// painted.
int Sculpture::groupOf(const std::string& name) {
    const auto found = std::find(groups_.begin(), groups_.end(), name);
    if (found != groups_.end()) return static_cast<int>(found - groups_.begin());
    groups_.push_back(name);
    return static_cast<int>(groups_.size()) - 1;
}

void Sculpture::paint(const Primitive& p) {
    glm::vec3 l, h;
    reach(p, l, h);
    // Clips the loop to the grid, dropping the part below y = 0. If nothing remains, the loops do
    // not run.
    const glm::ivec3 from = glm::max(glm::ivec3(glm::floor(l)), low_);
    const glm::ivec3 to = glm::min(glm::ivec3(glm::ceil(h)), low_ + size_ - 1);
    const int colour = p.carve ? -1 : Palette::indexOf(p.colour);
    // A carving primitive does not register its limb, so it cannot create a group.
    const int group = p.carve ? 0 : groupOf(p.limb);
    for (int z = from.z; z <= to.z; ++z)
        for (int y = from.y; y <= to.y; ++y)
            for (int x = from.x; x <= to.x; ++x) {
                if (!inside(p, glm::vec3(x, y, z))) continue;
                Cell& cell = at({x, y, z});
                // Colour and group are replaced together: where limbs overlap, the later primitive
                // owns the cell.
                cell.colour = static_cast<std::int16_t>(colour);
                cell.group = static_cast<std::uint8_t>(group);
            }
}

bool Sculpture::filled(glm::ivec3 cell) const {
    const glm::ivec3 c = cell - low_;
    // Neighbour probes may step off the grid, where index would yield a wrong or out-of-range
    // slot, so this check comes first.
    if (c.x < 0 || c.y < 0 || c.z < 0 || c.x >= size_.x || c.y >= size_.y || c.z >= size_.z) return false;
    return cells_[index(cell)].colour >= 0;
}

// Depth under the surface by a walk inwards from the voxels that touch empty space: what lies
// deeper than the shell is dropped, the shell's innermost layer takes the flesh colour.
void Sculpture::hollow(int shell, int flesh, float speckle) {
    // Zero means not reached; the surface starts at 1.
    std::vector<int> depth(cells_.size(), 0);
    std::deque<glm::ivec3> open;
    for (int z = 0; z < size_.z; ++z)
        for (int y = 0; y < size_.y; ++y)
            for (int x = 0; x < size_.x; ++x) {
                const glm::ivec3 cell = low_ + glm::ivec3(x, y, z);
                if (!filled(cell)) continue;
                bool exposed = false;
                for (const glm::ivec3& step : kSteps) exposed = exposed || !filled(cell + step);
                if (!exposed) continue;
                depth[index(cell)] = 1;
                open.push_back(cell);
            }
    while (!open.empty()) {
        const glm::ivec3 cell = open.front();
        open.pop_front();
        const int next = depth[index(cell)] + 1;
        // Cells beyond the shell keep depth 0. In a solid cube 7 cells wide with a shell of 3,
        // only the centre cell, at depth 4, is left out.
        if (next > shell) continue;
        for (const glm::ivec3& step : kSteps) {
            const glm::ivec3 neighbour = cell + step;
            // The queue hands out cells in order of depth, so the first visit already gives the
            // shortest way to the surface and later ones are skipped.
            if (!filled(neighbour) || depth[index(neighbour)] != 0) continue;
            depth[index(neighbour)] = next;
            open.push_back(neighbour);
        }
    }
    for (int z = 0; z < size_.z; ++z)
        for (int y = 0; y < size_.y; ++y)
            for (int x = 0; x < size_.x; ++x) {
                const glm::ivec3 cell = low_ + glm::ivec3(x, y, z);
                if (!filled(cell)) continue;
                const int d = depth[index(cell)];
                if (d == 0) continue; // deeper than the shell
                const Cell& source = cells_[index(cell)];
                int colour = source.colour;
                // A shell of 1 keeps its painted colours, as its innermost layer is also the
                // surface. Parts too thin to reach the shell depth get no flesh: three cells
                // across have depths 1, 2, 1.
                if (d == shell && shell > 1 && flesh >= 0) colour = flesh;
                else if (d == 1 && scatter(cell) < speckle) colour = Palette::speckleOf(colour);
                voxels_.push_back({cell, colour, source.group});
            }
}

} // namespace sculpt
