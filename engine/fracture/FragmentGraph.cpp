#include "engine/fracture/FragmentGraph.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Normals are grouped after rounding to this many steps per unit, so faces of one plane meet.
constexpr float kNormalSteps = 4096.0f;

// A triangle in its plane: the plane's rounded normal (signed so that n and -n meet), its distance
// along the triangle's own normal, and its corners in a basis of that plane.
struct PlaneFace {
    std::int32_t nx, ny, nz;
    float offset;
    std::uint32_t fragment;
    glm::vec2 corner[3];
    glm::vec2 low, high;
};

bool samePlaneGroup(const PlaneFace& a, const PlaneFace& b) { return a.nx == b.nx && a.ny == b.ny && a.nz == b.nz; }

bool planeOrder(const PlaneFace& a, const PlaneFace& b) {
    if (a.nx != b.nx) return a.nx < b.nx;
    if (a.ny != b.ny) return a.ny < b.ny;
    if (a.nz != b.nz) return a.nz < b.nz;
    return a.offset < b.offset;
}

// Rounds the normal, flipping it so its first clear component is positive: faces looking at each
// other end up in one group.
bool placeInPlane(const FragmentGraph::Triangle& triangle, PlaneFace& face) {
    glm::vec3 normal = glm::cross(triangle.b - triangle.a, triangle.c - triangle.a);
    const float length = glm::length(normal);
    if (!(length > 1e-12f)) return false; // degenerate (or NaN)
    normal /= length;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(normal[axis]) < 1.0f / kNormalSteps) continue;
        if (normal[axis] < 0) normal = -normal;
        break;
    }
    face.nx = static_cast<std::int32_t>(std::lround(normal.x * kNormalSteps));
    face.ny = static_cast<std::int32_t>(std::lround(normal.y * kNormalSteps));
    face.nz = static_cast<std::int32_t>(std::lround(normal.z * kNormalSteps));
    face.offset = glm::dot(normal, triangle.a);
    face.fragment = triangle.fragment;
    // One basis per group (from the rounded normal), so every face of a plane shares it.
    const glm::vec3 rounded = glm::normalize(glm::vec3(face.nx, face.ny, face.nz));
    const glm::vec3 helper = std::fabs(rounded.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::vec3 u = glm::normalize(glm::cross(rounded, helper));
    const glm::vec3 v = glm::cross(rounded, u);
    const glm::vec3* points[3] = {&triangle.a, &triangle.b, &triangle.c};
    face.low = glm::vec2(std::numeric_limits<float>::max());
    face.high = glm::vec2(std::numeric_limits<float>::lowest());
    for (int k = 0; k < 3; ++k) {
        face.corner[k] = {glm::dot(*points[k], u), glm::dot(*points[k], v)};
        face.low = glm::min(face.low, face.corner[k]);
        face.high = glm::max(face.high, face.corner[k]);
    }
    return true;
}

// Whether two triangles of one plane overlap by more than `tolerance` across: no edge direction of
// either separates them (touching along an edge or at a corner counts as separated).
bool overlapAcross(const PlaneFace& a, const PlaneFace& b, float tolerance) {
    const PlaneFace* both[2] = {&a, &b};
    for (const PlaneFace* owner : both)
        for (int edge = 0; edge < 3; ++edge) {
            const glm::vec2 along = owner->corner[(edge + 1) % 3] - owner->corner[edge];
            const float length = glm::length(along);
            if (length < 1e-9f) continue;
            const glm::vec2 axis(-along.y / length, along.x / length);
            float lowA = std::numeric_limits<float>::max(), highA = std::numeric_limits<float>::lowest();
            float lowB = lowA, highB = highA;
            for (int k = 0; k < 3; ++k) {
                const float pa = glm::dot(a.corner[k], axis), pb = glm::dot(b.corner[k], axis);
                lowA = std::min(lowA, pa);
                highA = std::max(highA, pa);
                lowB = std::min(lowB, pb);
                highB = std::max(highB, pb);
            }
            if (std::min(highA, highB) - std::max(lowA, lowB) <= tolerance) return false;
        }
    return true;
}

