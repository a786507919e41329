#pragma once
#include "engine/fracture/FragmentGraph.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// Works out a FragmentGraph a little at a time: triangles are taken as their pieces are, and the
// search for touching faces runs over as many calls as the caller likes, so a large whole need not
// stall one frame. The result is the same as FragmentGraph::fromTriangles on the same triangles.
class FragmentGraphBuilder {
public:
    explicit FragmentGraphBuilder(float tolerance = 0.02f) : tolerance_(tolerance) {}

    void add(const FragmentGraph::Triangle& triangle);
    std::size_t triangleCount() const { return triangles_.size(); }

    // Searches up to about `budget` more triangles' planes (grouping them by plane takes a call of its
    // own first). True once every plane has been searched; adding triangles after that starts over.
    bool search(std::size_t budget);
    // The graph over `fragmentCount` fragments, searching whatever is left first.
    FragmentGraph finish(std::size_t fragmentCount);

private:
    struct PlaneKey {
        std::uint64_t normal;
        float offset;
        std::uint32_t triangle;
    };

    float tolerance_;
    std::vector<FragmentGraph::Triangle> triangles_;
    std::vector<PlaneKey> keys_;
    bool grouped_ = false;
    std::size_t nextKey_ = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> edges_;
};

} // namespace engine
