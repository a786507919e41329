/*
 * Keeps one process-wide table of layer names and collision bits. Queries and setCollision() reach
 * it through table(), which runs the loader on first use; load(), setNames() and reset() use
 * rawTable() so that they never start a load themselves. Every change moves a counter that others
 * can compare with the value they last saw.
 */
#include "engine/core/Layers.h"

#include "engine/core/Log.h"

#include <array>
#include <utility>

namespace engine {
namespace {

// The index is the layer number. Bit b of collisions[a] says that a and b collide, and bit a of
// collisions[b] must agree.
struct LayerTable {
    std::array<std::string, Layers::kCount> names;
    std::array<LayerMask, Layers::kCount> collisions{};
    std::uint64_t changeCount = 0;
    bool loaded = false;
};

// Numbers the game's content relies on, so a missing file still gives a playable table.
void fillBuiltIn(LayerTable& table) {
    table.names = {};
    table.names[0] = "Default";
    table.names[2] = "Ignore Raycast";
    table.names[4] = "Water";
    table.names[5] = "UI";
    table.names[6] = "Projectile";
    table.names[8] = "Player";
    table.names[9] = "Gate";
    table.names[15] = "Monster";
    table.collisions.fill(Layers::kAllLayers);
    // The counter is never set back, so even a return to earlier contents is noticed.
    ++table.changeCount;
}

LayerTable& rawTable() {
    static LayerTable table = [] {
        LayerTable built;
        fillBuiltIn(built);
        return built;
    }();
    return table;
}

LayerTable& table() {
    LayerTable& loaded = rawTable();
    if (!loaded.loaded) Layers::load();
    return loaded;
}

bool validLayer(int layer) { return layer >= 0 && layer < Layers::kCount; }

std::function<void()>& loader() {
    static std::function<void()> installed;
    return installed;
}

} // namespace

int Layers::nameToLayer(std::string_view name) {
    const LayerTable& layers = table();
    // Unnamed layers hold an empty name, so without this test an empty query would match the first
    // of them.
    if (name.empty()) return -1;
    for (int layer = 0; layer < kCount; ++layer)
        if (layers.names[static_cast<std::size_t>(layer)] == name) return layer;
    return -1;
}

std::string Layers::layerToName(int layer) {
    if (!validLayer(layer)) return {};
    return table().names[static_cast<std::size_t>(layer)];
}

LayerMask Layers::mask(std::initializer_list<std::string_view> names) {
    LayerMask bits = 0;
    for (std::string_view name : names) {
        const int layer = nameToLayer(name);
        if (layer < 0) {
            log::warn("Layer '{}' is not defined", name);
            continue;
        }
        // With the built-in names, "Default" and "Water" give bits 0 and 4, which is 1 + 16 = 17.
        bits |= bit(layer);
    }
    return bits;
}

void Layers::setCollision(int a, int b, bool collide) {
    if (!validLayer(a) || !validLayer(b)) {
        log::error("Layer collision {}-{}: layers are 0-31", a, b);
        return;
    }
    LayerTable& layers = table();
    auto& rowA = layers.collisions[static_cast<std::size_t>(a)];
    auto& rowB = layers.collisions[static_cast<std::size_t>(b)];
    if (collide) {
        // Both rows are written to keep the matrix symmetric: for layers 6 and 8, row 6 gets bit 8
        // and row 8 gets bit 6.
        rowA |= bit(b);
        rowB |= bit(a);
    } else {
        rowA &= ~bit(b);
        rowB &= ~bit(a);
    }
    ++layers.changeCount;
}

bool Layers::collides(int a, int b) {
    if (!validLayer(a) || !validLayer(b)) return false;
    return (table().collisions[static_cast<std::size_t>(a)] & bit(b)) != 0;
}

LayerMask Layers::collisionMask(int layer) {
    return validLayer(layer) ? table().collisions[static_cast<std::size_t>(layer)] : 0;
}

// Installing does not load. If the table is already in use, the new loader waits for an explicit
// load().
void Layers::setLoader(std::function<void()> load) { loader() = std::move(load); }

void Layers::load() {
    LayerTable& layers = rawTable();
    layers.loaded = true; // set first: the loader reads and writes the table through this class
    if (!loader()) return;
    loader()();
}

void Layers::setNames(const std::array<std::string, kCount>& names) {
    LayerTable& layers = rawTable();
    layers.loaded = true;
    // This also resets the matrix, so a loader must call setNames() before setCollision(), or its
    // pairs are lost.
    fillBuiltIn(layers);
    layers.names = names;
    ++layers.changeCount;
}

void Layers::reset() {
    LayerTable& layers = rawTable();
    layers.loaded = true;
    fillBuiltIn(layers);
}

std::uint64_t Layers::changeCount() { return table().changeCount; }

} // namespace engine
