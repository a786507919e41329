#pragma once

namespace sfxsynth {

// A value that glides from `from` to `to` as progress runs from 0 to 1.
// Exponential glides suit frequencies (equal steps in pitch); linear ones suit amounts.
struct Sweep {
    double from = 0.0;
    double to = 0.0;
    bool exponential = true;

    static Sweep constant(double value) { return {value, value, false}; }
    bool isConstant() const { return from == to; }
    double valueAt(double progress) const;
};

} // namespace sfxsynth
