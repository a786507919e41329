/*
 * Draws each badge from its index alone: three nested shields form a dark rim, a metal border and
 * a blue field, then chevrons and stars go on top. The order matters, since each layer covers the
 * middle of the one before. A failed write is reported and remembered, but the remaining badges
 * are still painted.
 */
#include "RankBadges.h"

#include "FlagCanvas.h"

#include <cstdio>
#include <string>

namespace flaggen {

namespace {

constexpr int kSize = 128;

// Three metals climb the ladder four ranks each; within a metal the chevrons count the step.
constexpr Color kMetal[3] = {{176, 112, 60}, {168, 178, 192}, {236, 186, 40}};
constexpr Color kMetalDark[3] = {{96, 56, 28}, {80, 88, 104}, {140, 96, 10}};
constexpr Color kField{24, 40, 86};
constexpr Color kWhite{250, 250, 248};

Shape shield() {
    return [](double x, double y) {
        if (y < 0.08 || y > 0.94) return false;
        // Full width down to 0.55, then a straight taper to a point at 0.94; halfway, at 0.745,
        // the half-width is 0.20.
        const double half = y < 0.55 ? 0.40 : 0.40 * (0.94 - y) / 0.39;
        return x > 0.5 - half && x < 0.5 + half;
    };
}

Shape inset(double by) {
    return [by](double x, double y) {
        if (y < 0.08 + by || y > 0.94 - by * 1.6) return false;
        const double top = 0.40 - by;
        const double half = y < 0.55 ? top : top * (0.94 - by * 1.6 - y) / (0.39 - by * 1.6);
        return x > 0.5 - half && x < 0.5 + half;
    };
}

} // namespace

bool paintRankBadges(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    bool written = true;
    for (int k = 0; k < kRankCount; ++k) {
        FlagCanvas canvas(kSize, kSize);
        canvas.clear();
        // Rank 6 gives metal 1 and three chevrons.
        const int metal = k / 4;
        const int chevrons = k % 4 + 1;
        canvas.paint(shield(), kMetalDark[metal]);
        canvas.paint(inset(0.04), kMetal[metal]);
        canvas.paint(inset(0.09), kField);
        for (int i = 0; i < chevrons; ++i) {
            // Chevrons stack upward from 0.60 in steps of 0.11; each is two bars meeting at a low
            // point in the middle.
            const double y = 0.60 - 0.11 * i;
            canvas.paint(canvas.band(0.28, y - 0.08, 0.5, y, 0.055), kMetal[metal]);
            canvas.paint(canvas.band(0.5, y, 0.72, y - 0.08, 0.055), kMetal[metal]);
        }
        for (int s = 0; s < metal; ++s) {
            // The first metal has no star, the second one in the centre, the third two at 0.42 and
            // 0.58.
            const double x = metal == 1 ? 0.5 : 0.42 + 0.16 * s;
            canvas.paint(canvas.star(x, 0.20, 0.07, 0.03, 5), kWhite);
        }
        const std::string file = (folder / ("badge_" + std::to_string(k) + ".png")).string();
        if (!canvas.writePng(file)) {
            std::fprintf(stderr, "flaggen: could not write %s\n", file.c_str());
            written = false;
        }
    }
    return written;
}

} // namespace flaggen
