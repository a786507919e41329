/*
 * Turns a voxel grid into a triangle mesh by greedy meshing, one face direction at a time. For
 * each of the six directions the grid is cut into slices, a mask records the palette index of
 * every exposed face, and the mask is then covered with single-colour rectangles. Each rectangle
 * becomes a quad appended to the one mesh, converted to local units and shaded by its direction.
 * Covering a slice erases its mask, so the mask is filled anew for the next.
 */
#include "engine/voxel/VoxelMeshBuilder.h"

#include <vector>

namespace engine {
namespace {

class SurfaceBuilder {
public:
    SurfaceBuilder(const VoxelModelData& model, const VoxelShading& shading, Mesh& mesh)
        : model_(model), shading_(shading), mesh_(mesh) {}

    void buildAll() {
        for (int axis = 0; axis < 3; ++axis)
            for (int sign : {-1, 1}) buildDirection(axis, sign);
    }

private:
    // One slice at a time: mark the faces that look into empty space, then cover them with rectangles.
    void buildDirection(int axis, int sign) {
        const glm::ivec3 size = model_.grid.size();
        // Taking u and v cyclically keeps u × v pointing along +axis: axis 1 gives u = 2 and v =
        // 0, and z × x = y.
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        std::vector<std::uint8_t> mask(static_cast<std::size_t>(size[u]) * size[v]);
        for (int slice = 0; slice < size[axis]; ++slice) {
            for (int j = 0; j < size[v]; ++j)
                for (int i = 0; i < size[u]; ++i) {
                    glm::ivec3 cell{0};
                    cell[axis] = slice;
                    cell[u] = i;
                    cell[v] = j;
                    glm::ivec3 neighbour = cell;
                    neighbour[axis] += sign;
                    const std::uint8_t index = model_.grid.at(cell);
                    // A neighbour outside the box reads as empty, so faces on the border are kept;
                    // an empty cell puts its own 0 in the mask.
                    mask[static_cast<std::size_t>(j) * size[u] + i] = model_.grid.filled(neighbour) ? 0 : index;
                }
            coverMask(mask, axis, sign, slice);
        }
    }

    void coverMask(std::vector<std::uint8_t>& mask, int axis, int sign, int slice) {
        const glm::ivec3 size = model_.grid.size();
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        const int width = size[u], height = size[v];
        const auto at = [&](int i, int j) -> std::uint8_t& { return mask[static_cast<std::size_t>(j) * width + i]; };
        for (int j = 0; j < height; ++j) {
            for (int i = 0; i < width;) {
                const std::uint8_t index = at(i, j);
                if (index == 0) {
                    ++i;
                    continue;
                }
                int w = 1;
                while (i + w < width && at(i + w, j) == index) ++w;
                // The width is fixed first, so a row joins only if it matches across all of it: a
                // row of 3 above a row of 2 gives two quads, not an L.
                int h = 1;
                while (j + h < height && rowMatches(at, i, w, j + h, index)) ++h;
                // Clearing the covered faces stops the scan of later rows from emitting them
                // again.
                for (int dj = 0; dj < h; ++dj)
                    for (int di = 0; di < w; ++di) at(i + di, j + dj) = 0;
                addQuad(axis, sign, slice, i, j, w, h, index);
                i += w;
            }
        }
    }

    template <class At> static bool rowMatches(const At& at, int i, int w, int j, std::uint8_t index) {
        for (int di = 0; di < w; ++di)
            if (at(i + di, j) != index) return false;
        return true;
    }

    void addQuad(int axis, int sign, int slice, int i, int j, int w, int h, std::uint8_t index) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        // Cell n spans n to n + 1 along the axis, so slice 4 has its positive face at 5 and its
        // negative face at 4.
        const float plane = static_cast<float>(slice + (sign > 0 ? 1 : 0));
        const auto corner = [&](int du, int dv) {
            glm::vec3 p{0.0f};
            p[axis] = plane;
            p[u] = static_cast<float>(i + du);
            p[v] = static_cast<float>(j + dv);
            return model_.toLocal(p);
        };
        glm::vec3 normal{0.0f};
        normal[axis] = static_cast<float>(sign);
        // With a positive voxel size this order already faces +axis, so just the negative
        // directions need the swap below.
        glm::vec3 quad[4] = {corner(0, 0), corner(w, 0), corner(w, h), corner(0, h)};
        // Front faces wind clockwise: (b − a) × (c − a) points out of the face.
        if (glm::dot(glm::cross(quad[1] - quad[0], quad[2] - quad[0]), normal) < 0.0f) std::swap(quad[1], quad[3]);

        const Color base = model_.colorOf(index);
        const float shade = shadeFor(axis, sign);
        const Color shaded{base.r * shade, base.g * shade, base.b * shade, base.a};
        // Taken before the pushes, because the indices count from the quad's first vertex: 8 gives
        // 8, 9, 10 and 8, 10, 11. Quads share no vertices, which keeps normals and colours flat.
        const auto first = static_cast<std::uint32_t>(mesh_.vertices.size());
        for (const glm::vec3& p : quad) {
            mesh_.vertices.push_back(p);
            mesh_.normals.push_back(normal);
            mesh_.colors.push_back(shaded);
        }
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) mesh_.indices.push_back(first + k);
    }

    float shadeFor(int axis, int sign) const {
        if (axis == 1) return sign > 0 ? shading_.top : shading_.bottom;
        return axis == 0 ? shading_.sideX : shading_.sideZ;
    }

    const VoxelModelData& model_;
    const VoxelShading& shading_;
    Mesh& mesh_;
};

} // namespace

std::shared_ptr<Mesh> VoxelMeshBuilder::build(const VoxelModelData& model, const VoxelShading& shading) {
    auto mesh = std::make_shared<Mesh>(model.name.empty() ? "Voxels" : model.name);
    SurfaceBuilder(model, shading, *mesh).buildAll();
    mesh->markChanged();
    return mesh;
}

} // namespace engine
