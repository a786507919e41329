#pragma once
// The touching-pair diff a game on bare Bullet needs each step (what entered, what left), shared by
// the raw twins of the benchmark scenes.
#include <cstdint>
#include <utility>
#include <vector>

namespace engine::detail {

class RawPairTracker {
public:
    using Pair = std::pair<const void*, const void*>;

    void beginStep() { touching_.clear(); }
    void add(const void* a, const void* b) { touching_.push_back(a < b ? Pair{a, b} : Pair{b, a}); }
    // Sorts this step's pairs and compares them with the last step's.
    void finishStep();

    const std::vector<Pair>& entered() const { return entered_; }
    std::size_t touchingPairs() const { return previous_.size(); }
    std::uint64_t enters() const { return enterCount_; }
    std::uint64_t exits() const { return exitCount_; }

private:
    std::vector<Pair> touching_, previous_, entered_;
    std::uint64_t enterCount_ = 0, exitCount_ = 0;
};

} // namespace engine::detail
