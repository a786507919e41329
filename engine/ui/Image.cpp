/*
 * Turns an image's rectangle into world-space triangles appended to a mesh that may already hold
 * others. populateMesh settles the drawn rectangle and colour, then hands over to one shape: a
 * ring around a hole, a whole or shortened quad, or a fan around the centre. Shapes are worked out
 * in the rectangle's local space, where uv and edges are simple, and points go through the matrix
 * only when stored. The ring and fan push position, uv, colour and normal together, so the arrays
 * stay in step, and offset their indices by the vertices already there.
 */
#include "engine/ui/Image.h"

#include "engine/render/TextLayout.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

glm::vec3 toWorldPoint(const glm::mat4& m, glm::vec2 p) { return glm::vec3(m * glm::vec4(p, 0.0f, 1.0f)); }

// Maps a point between lo and hi linearly onto uv, which holds the low corner in x, y and the high
// corner in z, w. A quarter of the way across a uv range of 0.5 to 1 gives 0.625. The tiny minimum
// size keeps an empty rectangle from dividing by zero.
glm::vec2 uvAt(glm::vec2 lo, glm::vec2 hi, glm::vec4 uv, glm::vec2 p) {
    const glm::vec2 t = (p - lo) / glm::max(hi - lo, glm::vec2(1e-6f));
    return {uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y};
}

void addRect(Mesh& mesh, const glm::mat4& m, glm::vec2 lo, glm::vec2 hi, glm::vec4 uv, Color c) {
    const glm::vec3 corners[4] = {toWorldPoint(m, lo), toWorldPoint(m, {lo.x, hi.y}), toWorldPoint(m, hi),
                                  toWorldPoint(m, {hi.x, lo.y})};
    appendQuad(mesh, corners, uv, c);
}

// Where a ray from the centre at `angle` (radians, 0 = right, counter-clockwise) leaves the rectangle.
glm::vec2 boundaryPoint(glm::vec2 lo, glm::vec2 hi, float angle) {
    const glm::vec2 center = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
    const glm::vec2 d(std::cos(angle), std::sin(angle));
    // Distances along the ray to the vertical and horizontal sides; the nearer one is where it
    // leaves. For a 200 by 100 rectangle at 45 degrees they are about 141 and 71, so the point
    // lies 50 right of and 50 above the centre. A ray parallel to a side gets a huge distance, so
    // the other side wins.
    const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
    const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
    return center + d * std::min(tx, ty);
}

} // namespace

const std::shared_ptr<Texture>& Image::mainTexture() const {
    // The iris gives all its vertices one uv, so a sprite would add just a single sampled colour.
    if (type == ImageType::Iris) return Texture::white();
    return sprite && sprite->texture() ? sprite->texture() : Texture::white();
}

void Image::addIris(Mesh& mesh, const glm::mat4& m, glm::vec2 lo, glm::vec2 hi, Color c) const {
    constexpr float kPi = 3.14159265f;
    constexpr int kSegments = 128; // the hole's outline; the screen never shows its straight edges
    const glm::vec2 center = (lo + hi) * 0.5f;
    // Only the width counts: a fraction of 0.03 across 1000 units gives a radius of 15.
    const float radius = std::max(0.0f, irisHole) * (hi.x - lo.x) * 0.5f;
    // Angles around the hole, with the rectangle's corners among them so the outer edge is exact.
    std::vector<float> angles;
    for (int i = 0; i < kSegments; ++i) angles.push_back(2 * kPi * static_cast<float>(i) / kSegments);
    for (const glm::vec2 corner : {hi, glm::vec2(lo.x, hi.y), lo, glm::vec2(hi.x, lo.y)}) {
        // atan2 gives negative angles below the centre; shifting them into 0 to 2 pi lets them
        // sort among the segment angles.
        const float a = std::atan2(corner.y - center.y, corner.x - center.x);
        angles.push_back(a < 0 ? a + 2 * kPi : a);
    }
    std::sort(angles.begin(), angles.end());
    const glm::vec2 whiteUv(0.5f, 0.5f);
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const float a : angles) {
        const glm::vec2 inner = center + glm::vec2(std::cos(a), std::sin(a)) * radius;
        for (const glm::vec2 p : {inner, boundaryPoint(lo, hi, a)}) {
            mesh.vertices.push_back(toWorldPoint(m, p));
            mesh.uv.push_back(whiteUv);
            mesh.colors.push_back(c);
            mesh.normals.push_back({0, 0, -1});
        }
    }
    const auto count = static_cast<std::uint32_t>(angles.size());
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t inner = base + 2 * i, outer = inner + 1;
        // Each angle stored an inner vertex, then an outer one. The modulo joins the last pair to
        // the first and closes the ring.
        const std::uint32_t nextInner = base + 2 * ((i + 1) % count), nextOuter = nextInner + 1;
        // Clockwise on screen, as the UI's other quads.
        mesh.indices.insert(mesh.indices.end(), {inner, nextInner, outer, nextInner, nextOuter, outer});
    }
}

