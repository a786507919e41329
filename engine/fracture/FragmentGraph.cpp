/*
 * Keeps the touching pairs as a flat run of neighbours per node and, after a break, floods outward
 * from the live anchored nodes to see which live ones it misses. setEdges() fixes the node count,
 * and the flags handed to disconnected() need an entry for each node.
 */
#include "engine/fracture/FragmentGraph.h"

#include "engine/fracture/FragmentGraphBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

FragmentGraph FragmentGraph::fromTriangles(std::span<const Triangle> triangles, std::size_t fragmentCount,
                                           float tolerance) {
    FragmentGraphBuilder builder(tolerance);
    for (const Triangle& triangle : triangles) builder.add(triangle);
    return builder.finish(fragmentCount);
}

// Edges (0,1) and (1,2) on 3 nodes give offsets_ 0, 1, 3, 4 and neighbours_ 1, 0, 2, 1; node 1
// owns entries 1 and 2.
void FragmentGraph::setEdges(std::vector<std::pair<std::uint32_t, std::uint32_t>>& edges, std::size_t nodes) {
    std::sort(edges.begin(), edges.end());
    // The builder adds a pair for each two triangles that overlap, so one shared face can list it
    // many times.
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
    // queue_ grows during the walk, so it goes by index: push_back may move the storage under an
    // iterator.
    for (std::size_t head = 0; head < queue_.size(); ++head) {
        const std::uint32_t node = queue_[head];
        for (std::uint32_t next = offsets_[node]; next < offsets_[node + 1]; ++next) {
            const std::uint32_t neighbour = neighbours_[next];
            // A node that is not live is never entered, which breaks the chains that ran through
            // it.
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
