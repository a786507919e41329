/*
 * Keeps an axis-aligned box as centre and half size, and converts to corners whenever a corner
 * form is easier to work with. Growing a box goes through its corners and back, so both fields are
 * replaced together.
 */
#pragma once
#include <glm/glm.hpp>

#include <algorithm>

namespace engine {

// Axis-aligned box given by centre and half size.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    static Bounds fromMinMax(const glm::vec3& min, const glm::vec3& max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }

    bool contains(const glm::vec3& p) const {
        const glm::vec3 lo = min(), hi = max();
        return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
    }
    // Boxes overlap when their centres are no further apart on each axis than the summed half
    // sizes; touching faces count.
    bool intersects(const Bounds& other) const {
        const glm::vec3 d = glm::abs(center - other.center), reach = extents + other.extents;
        return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
    }
    // A default box is a point at the origin and stays included: adding (2,0,0) gives centre
    // (1,0,0), extents (1,0,0). Start from the first point instead, as Mesh::append does.
    void encapsulate(const glm::vec3& p) { *this = fromMinMax(glm::min(min(), p), glm::max(max(), p)); }
    void encapsulate(const Bounds& other) {
        *this = fromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
    }
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

} // namespace engine
