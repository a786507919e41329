#include "engine/fracture/FragmentGraphBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace engine {
namespace {

// Normals are grouped after rounding to this many steps per unit, so faces of one plane meet.
constexpr float kNormalSteps = 4096.0f;

glm::ivec3 unpackNormal(std::uint64_t key) {
    const auto field = [&](int shift) { return static_cast<int>((key >> shift) & 0xFFFF) - 0x8000; };
    return {field(32), field(16), field(0)};
}

// Where a triangle's plane is: its rounded normal, flipped so its first clear component is positive
// (faces looking at each other end up in one group) and packed in one key, and its distance along its
// own normal.
bool planeOf(const FragmentGraph::Triangle& triangle, std::uint64_t& packedNormal, float& offset) {
    glm::vec3 normal = glm::cross(triangle.b - triangle.a, triangle.c - triangle.a);
    const float length = glm::length(normal);
    if (!(length > 1e-12f)) return false; // degenerate (or NaN)
    normal /= length;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(normal[axis]) < 1.0f / kNormalSteps) continue;
        if (normal[axis] < 0) normal = -normal;
        break;
    }
    const auto field = [](float component) {
        return static_cast<std::uint64_t>(std::lround(component * kNormalSteps) + 0x8000) & 0xFFFF;
    };
    packedNormal = field(normal.x) << 32 | field(normal.y) << 16 | field(normal.z);
    offset = glm::dot(normal, triangle.a);
    return true;
}

// A triangle laid into its plane's basis (one basis per group, from the rounded normal).
struct PlaneFace {
    float offset;
    std::uint32_t fragment;
    glm::vec2 corner[3];
    glm::vec2 low, high;
};

// The plane's two in-plane axes; faces along a world axis use the other two directly.
struct PlaneBasis {
    glm::vec3 u{0.0f}, v{0.0f};
    int axisU = -1, axisV = -1;

    explicit PlaneBasis(std::uint64_t key) {
        const glm::ivec3 rounded = unpackNormal(key);
        const int steps = static_cast<int>(kNormalSteps);
        for (int axis = 0; axis < 3; ++axis)
            if (std::abs(rounded[axis]) == steps) {
                axisU = (axis + 1) % 3;
                axisV = (axis + 2) % 3;
                return;
            }
        const glm::vec3 n = glm::normalize(glm::vec3(rounded));
        const glm::vec3 helper = std::fabs(n.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        u = glm::normalize(glm::cross(n, helper));
        v = glm::cross(n, u);
    }
    glm::vec2 operator()(const glm::vec3& p) const {
        if (axisU >= 0) return {p[axisU], p[axisV]};
        return {glm::dot(p, u), glm::dot(p, v)};
    }
};

PlaneFace lay(const FragmentGraph::Triangle& triangle, float offset, const PlaneBasis& basis) {
    PlaneFace face;
    face.offset = offset;
    face.fragment = triangle.fragment;
    face.corner[0] = basis(triangle.a);
    face.corner[1] = basis(triangle.b);
    face.corner[2] = basis(triangle.c);
    face.low = glm::min(face.corner[0], glm::min(face.corner[1], face.corner[2]));
    face.high = glm::max(face.corner[0], glm::max(face.corner[1], face.corner[2]));
    return face;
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

void FragmentGraphBuilder::add(const FragmentGraph::Triangle& triangle) {
    PlaneKey key;
    key.triangle = static_cast<std::uint32_t>(triangles_.size());
    triangles_.push_back(triangle);
    if (planeOf(triangle, key.normal, key.offset)) keys_.push_back(key);
    grouped_ = false;
    nextKey_ = 0;
    edges_.clear();
}

bool FragmentGraphBuilder::search(std::size_t budget) {
    if (!grouped_) {
        // Sorting the small keys groups the triangles by plane.
        std::sort(keys_.begin(), keys_.end(), [](const PlaneKey& a, const PlaneKey& b) {
            return a.normal != b.normal ? a.normal < b.normal : a.offset < b.offset;
        });
        grouped_ = true;
        nextKey_ = 0;
        edges_.clear();
        return keys_.empty();
    }
    std::vector<PlaneFace> faces;
    std::size_t done = 0;
    while (nextKey_ < keys_.size() && done < budget) {
        // One plane: a run of one normal group whose offsets step by no more than the tolerance.
        const std::size_t begin = nextKey_;
        std::size_t end = begin + 1;
        bool several = false;
        const std::uint32_t firstFragment = triangles_[keys_[begin].triangle].fragment;
        while (end < keys_.size() && keys_[end].normal == keys_[begin].normal &&
               keys_[end].offset - keys_[end - 1].offset <= tolerance_) {
            several = several || triangles_[keys_[end].triangle].fragment != firstFragment;
            ++end;
        }
        if (several) {
            const PlaneBasis basis(keys_[begin].normal);
            faces.clear();
            for (std::size_t i = begin; i < end; ++i) faces.push_back(lay(triangles_[keys_[i].triangle], keys_[i].offset, basis));
            touchingInPlane(faces, tolerance_, edges_);
        }
        done += end - begin;
        nextKey_ = end;
    }
    return nextKey_ >= keys_.size();
}

FragmentGraph FragmentGraphBuilder::finish(std::size_t fragmentCount) {
    while (!search(std::numeric_limits<std::size_t>::max())) {
    }
    // Triangles of fragments beyond the count take no part.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
    edges.reserve(edges_.size());
    for (const auto& edge : edges_)
        if (edge.second < fragmentCount) edges.push_back(edge);
    FragmentGraph graph;
    graph.setEdges(edges, fragmentCount);
    return graph;
}

} // namespace engine
