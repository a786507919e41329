/*
 * Finds which pairs entered and left by walking two sorted, duplicate-free lists side by side,
 * this step's and the last's.
 */
#include "engine/physics/detail/RawPairTracker.h"

#include <algorithm>

namespace engine::detail {

void RawPairTracker::finishStep() {
    std::sort(touching_.begin(), touching_.end());
    touching_.erase(std::unique(touching_.begin(), touching_.end()), touching_.end());
    entered_.clear();
    std::size_t old = 0;
    for (const Pair& pair : touching_) {
        // Old pairs sorting below this one have ended: from {A, C} to {B, C}, A exits and B
        // enters.
        while (old < previous_.size() && previous_[old] < pair) {
            ++old;
            ++exitCount_;
        }
        if (old < previous_.size() && previous_[old] == pair) {
            ++old;
            continue;
        }
        entered_.push_back(pair);
        ++enterCount_;
    }
    exitCount_ += previous_.size() - old;
    // This step's list becomes the one touchingPairs() counts and the next step compares against.
    std::swap(touching_, previous_);
}

} // namespace engine::detail
