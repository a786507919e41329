#pragma once
// The values a numeric field accepts; a field declared with one refuses anything outside it with the
// usual message naming the file and field:
//   f.field("fontSize", &Text::fontSize, Range{1, 1000});       // 1 to 1000, both included
//   f.field("coins", &CoinPickup::coins, Range::atLeast(0));    // no negative amounts
//   f.field("lifetime", &Shot::lifetime, Range::above(0));      // zero would end it before it starts
// A vector field's every component, and a list's every element, must lie within it.
#include <limits>
#include <string>

namespace engine {

struct Range {
    static constexpr double kUnbounded = std::numeric_limits<double>::max();

    double min;
    double max = kUnbounded;
    bool excludesMin = false;

    static constexpr Range atLeast(double min) { return {min}; }
    static constexpr Range above(double min, double max = kUnbounded) { return {min, max, true}; }

    // NaN lies in no range.
    constexpr bool holds(double value) const { return (excludesMin ? value > min : value >= min) && value <= max; }
    // "values from 1 to 1000", "values of at least 0", "values above 0", "values above 0, up to 10".
    std::string expected() const;
};

} // namespace engine