void Image::addRadial(Mesh& mesh, const glm::mat4& m, glm::vec2 lo, glm::vec2 hi, glm::vec4 uv, Color c) const {
    constexpr float kPi = 3.14159265f;
    const float startAngles[4] = {-kPi / 2, 0.0f, kPi / 2, kPi}; // bottom, right, top, left
    const float start = startAngles[std::clamp(fillOrigin, 0, 3)];
    // The sign carries the direction: a quarter fill clockwise from the bottom sweeps -90 degrees,
    // ending at the left.
    const float sweep = fillAmount_ * 2.0f * kPi * (fillClockwise ? -1.0f : 1.0f);
    // Corner angles must be among the samples or the fan would cut the corners off.
    const glm::vec2 center = (lo + hi) * 0.5f;
    // Angles here are distances travelled from the start, positive in both directions, so one
    // ascending sort serves both. The two ends of the sweep are in from the outset.
    std::vector<float> angles = {0.0f, std::abs(sweep)};
    for (const glm::vec2 corner : {lo, glm::vec2(lo.x, hi.y), hi, glm::vec2(hi.x, lo.y)}) {
        // In a square filled clockwise from the bottom, the lower-left corner is at -135 degrees,
        // which becomes -45 from the start and 45 once flipped, so it joins the fan when the
        // amount exceeds 0.125. Adding two full turns before fmod keeps the result from going
        // negative.
        float a = std::atan2(corner.y - center.y, corner.x - center.x) - start;
        if (fillClockwise) a = -a;
        a = std::fmod(a + 4.0f * kPi, 2.0f * kPi);
        if (a > 0 && a < std::abs(sweep)) angles.push_back(a);
    }
    std::sort(angles.begin(), angles.end());
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    const auto addVertex = [&](glm::vec2 p) {
        mesh.vertices.push_back(toWorldPoint(m, p));
        mesh.uv.push_back(uvAt(lo, hi, uv, p));
        mesh.colors.push_back(c);
        mesh.normals.push_back({0, 0, -1});
    };
    addVertex(center);
    for (float a : angles) addVertex(boundaryPoint(lo, hi, start + (fillClockwise ? -a : a)));
    // The centre is at base and the rim follows it, so n angles give n - 1 triangles.
    for (std::uint32_t i = 1; i + 1 < static_cast<std::uint32_t>(angles.size()) + 1; ++i) {
        // Clockwise seen from −z whichever way the fill runs.
        if (fillClockwise) mesh.indices.insert(mesh.indices.end(), {base, base + i, base + i + 1});
        else mesh.indices.insert(mesh.indices.end(), {base, base + i + 1, base + i});
    }
}

void Image::populateMesh(Mesh& mesh, const glm::mat4& toWorld, Color inherited) {
    const RectTransform::Rect& r = rectTransform().rect();
    glm::vec2 lo = r.min, hi = r.max();
    const glm::vec4 uv = sprite ? sprite->uvRect() : glm::vec4(0, 0, 1, 1);
    // Fits the sprite's proportions inside the rectangle, centred: a 2:1 sprite in a 100 by 100
    // rectangle is drawn 100 by 50. Zero heights are kept out because both are divisors.
    if (preserveAspect && sprite && sprite->rect().w > 0 && r.size.y > 0) {
        const float spriteAspect = sprite->rect().z / sprite->rect().w, rectAspect = r.size.x / r.size.y;
        const glm::vec2 center = r.center();
        glm::vec2 size = r.size;
        if (spriteAspect > rectAspect) size.y = size.x / spriteAspect;
        else size.x = size.y * spriteAspect;
        lo = center - size * 0.5f;
        hi = center + size * 0.5f;
    }
    const Color c = finalColor(inherited);
    if (type == ImageType::Iris) {
        addIris(mesh, toWorld, lo, hi, c);
        return;
    }
    // A completely filled image takes the plain quad, so addRadial only gets amounts between 0 and
    // 1.
    if (type == ImageType::Simple || fillAmount_ >= 1.0f) {
        addRect(mesh, toWorld, lo, hi, uv, c);
        return;
    }
    if (fillAmount_ <= 0.0f) return;
    if (fillMethod == FillMethod::Radial360) {
        addRadial(mesh, toWorld, lo, hi, uv, c);
        return;
    }
    glm::vec2 fillLo = lo, fillHi = hi;
    const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    const float length = (hi[axis] - lo[axis]) * fillAmount_;
    // At 0.25 of a 200 wide rectangle, origin 0 keeps the left 50 units and any other value the
    // right 50.
    if (fillOrigin == 0) fillHi[axis] = lo[axis] + length;
    else fillLo[axis] = hi[axis] - length;
    // Cutting the uv in the same proportion uncovers the sprite instead of squeezing it.
    const glm::vec2 uvLo = uvAt(lo, hi, uv, fillLo), uvHi = uvAt(lo, hi, uv, fillHi);
    addRect(mesh, toWorld, fillLo, fillHi, {uvLo.x, uvLo.y, uvHi.x, uvHi.y}, c);
}

} // namespace engine