// Finds the touching pairs among the faces of one plane: in order along the plane's first axis, each
// face is compared with those that start before it ends.
void touchingInPlane(std::span<PlaneFace> faces, float tolerance, std::vector<std::pair<std::uint32_t, std::uint32_t>>& edges) {
    std::sort(faces.begin(), faces.end(), [](const PlaneFace& a, const PlaneFace& b) { return a.low.x < b.low.x; });
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const PlaneFace& a = faces[i];
        for (std::size_t j = i + 1; j < faces.size() && faces[j].low.x < a.high.x - tolerance; ++j) {
            const PlaneFace& b = faces[j];
            if (a.fragment == b.fragment) continue;
            if (std::min(a.high.y, b.high.y) - std::max(a.low.y, b.low.y) <= tolerance) continue;
            if (std::min(a.high.x, b.high.x) - b.low.x <= tolerance) continue;
            if (std::fabs(a.offset - b.offset) > tolerance || !overlapAcross(a, b, tolerance)) continue;
            edges.emplace_back(std::min(a.fragment, b.fragment), std::max(a.fragment, b.fragment));
        }
    }
}

} // namespace

FragmentGraph FragmentGraph::fromTriangles(std::span<const Triangle> triangles, std::size_t fragmentCount,
                                           float tolerance) {
    std::vector<PlaneFace> faces;
    faces.reserve(triangles.size());
    for (const Triangle& triangle : triangles) {
        if (triangle.fragment >= fragmentCount) continue;
        PlaneFace face;
        if (placeInPlane(triangle, face)) faces.push_back(face);
    }
    std::sort(faces.begin(), faces.end(), planeOrder);

    std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
    for (std::size_t begin = 0; begin < faces.size();) {
        // One plane: a run of one normal group whose offsets step by no more than the tolerance.
        std::size_t end = begin + 1;
        bool several = false;
        while (end < faces.size() && samePlaneGroup(faces[begin], faces[end]) &&
               faces[end].offset - faces[end - 1].offset <= tolerance) {
            several = several || faces[end].fragment != faces[begin].fragment;
            ++end;
        }
        if (several) touchingInPlane(std::span(faces).subspan(begin, end - begin), tolerance, edges);
        begin = end;
    }
    FragmentGraph graph;
    graph.setEdges(edges, fragmentCount);
    return graph;
}

void FragmentGraph::setEdges(std::vector<std::pair<std::uint32_t, std::uint32_t>>& edges, std::size_t nodes) {
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    offsets_.assign(nodes + 1, 0);
    for (const auto& [a, b] : edges) {
        ++offsets_[a + 1];
        ++offsets_[b + 1];
    }
    for (std::size_t i = 1; i < offsets_.size(); ++i) offsets_[i] += offsets_[i - 1];
    neighbours_.resize(edges.size() * 2);
    std::vector<std::uint32_t> fill(offsets_.begin(), offsets_.end() - 1);
    for (const auto& [a, b] : edges) {
        neighbours_[fill[a]++] = b;
        neighbours_[fill[b]++] = a;
    }
}

std::vector<std::uint32_t> FragmentGraph::disconnected(std::span<const std::uint8_t> flags) const {
    const std::size_t count = nodeCount();
    if (seen_.size() != count) {
        seen_.assign(count, 0);
        stamp_ = 0;
    }
    if (++stamp_ == 0) { // wrapped: start the stamps afresh
        std::fill(seen_.begin(), seen_.end(), 0);
        stamp_ = 1;
    }
    queue_.clear();
    for (std::uint32_t node = 0; node < count; ++node) {
        if ((flags[node] & (Live | Anchored)) != (Live | Anchored)) continue;
        seen_[node] = stamp_;
        queue_.push_back(node);
    }
    for (std::size_t head = 0; head < queue_.size(); ++head) {
        const std::uint32_t node = queue_[head];
        for (std::uint32_t next = offsets_[node]; next < offsets_[node + 1]; ++next) {
            const std::uint32_t neighbour = neighbours_[next];
            if (seen_[neighbour] == stamp_ || !(flags[neighbour] & Live)) continue;
            seen_[neighbour] = stamp_;
            queue_.push_back(neighbour);
        }
    }
    std::vector<std::uint32_t> cut;
    for (std::uint32_t node = 0; node < count; ++node)
        if ((flags[node] & Live) && seen_[node] != stamp_) cut.push_back(node);
    return cut;
}

} // namespace engine
