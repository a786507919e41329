#pragma once
// The 32 object layers: their names and which pairs of layers collide. Loaded on first use through the
// installed loader (the storage module installs one that reads content/config/layers.json); physics
// re-reads the collision matrix when changeCount() moves.
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

using LayerMask = std::uint32_t;

class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;

    // -1 for a name no layer has.
    static int nameToLayer(std::string_view name);
    // "" for an unnamed layer or a number outside 0-31.
    static std::string layerToName(int layer);
    // The bits of the named layers; unknown names are logged and add nothing.
    static LayerMask mask(std::initializer_list<std::string_view> names);
    static constexpr LayerMask bit(int layer) { return layer >= 0 && layer < kCount ? 1u << layer : 0u; }
    // Every layer but "Ignore Raycast": what queries see when no mask is given.
    static constexpr LayerMask defaultRaycastMask() { return kAllLayers & ~bit(kIgnoreRaycast); }

    // The collision matrix is symmetric; every pair collides until told otherwise.
    static void setCollision(int a, int b, bool collide);
    static bool collides(int a, int b);
    // The layers that `layer` collides with.
    static LayerMask collisionMask(int layer);

    // (Re)reads the table through the installed loader; with none, the built-in names stay.
    static void load();
    // What load() runs: it fills the table through setNames and setCollision.
    static void setLoader(std::function<void()> load);
    // Replaces every name (a fresh matrix where every pair collides).
    static void setNames(const std::array<std::string, kCount>& names);
    // Back to the built-in names with every pair colliding (tests).
    static void reset();

    // Bumped whenever names or the matrix change.
    static std::uint64_t changeCount();
};

} // namespace engine
