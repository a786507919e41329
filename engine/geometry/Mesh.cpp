/*
 * Keeps a triangle mesh's derived data in step with its arrays. Edits that can change everything
 * end in markChanged, which rescans the vertices for bounds and then bumps the version. The append
 * path instead grows the bounds it already has while copying, so those must be right before the
 * call.
 */
#include "engine/geometry/Mesh.h"

#include <glm/gtc/matrix_inverse.hpp>

namespace engine {

Mesh::SubMesh Mesh::subMesh(int index) const {
    // With no sub-meshes the index is ignored and the whole index list is returned; otherwise at()
    // throws for a bad index, negative ones included, since they wrap to huge values.
    if (subMeshes.empty()) return {0, static_cast<std::uint32_t>(indices.size())};
    return subMeshes.at(static_cast<std::size_t>(index));
}

void Mesh::recalculateNormals() {
    normals.assign(vertices.size(), glm::vec3(0.0f));
    // Stopping at i + 2 drops an incomplete last triple: 7 indices give two triangles.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Front faces wind clockwise in left-handed space; (b−a)×(c−a) then points out of the front.
        const glm::vec3 weighted = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += weighted;
        normals[b] += weighted;
        normals[c] += weighted;
    }
    for (glm::vec3& n : normals) n = math::normalizeSafe(n);
    bumpVersion();
}

void Mesh::recalculateBounds() {
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from a real vertex keeps the origin out of the box unless the mesh reaches it.
    glm::vec3 lo = vertices.front(), hi = vertices.front();
    for (const glm::vec3& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_ = Bounds::fromMinMax(lo, hi);
}

void Mesh::clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    indices.clear();
    subMeshes.clear();
    markChanged();
}

namespace {

// Keeps an optional array empty or exactly as long as the vertices. Appending 3 vertices with uv
// to 4 without first pads 4 fills, then inserts 3, giving 7.
template <class T> void appendOptional(std::vector<T>& into, std::size_t intoCount, const std::vector<T>& from,
                                       std::size_t fromCount, const T& fill) {
    if (into.empty() && from.empty()) return;
    into.resize(intoCount, fill);
    if (from.empty()) into.resize(intoCount + fromCount, fill);
    else into.insert(into.end(), from.begin(), from.end());
}

} // namespace

void Mesh::append(const Mesh& other, const glm::mat4& transform) {
    const std::size_t base = vertices.size();
    // The inverse transpose keeps normals perpendicular to their surfaces under uneven scaling.
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(transform));

    std::vector<glm::vec3> movedNormals;
    movedNormals.reserve(other.normals.size());
    for (const glm::vec3& n : other.normals) movedNormals.push_back(math::normalizeSafe(normalMatrix * n));
    appendOptional(normals, base, movedNormals, other.vertices.size(), glm::vec3(0, 1, 0));
    appendOptional(uv, base, other.uv, other.vertices.size(), glm::vec2(0.0f));
    appendOptional(colors, base, other.colors, other.vertices.size(), Color::white());

    const bool wasEmpty = vertices.empty();
    vertices.reserve(base + other.vertices.size());
    for (const glm::vec3& v : other.vertices) {
        vertices.push_back(math::transformPoint(transform, v));
        if (wasEmpty && vertices.size() == 1) bounds_ = {vertices.back(), glm::vec3(0.0f)};
        else bounds_.encapsulate(vertices.back());
    }
    indices.reserve(indices.size() + other.indices.size());
    for (std::uint32_t index : other.indices) indices.push_back(index + static_cast<std::uint32_t>(base));
    // The new indices sit at the end of the list, so widening the last range covers them; the
    // other mesh's own ranges are not carried over.
    if (!subMeshes.empty()) subMeshes.back().indexCount += static_cast<std::uint32_t>(other.indices.size());
    bumpVersion();
}

void Mesh::markChanged() {
    recalculateBounds();
    bumpVersion();
}

} // namespace engine
