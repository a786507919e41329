#pragma once

namespace sfxsynth {

// Attack / decay / sustain / release, with the release ending exactly at the layer's end.
// Levels start and finish at zero so a layer never clicks on or off.
struct Envelope {
    // Shorter than this an attack is heard as a click.
    static constexpr double minimumAttack = 0.0005;
    static constexpr double minimumRelease = 0.001;

    double attack = 0.002;
    double decay = 0.05;
    double sustain = 0.0; // level, 0..1
    double release = 0.01;

    double levelAt(double seconds, double duration) const;

private:
    double levelBeforeRelease(double seconds) const;
};

} // namespace sfxsynth
