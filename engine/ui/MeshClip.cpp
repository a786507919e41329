/*
 * Cuts the last part of a mesh to a rectangle given in another space. The triangles are first
 * copied out with their attributes, then the arrays are shortened to where that part began, and
 * each triangle is cut by the four edges in turn and appended again as a fan. Indices before
 * firstIndex must refer only to vertices before firstVertex, because the later vertices are
 * replaced.
 */
#include "engine/ui/MeshClip.h"

#include <array>
#include <vector>

namespace engine {
namespace {

// Carries the point in both spaces: cuts are decided on local, while position goes back into the
// mesh. Both are interpolated by the same fraction, so no inverse matrix is needed.
struct ClipVertex {
    glm::vec3 position;
    glm::vec2 local;
    glm::vec2 uv{0.0f};
    Color color = Color::white();
    glm::vec3 normal{0.0f};
};

ClipVertex mix(const ClipVertex& a, const ClipVertex& b, float t) {
    const auto colour = [&](float x, float y) { return x + (y - x) * t; };
    return {a.position + (b.position - a.position) * t, a.local + (b.local - a.local) * t, a.uv + (b.uv - a.uv) * t,
            Color{colour(a.color.r, b.color.r), colour(a.color.g, b.color.g), colour(a.color.b, b.color.b),
                  colour(a.color.a, b.color.a)},
            a.normal + (b.normal - a.normal) * t};
}

// One edge of the rectangle: points with side(p) >= 0 are kept.
struct Edge {
    int axis;
    float bound;
    float sign; // +1 keeps values above the bound, -1 below
    // A right edge at 100 has sign -1, so x = 80 gives 20 (kept) and x = 130 gives -30 (dropped).
    float side(const ClipVertex& v) const { return sign * (v.local[axis] - bound); }
};

// Sutherland–Hodgman against one edge.
void cutPolygon(const std::vector<ClipVertex>& in, const Edge& edge, std::vector<ClipVertex>& out) {
    // in and out must be different vectors, since out is emptied before in is read.
    out.clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
        const ClipVertex& a = in[i];
        const ClipVertex& b = in[(i + 1) % in.size()];
        const float sa = edge.side(a), sb = edge.side(b);
        if (sa >= 0) out.push_back(a);
        // The sides differ here, so the divisor is never zero. With 20 and -30 the fraction is
        // 0.4, which puts the new point from 80 towards 130 exactly at 100.
        if ((sa >= 0) != (sb >= 0)) out.push_back(mix(a, b, sa / (sa - sb)));
    }
}

bool inside(glm::vec2 p, const RectTransform::Rect& rect) { return rect.contains(p); }

} // namespace

void clipMeshTail(Mesh& mesh, std::size_t firstVertex, std::size_t firstIndex, const glm::mat4& worldToMask,
                  const RectTransform::Rect& rect) {
    const std::size_t vertexCount = mesh.vertices.size();
    if (firstIndex >= mesh.indices.size()) return;
    const auto toLocal = [&](const glm::vec3& p) { return glm::vec2(worldToMask * glm::vec4(p, 1.0f)); };
    // A rectangle is convex, so a triangle whose corners are all inside lies wholly inside.
    // Leaving early also keeps vertices shared between triangles.
    bool allInside = true;
    for (std::size_t i = firstIndex; i < mesh.indices.size() && allInside; ++i)
        allInside = inside(toLocal(mesh.vertices[mesh.indices[i]]), rect);
    if (allInside) return;

    // An attribute array takes part only if it has one entry per vertex; otherwise it is left as
    // it is.
    const bool hasUv = mesh.uv.size() == vertexCount;
    const bool hasColors = mesh.colors.size() == vertexCount;
    const bool hasNormals = mesh.normals.size() == vertexCount;
    const auto read = [&](std::uint32_t index) {
        ClipVertex v{mesh.vertices[index], toLocal(mesh.vertices[index])};
        if (hasUv) v.uv = mesh.uv[index];
        if (hasColors) v.color = mesh.colors[index];
        if (hasNormals) v.normal = mesh.normals[index];
        return v;
    };
    std::vector<std::array<ClipVertex, 3>> triangles;
    for (std::size_t i = firstIndex; i + 2 < mesh.indices.size(); i += 3)
        triangles.push_back({read(mesh.indices[i]), read(mesh.indices[i + 1]), read(mesh.indices[i + 2])});

    mesh.indices.resize(firstIndex);
    mesh.vertices.resize(firstVertex);
    if (hasUv) mesh.uv.resize(firstVertex);
    if (hasColors) mesh.colors.resize(firstVertex);
    if (hasNormals) mesh.normals.resize(firstVertex);
    const auto emit = [&](const ClipVertex& v) {
        mesh.vertices.push_back(v.position);
        if (hasUv) mesh.uv.push_back(v.uv);
        if (hasColors) mesh.colors.push_back(v.color);
        if (hasNormals) mesh.normals.push_back(v.normal);
        return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
    };

    const Edge edges[4] = {{0, rect.min.x, 1.0f}, {0, rect.max().x, -1.0f}, {1, rect.min.y, 1.0f}, {1, rect.max().y, -1.0f}};
    std::vector<ClipVertex> polygon, cut;
    for (const auto& triangle : triangles) {
        polygon.assign(triangle.begin(), triangle.end());
        for (const Edge& edge : edges) {
            cutPolygon(polygon, edge, cut);
            polygon.swap(cut);
            // Fewer than three corners enclose no area, so the remaining edges can be skipped.
            if (polygon.size() < 3) break;
        }
        if (polygon.size() < 3) continue;
        // A fan keeps the triangle's winding.
        const std::uint32_t first = emit(polygon[0]);
        std::uint32_t previous = emit(polygon[1]);
        // A polygon of n corners gives n - 2 triangles. Four cuts can each add one corner, so a
        // triangle ends with at most 7 corners and 5 triangles.
        for (std::size_t k = 2; k < polygon.size(); ++k) {
            const std::uint32_t next = emit(polygon[k]);
            mesh.indices.insert(mesh.indices.end(), {first, previous, next});
            previous = next;
        }
    }
}

} // namespace engine
