#include "tools/sfxsynth/Envelope.h"

#include <algorithm>

namespace sfxsynth {
namespace {

// Quadratic fall-off: fast at first, gentle at the tail, which reads as "punchy" on short effects.
double fall(double from, double to, double progress) {
    const double remaining = 1.0 - std::clamp(progress, 0.0, 1.0);
    return to + (from - to) * remaining * remaining;
}

} // namespace

double Envelope::levelBeforeRelease(double seconds) const {
    const double attackTime = std::max(attack, minimumAttack);
    if (seconds < attackTime) return seconds / attackTime;
    const double intoDecay = seconds - attackTime;
    if (decay <= 0.0 || intoDecay >= decay) return sustain;
    return fall(1.0, sustain, intoDecay / decay);
}

double Envelope::levelAt(double seconds, double duration) const {
    if (seconds <= 0.0 || seconds >= duration) return 0.0;
    const double releaseTime = std::clamp(release, minimumRelease, duration);
    const double gateOff = duration - releaseTime;
    if (seconds < gateOff) return levelBeforeRelease(seconds);
    // The release starts from wherever the envelope had got to, so short layers stay continuous.
    const double startLevel = gateOff > 0.0 ? levelBeforeRelease(gateOff) : 0.0;
    if (gateOff <= 0.0) {
        // No room for a release: rise and fall as a symmetric blip.
        const double half = duration / 2.0;
        return seconds < half ? seconds / half : fall(1.0, 0.0, (seconds - half) / half);
    }
    return fall(startLevel, 0.0, (seconds - gateOff) / releaseTime);
}

} // namespace sfxsynth
