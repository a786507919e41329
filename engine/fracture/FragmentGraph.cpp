#include "engine/fracture/FragmentGraph.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr int kCellBits = 21;
constexpr std::int64_t kCellBias = std::int64_t(1) << (kCellBits - 1);
constexpr std::int64_t kCellMask = (std::int64_t(1) << kCellBits) - 1;

std::uint64_t cellKey(std::int64_t x, std::int64_t y, std::int64_t z) {
    const auto pack = [](std::int64_t v) { return static_cast<std::uint64_t>(std::clamp(v + kCellBias, std::int64_t(0), kCellMask)); };
    return (pack(x) << (2 * kCellBits)) | (pack(y) << kCellBits) | pack(z);
}

bool touching(const FragmentGraph::Box& a, const FragmentGraph::Box& b, float gap) {
    return a.low.x <= b.high.x + gap && b.low.x <= a.high.x + gap && a.low.y <= b.high.y + gap &&
           b.low.y <= a.high.y + gap && a.low.z <= b.high.z + gap && b.low.z <= a.high.z + gap;
}

// A cell about the size of a typical fragment keeps a handful of boxes in each cell.
float cellSizeFor(std::span<const FragmentGraph::Box> boxes, float gap) {
    std::vector<float> sizes;
    sizes.reserve(boxes.size());
    for (const auto& box : boxes) {
        const glm::vec3 size = box.high - box.low;
        sizes.push_back(std::max({size.x, size.y, size.z}));
    }
    std::nth_element(sizes.begin(), sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2), sizes.end());
    return std::max(sizes[sizes.size() / 2] + gap, 1e-3f);
}

} // namespace

FragmentGraph FragmentGraph::build(std::span<const Box> boxes, float gap) {
    FragmentGraph graph;
    graph.offsets_.assign(boxes.size() + 1, 0);
    if (boxes.empty()) return graph;

    const float cell = cellSizeFor(boxes, gap);
    struct Entry {
        std::uint64_t cell;
        std::uint32_t node;
    };
    std::vector<Entry> entries;
    entries.reserve(boxes.size() * 8);
    for (std::uint32_t node = 0; node < boxes.size(); ++node) {
        const glm::vec3 low = glm::floor((boxes[node].low - gap * 0.5f) / cell);
        const glm::vec3 high = glm::floor((boxes[node].high + gap * 0.5f) / cell);
        for (auto x = static_cast<std::int64_t>(low.x); x <= static_cast<std::int64_t>(high.x); ++x)
            for (auto y = static_cast<std::int64_t>(low.y); y <= static_cast<std::int64_t>(high.y); ++y)
                for (auto z = static_cast<std::int64_t>(low.z); z <= static_cast<std::int64_t>(high.z); ++z)
                    entries.push_back({cellKey(x, y, z), node});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.cell != b.cell ? a.cell < b.cell : a.node < b.node;
    });

    // Boxes within the gap of each other share at least one cell: test the pairs of each cell.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
    for (std::size_t begin = 0; begin < entries.size();) {
        std::size_t end = begin + 1;
        while (end < entries.size() && entries[end].cell == entries[begin].cell) ++end;
        for (std::size_t i = begin; i < end; ++i)
            for (std::size_t j = i + 1; j < end; ++j)
                if (touching(boxes[entries[i].node], boxes[entries[j].node], gap))
                    edges.emplace_back(entries[i].node, entries[j].node);
        begin = end;
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    for (const auto& [a, b] : edges) {
        ++graph.offsets_[a + 1];
        ++graph.offsets_[b + 1];
    }
    for (std::size_t i = 1; i < graph.offsets_.size(); ++i) graph.offsets_[i] += graph.offsets_[i - 1];
    graph.neighbours_.resize(edges.size() * 2);
    std::vector<std::uint32_t> fill(graph.offsets_.begin(), graph.offsets_.end() - 1);
    for (const auto& [a, b] : edges) {
        graph.neighbours_[fill[a]++] = b;
        graph.neighbours_[fill[b]++] = a;
    }
    return graph;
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
    for (std::size_t head = 0; head < queue_.size(); ++head) {
        const std::uint32_t node = queue_[head];
        for (std::uint32_t next = offsets_[node]; next < offsets_[node + 1]; ++next) {
            const std::uint32_t neighbour = neighbours_[next];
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
