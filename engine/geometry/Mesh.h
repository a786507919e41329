#pragma once
#include "engine/core/Math.h"
#include "engine/geometry/Bounds.h"
#include "engine/geometry/UniqueId.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Triangle mesh data. Fields are public so builders can fill them directly; whoever edits them calls
// markChanged() (or one of the recalculate functions), which bumps the version the renderer uploads by.
// Optional per-vertex arrays are either empty or as long as `vertices`.
class Mesh {
public:
    struct SubMesh {
        std::uint32_t indexStart = 0;
        std::uint32_t indexCount = 0;
    };

    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices; // triangles, three per face
    // Ranges of `indices` drawn with their own material; empty means one sub-mesh covering everything.
    std::vector<SubMesh> subMeshes;

    Mesh() = default;
    explicit Mesh(std::string meshName) : name(std::move(meshName)) {}

    std::size_t vertexCount() const { return vertices.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }
    int subMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
    SubMesh subMesh(int index) const;

    // Area-weighted vertex normals; shared vertices get smooth normals, split vertices stay flat.
    void recalculateNormals();
    void recalculateBounds();
    Bounds bounds() const { return bounds_; }

    void clear();
    // Appends another mesh transformed by `transform` into the last sub-mesh (combining chunks into one
    // draw); the bounds grow to match, so no markChanged() is needed afterwards.
    void append(const Mesh& other, const glm::mat4& transform = glm::mat4(1.0f));

    // Call after editing the arrays; recalculates the bounds too.
    void markChanged();
    // The same for a builder that already knows the vertices' bounds.
    void markChanged(const Bounds& knownBounds) {
        bounds_ = knownBounds;
        bumpVersion();
    }
    std::uint64_t version() const { return version_; }
    // Differs between any two meshes alive or dead, copies included (GPU caches key on it).
    std::uint64_t uid() const { return uid_.value(); }

    // Moves on every version of any mesh, every mesh made or copied, and every mesh a filter is given
    // (one thread runs them all): lets a watcher of many meshes skip looking at each while nothing
    // anywhere changed.
    static std::uint64_t changesAnywhere() { return changesAnywhere_; }
    static void countChange() { ++changesAnywhere_; }

private:
    void bumpVersion() {
        ++version_;
        ++changesAnywhere_;
    }

    inline static std::uint64_t changesAnywhere_ = 0;
    // Counts a change when a mesh is made, copied or assigned: a new mesh in an old one's place.
    struct CountedChange {
        CountedChange() { ++changesAnywhere_; }
        CountedChange(const CountedChange&) { ++changesAnywhere_; }
        CountedChange& operator=(const CountedChange&) {
            ++changesAnywhere_;
            return *this;
        }
    };
    [[no_unique_address]] CountedChange countedChange_;
    UniqueId uid_;
    Bounds bounds_;
    std::uint64_t version_ = 1;
};

} // namespace engine
