/*
 * Builds simple meshes by writing vertices, normals, uvs, colours and indices directly. Boxes and
 * planes both go through appendBox, which can also grow a mesh that already holds geometry. It
 * does not call markChanged itself, so a caller does that once after its last append, as makeBox
 * and makePlane do.
 */
#include "engine/render/MeshShapes.h"

namespace engine {

namespace {

struct FaceFrame {
    BoxFace face;
    glm::vec3 normal, right, up; // right × up runs against the normal: clockwise from outside
};

// Each face seen from outside: corners centre ± right ± up, wound bottom-left, top-left, top-right, bottom-right.
constexpr FaceFrame kFaces[6] = {
    {FaceRight, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {FaceLeft, {-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {FaceTop, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}},     {FaceBottom, {0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    {FaceFront, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},  {FaceBack, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
};

} // namespace

void appendBox(Mesh& mesh, const glm::vec3& center, const glm::vec3& halfSize, const Color& color, std::uint8_t faces,
               glm::vec2 uv) {
    // Colours, and likewise uvs, are added only if the mesh is empty or already has them. A mesh
    // without colours would otherwise end up with fewer colours than vertices.
    const bool withColors = !mesh.colors.empty() || mesh.vertices.empty();
    const bool withUv = !mesh.uv.empty() || mesh.vertices.empty();
    for (const FaceFrame& frame : kFaces) {
        if (!(faces & frame.face)) continue;
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        // The normal has one non-zero component, so it picks one half size: the top face with half
        // size (1, 2, 3) has its centre 2 above the box centre.
        const glm::vec3 c = center + frame.normal * halfSize;
        const glm::vec3 r = frame.right * halfSize, u = frame.up * halfSize;
        for (const glm::vec3& corner : {c - r - u, c - r + u, c + r + u, c + r - u}) {
            mesh.vertices.push_back(corner);
            mesh.normals.push_back(frame.normal);
            if (withColors) mesh.colors.push_back(color);
            if (withUv) mesh.uv.push_back(uv);
        }
        // Indices count from this face's first vertex: with base 4 they are 4, 5, 6, 4, 6, 7.
        for (std::uint32_t index : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(base + index);
    }
}

std::shared_ptr<Mesh> makeBox(const glm::vec3& halfSize, const Color& color) {
    auto mesh = std::make_shared<Mesh>("Box");
    appendBox(*mesh, glm::vec3(0.0f), halfSize, color);
    mesh->markChanged();
    return mesh;
}

std::shared_ptr<Mesh> makePlane(glm::vec2 size, const Color& color) {
    auto mesh = std::make_shared<Mesh>("Plane");
    // With zero half height the top face lies exactly at y = 0.
    appendBox(*mesh, glm::vec3(0.0f), {size.x * 0.5f, 0.0f, size.y * 0.5f}, color, FaceTop);
    mesh->markChanged();
    return mesh;
}

std::shared_ptr<Mesh> makeQuad(glm::vec2 size, const Color& color) {
    auto mesh = std::make_shared<Mesh>("Quad");
    const glm::vec2 h = size * 0.5f;
    mesh->vertices = {{-h.x, -h.y, 0}, {-h.x, h.y, 0}, {h.x, h.y, 0}, {h.x, -h.y, 0}};
    mesh->normals.assign(4, {0, 0, -1});
    mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh->colors.assign(4, color);
    mesh->indices = {0, 1, 2, 0, 2, 3};
    mesh->markChanged();
    return mesh;
}

} // namespace engine
