#pragma once
#include "tools/sfxsynth/Recipe.h"

#include <vector>

namespace sfxsynth {

// Turns a recipe into mono samples at `sampleRate`: layers mixed, filtered, driven, echoed,
// faded at both ends and normalised to the recipe's peak. Pure: the same recipe gives the same samples.
class Synthesiser {
public:
    static std::vector<float> render(const Recipe& recipe);

    // Seconds: the last layer's end plus the audible echo tail, capped at the recipe's maximum.
    static double lengthOf(const Recipe& recipe);

private:
    static void addLayer(const Layer& layer, std::uint32_t seed, std::vector<double>& mix);
    static void filterMix(const Recipe& recipe, std::vector<double>& mix);
    static void saturate(double drive, std::vector<double>& mix);
    static void addEchoes(const Delay& delay, std::vector<double>& mix);
    static void fadeEdges(std::vector<double>& mix);
    static void normalise(double peakDb, std::vector<double>& mix);
};

} // namespace sfxsynth
