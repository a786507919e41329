#pragma once
#include "engine/render/DrawItem.h"

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace engine {

// Draws what repeats as one mesh: in a frame sorted for drawing, each run of neighbouring items whose
// materials draw alike (small meshes of one sub-mesh, not water) is replaced by one item of their meshes
// moved into world space, in their order, so blending and depth come out as before. A combined mesh is kept across frames and rebuilt only when its members (mesh,
// version, place) differ from the last frame's, so still scenery costs a comparison a frame.
class DrawBatcher {
public:
    // Meshes larger than this draw on their own (a big mesh gains little and costs much to move).
    static constexpr std::size_t kMaxItemVertices = 4096;
    // A combined mesh takes members until it holds this many vertices.
    static constexpr std::size_t kMaxBatchVertices = 65536;

    // Rewrites `items`, given in drawing order. `view` tells apart the cameras of one frame.
    void combine(std::vector<DrawItem>& items, std::uint64_t view);
    // Materials that give the same pixels for the same triangles.
    static bool drawAlike(const Material& a, const Material& b);
    // Lets go of the combined meshes no camera used this frame.
    void endFrame();

    std::size_t batchCount() const { return batches_.size(); }

private:
    struct Member {
        std::uint64_t mesh;
        std::uint64_t version;
        glm::mat4 model;
        bool operator==(const Member&) const = default;
    };
    struct Batch {
        std::vector<Member> members;
        std::shared_ptr<Mesh> mesh;
        bool used = false;
    };
    // The view, the material, and the batch's place among that material's batches this frame.
    using Key = std::tuple<std::uint64_t, std::uint64_t, int>;

    static bool batchable(const DrawItem& item);
    const Mesh& combined(const Key& key, const DrawItem* first, const DrawItem* last);
    static void rebuild(Mesh& mesh, const DrawItem* first, const DrawItem* last);

    std::map<Key, Batch> batches_;
    std::vector<Member> scratch_;
};

} // namespace engine
