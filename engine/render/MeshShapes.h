#pragma once
#include "engine/geometry/Mesh.h"

#include <cstdint>
#include <memory>

namespace engine {

// Faces of a box, for skipping the ones a neighbour hides.
enum BoxFace : std::uint8_t {
    FaceRight = 1, FaceLeft = 2, FaceTop = 4, FaceBottom = 8, FaceFront = 16, FaceBack = 32, AllFaces = 63,
};

// Appends an axis-aligned box (4 vertices and 2 clockwise triangles per face, flat normals, one colour,
// every uv at `uv`).
void appendBox(Mesh& mesh, const glm::vec3& center, const glm::vec3& halfSize, const Color& color,
               std::uint8_t faces = AllFaces, glm::vec2 uv = glm::vec2(0.5f));

std::shared_ptr<Mesh> makeBox(const glm::vec3& halfSize = glm::vec3(0.5f), const Color& color = Color::white());
// A flat rectangle in the xz plane facing +y.
std::shared_ptr<Mesh> makePlane(glm::vec2 size, const Color& color = Color::white());
// A rectangle in the xy plane facing −z with uvs from 0 to 1.
std::shared_ptr<Mesh> makeQuad(glm::vec2 size, const Color& color = Color::white());

} // namespace engine
