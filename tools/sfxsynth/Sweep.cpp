#include "tools/sfxsynth/Sweep.h"

#include <algorithm>
#include <cmath>

namespace sfxsynth {

double Sweep::valueAt(double progress) const {
    if (isConstant()) return from;
    const double p = std::clamp(progress, 0.0, 1.0);
    // A geometric glide needs both ends on the same side of zero.
    if (exponential && from > 0.0 && to > 0.0) return from * std::pow(to / from, p);
    return from + (to - from) * p;
}

} // namespace sfxsynth
