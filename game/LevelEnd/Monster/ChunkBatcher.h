#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace engine {
class GameObject;
class Mesh;
class MeshRenderer;
class Transform;
} // namespace engine

// Draws a monster's attached chunks a few batches at a time instead of one draw each: the chunks that
// share a parent (the root or a limb) and a cell of `cellSize` are combined into one mesh under that
// parent, so they still move with it. A batch is rebuilt only when one of its chunks changes (a hit
// remeshed it, it broke away, a limb gathered it); a chunk that broke away draws itself again.
// Rebuilds are spread over frames (a whole large monster at once would stall the frame it is ready
// in); until its batch is rebuilt, a chunk draws itself.
class Chunk;

class ChunkBatcher : public engine::Component {
public:
    float cellSize = 16.0f;
    // Vertices that one frame's rebuilds may combine; the first stale batch of a frame is rebuilt
    // whatever its size.
    int verticesPerFrame = 16000;

    static void describe(engine::Fields<ChunkBatcher>& f);

    int BatchCount() const { return static_cast<int>(batches_.size()); }
    // Regroups now (normally done after every frame's updates).
    void Refresh();

protected:
    void onLateUpdate() override;
    void onDestroy() override;

private:
    // The parent's instance id, not its address: batches are built and dropped in the same order
    // in every run.
    using Key = std::tuple<std::uint64_t, int, int, int>;
    struct Batch {
        engine::Ref<engine::GameObject> object;
        std::shared_ptr<engine::Mesh> mesh;
        std::uint64_t signature = 0;
        std::uint64_t pending = 0;
        std::vector<const engine::GameObject*> members;
        std::vector<engine::MeshRenderer*> renderers; // the members' own
    };

    // What the last regroup saw of a chunk: a frame in which none of it changed needs none. Ids, not
    // addresses: a new parent or mesh may live where a destroyed one did.
    struct Seen {
        engine::Ref<Chunk> chunk;
        std::uint64_t parent; // instance id; 0: none
        std::uint64_t mesh;   // uid
        std::uint64_t version;
        bool activated;
    };

    // Counters that move on anything that could change what the last regroup saw of its chunks, but
    // the chunks' own flags: while they stand still, no chunk needs a look.
    struct Stamp {
        std::uint64_t chunkAttaches, hierarchy, activations, meshes, fragments;
        bool operator==(const Stamp&) const = default;
    };
    Stamp StampNow() const;
    bool Unchanged();
    Batch& batchFor(const Key& key, engine::Transform& parent);
    void Rebuild(Batch& batch);
    static void Show(Batch& batch, bool combined);

    std::map<Key, Batch> batches_;
    std::vector<Seen> seen_;
    std::vector<engine::Ref<Chunk>> undrawn_; // without a mesh or a renderer when last seen
    Stamp seenStamp_{};
    bool settled_ = false; // every batch was current after the last regroup
};
