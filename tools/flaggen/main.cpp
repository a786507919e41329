// Paints the race opponents' flags: simple designs of stripes, crosses, circles and stars, one PNG
// per two-letter country code. Usage: flaggen [output folder] (default content/sprites/flags);
// flaggen --ranks [output folder] paints the rank badges instead (default content/sprites/ranks).
#include "FlagCanvas.h"
#include "RankBadges.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

using flaggen::Color;
using flaggen::FlagCanvas;

namespace {

// The two sizes give an aspect of 1.6, and several designs below rely on it for how their
// height-based and width-based figures meet.
constexpr int kWidth = 64;
constexpr int kHeight = 40;

constexpr Color white{250, 250, 248};
constexpr Color black{28, 28, 30};
constexpr Color red{206, 32, 46};
constexpr Color deepRed{176, 24, 40};
constexpr Color navy{20, 40, 110};
constexpr Color royalBlue{0, 72, 160};
constexpr Color skyBlue{0, 106, 167};
constexpr Color gold{252, 200, 0};
constexpr Color yellow{255, 206, 0};
constexpr Color green{0, 140, 69};
constexpr Color darkGreen{0, 104, 71};
constexpr Color saffron{255, 153, 51};
constexpr Color orange{230, 110, 20};

// Each stripe is painted from its start to the far edge and the next one over it, so no pale seam
// shows where a boundary falls inside a pixel.
void horizontalStripes(FlagCanvas& canvas, const std::vector<Color>& colors) {
    const double step = 1.0 / static_cast<double>(colors.size());
    for (std::size_t i = 0; i < colors.size(); ++i) {
        canvas.paint(FlagCanvas::rect(0, step * i, 1, 1), colors[i]);
    }
}

// Overpaints from left to right just as horizontalStripes does from top to bottom. Repeating a
// colour widens its stripe: red, white, white, red gives a quarter, a half and a quarter.
void verticalStripes(FlagCanvas& canvas, const std::vector<Color>& colors) {
    const double step = 1.0 / static_cast<double>(colors.size());
    for (std::size_t i = 0; i < colors.size(); ++i) {
        canvas.paint(FlagCanvas::rect(step * i, 0, 1, 1), colors[i]);
    }
}

// A cross whose upright stands off-centre toward the hoist.
void nordicCross(FlagCanvas& canvas, Color field, Color cross) {
    canvas.fill(field);
    canvas.paint(FlagCanvas::rect(0.28, 0, 0.44, 1), cross);
    canvas.paint(FlagCanvas::rect(0, 0.4, 1, 0.6), cross);
}

void paintStripesAndCanton(FlagCanvas& canvas) {
    for (int i = 0; i < 13; ++i) {
        // Even stripes are red, so both the first and the thirteenth are.
        canvas.paint(FlagCanvas::rect(0, i / 13.0, 1, 1), i % 2 == 0 ? red : white);
    }
    // Seven thirteenths ends the canton exactly on a stripe boundary.
    canvas.paint(FlagCanvas::rect(0, 0, 0.42, 7 / 13.0), navy);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 5; ++column) {
            // Odd rows shift by half a column. Their fifth star would land at 0.41 and is skipped,
            // so the rows hold five, four, five and four stars.
            const double x = 0.05 + column * 0.08 + (row % 2) * 0.04;
            if (x > 0.4) continue;
            canvas.paint(canvas.star(x, 0.07 + row * 0.12, 0.045, 0.018, 5), white);
        }
    }
}

// The order carries the design: the wide white diagonals, the narrow red ones on them, then the
// upright cross in white and in red, which hides the diagonals where they meet it. The white
// borders of the upright cross are 0.03 of the width and 0.05 of the height, about two pixels each
// at 64x40.
void paintUnionCross(FlagCanvas& canvas) {
    canvas.fill(navy);
    canvas.paint(canvas.band(0, 0, 1, 1, 0.2), white);
    canvas.paint(canvas.band(0, 1, 1, 0, 0.2), white);
    canvas.paint(canvas.band(0, 0, 1, 1, 0.07), red);
    canvas.paint(canvas.band(0, 1, 1, 0, 0.07), red);
    canvas.paint(FlagCanvas::rect(0.42, 0, 0.58, 1), white);
    canvas.paint(FlagCanvas::rect(0, 0.36, 1, 0.64), white);
    canvas.paint(FlagCanvas::rect(0.45, 0, 0.55, 1), red);
    canvas.paint(FlagCanvas::rect(0, 0.41, 1, 0.59), red);
}

void paintDiamondAndGlobe(FlagCanvas& canvas) {
    canvas.fill(green);
    canvas.paint(canvas.polygon({{0.5, 0.1}, {0.92, 0.5}, {0.5, 0.9}, {0.08, 0.5}}), yellow);
    canvas.paint(canvas.circle(0.5, 0.5, 0.25), royalBlue);
    const auto globe = canvas.circle(0.5, 0.5, 0.25);
    // The sash runs past the globe on both sides, as the disc only spans about 0.344 to 0.656
    // across. Testing both shapes together trims its ends to the curve.
    const auto sash = canvas.band(0.3, 0.42, 0.72, 0.56, 0.06);
    canvas.paint([=](double x, double y) { return globe(x, y) && sash(x, y); }, white);
}

void paintLeaf(FlagCanvas& canvas) {
    verticalStripes(canvas, {red, white, white, red});
    // A stylised leaf: point-up outline in half-height units around the centre.
    const std::vector<std::array<double, 2>> outline{
        {0, -0.36},    {0.06, -0.22}, {0.14, -0.26}, {0.12, -0.08}, {0.26, -0.2}, {0.22, -0.1},
        {0.32, -0.06}, {0.2, 0.04},   {0.24, 0.1},   {0.03, 0.08},  {0.03, 0.3},  {-0.03, 0.3},
        {-0.03, 0.08}, {-0.24, 0.1},  {-0.2, 0.04},  {-0.32, -0.06}, {-0.22, -0.1}, {-0.26, -0.2},
        {-0.12, -0.08}, {-0.14, -0.26}, {-0.06, -0.22}};
    std::vector<std::array<double, 2>> points;
    for (const auto& p : outline) {
        // The offsets are fractions of the full height, so only x is divided by the aspect. The
        // widest points, at 0.32, land at 0.3 and 0.7 of the width, within the white middle that
        // runs from 0.25 to 0.75.
        points.push_back({0.5 + p[0] / canvas.aspect(), 0.5 + p[1]});
    }
    canvas.paint(canvas.polygon(std::move(points)), red);
}

void paintSunDisc(FlagCanvas& canvas) {
    canvas.fill(white);
    canvas.paint(canvas.circle(0.5, 0.5, 0.3), red);
}

// Builds the emblem from two half discs and two smaller discs painted over them. The small discs
// must come last, because each carries its colour across the dividing line to make the curve.
void paintBalancedCircle(FlagCanvas& canvas) {
    canvas.fill(white);
    const double r = 0.25;
    // Half the radius, turned into a fraction of the width: 0.125 / 1.6 is about 0.078. Each small
    // disc then reaches from the centre to the rim.
    const double offset = r / 2 / canvas.aspect();
    // Taking away the lower half leaves the upper one. A sample at exactly 0.5 counts as lower, so
    // the halves neither overlap nor leave a gap.
    canvas.paint(FlagCanvas::minus(canvas.circle(0.5, 0.5, r), FlagCanvas::rect(0, 0.5, 1, 1)), red);
    canvas.paint(FlagCanvas::minus(canvas.circle(0.5, 0.5, r), FlagCanvas::rect(0, 0, 1, 0.5)), royalBlue);
    canvas.paint(canvas.circle(0.5 - offset, 0.5, r / 2), red);
    canvas.paint(canvas.circle(0.5 + offset, 0.5, r / 2), royalBlue);
    // Three short bars in each corner, along the diagonals.
    const double corners[4][2] = {{0.16, 0.2}, {0.84, 0.2}, {0.16, 0.8}, {0.84, 0.8}};
    for (const auto& c : corners) {
        // Points from the centre of the flag out toward this corner, so the bars are spaced along
        // that diagonal, one on the corner's own centre and one to each side.
        const double dirX = (c[0] < 0.5 ? -1 : 1) * 0.07 / canvas.aspect();
        const double dirY = (c[1] < 0.5 ? -1 : 1) * 0.07;
        for (int bar = -1; bar <= 1; ++bar) {
            const double bx = c[0] + bar * dirX * 0.5;
            const double by = c[1] + bar * dirY * 0.5;
            const double ex = 0.055 / canvas.aspect(), ey = 0.055;
            // Picks the slope that lays the bars across the diagonal: in the top left and bottom
            // right they rise to the right, in the other two they fall.
            const double sx = (c[1] < 0.5) == (c[0] < 0.5) ? 1 : -1;
            canvas.paint(canvas.band(bx - ex, by + sx * ey, bx + ex, by - sx * ey, 0.035), black);
        }
    }
}

void paintWheel(FlagCanvas& canvas) {
    horizontalStripes(canvas, {saffron, white, darkGreen});
    canvas.paint(canvas.ring(0.5, 0.5, 0.11, 0.14), navy);
    canvas.paint(canvas.circle(0.5, 0.5, 0.035), navy);
    // Each bar passes through the centre and makes two spokes, so twelve bars over half a turn
    // give 24 spokes, 15 degrees apart. Their reach of 0.12 ends inside the ring, which runs from
    // 0.11 to 0.14.
    for (int spoke = 0; spoke < 12; ++spoke) {
        const double angle = spoke * std::numbers::pi / 12;
        const double dx = std::cos(angle) * 0.12 / canvas.aspect();
        const double dy = std::sin(angle) * 0.12;
        canvas.paint(canvas.band(0.5 - dx, 0.5 - dy, 0.5 + dx, 0.5 + dy, 0.015), navy);
    }
}

void paintCrescent(FlagCanvas& canvas) {
    canvas.fill(red);
    // The cutting disc sits 0.04 of the width to the right, which is 0.064 in height units. It
    // reaches 0.264 to the right of the big disc's centre, past that disc's 0.25, so the crescent
    // opens on that side.
    canvas.paint(FlagCanvas::minus(canvas.circle(0.38, 0.5, 0.25), canvas.circle(0.42, 0.5, 0.2)), white);
    // Turning by -18 degrees points one tip straight left, toward the crescent.
    canvas.paint(canvas.star(0.6, 0.5, 0.13, 0.05, 5, -18), white);
}

void paintEmblemTricolour(FlagCanvas& canvas) {
    verticalStripes(canvas, {darkGreen, white, deepRed});
    canvas.paint(canvas.ring(0.5, 0.5, 0.1, 0.14), darkGreen);
    // The disc stops at 0.08 and the ring starts at 0.1, so a thin white gap stays between them.
    canvas.paint(canvas.circle(0.5, 0.5, 0.08), orange);
}

// The code becomes the file name, so a repeated code would overwrite the earlier picture. The
// painter gets a fresh opaque white canvas and leaves its result there.
struct Design {
    const char* code;
    std::function<void(FlagCanvas&)> paint;
};

std::vector<Design> designs() {
    return {
        {"us", paintStripesAndCanton},
        {"gb", paintUnionCross},
        {"de", [](FlagCanvas& c) { horizontalStripes(c, {black, red, gold}); }},
        {"fr", [](FlagCanvas& c) { verticalStripes(c, {royalBlue, white, red}); }},
        {"es", [](FlagCanvas& c) { horizontalStripes(c, {red, yellow, yellow, red}); }},
        {"it", [](FlagCanvas& c) { verticalStripes(c, {green, white, red}); }},
        {"br", paintDiamondAndGlobe},
        {"mx", paintEmblemTricolour},
        {"ca", paintLeaf},
        {"jp", paintSunDisc},
        {"kr", paintBalancedCircle},
        {"in", paintWheel},
        {"tr", paintCrescent},
        {"pl", [](FlagCanvas& c) { horizontalStripes(c, {white, red}); }},
        {"nl", [](FlagCanvas& c) { horizontalStripes(c, {red, white, skyBlue}); }},
        {"se", [](FlagCanvas& c) { nordicCross(c, skyBlue, yellow); }},
    };
}

} // namespace

// Returns 0 only when every picture was written. One failed file is reported and counted, and the
// others are still painted.
int main(int argc, char** argv) {
    // The switch is recognised only as the first argument; anything else in that place is taken as
    // the output folder.
    if (argc > 1 && std::string(argv[1]) == "--ranks") {
        return flaggen::paintRankBadges(argc > 2 ? argv[2] : "content/sprites/ranks") ? 0 : 1;
    }
    const std::filesystem::path folder = argc > 1 ? argv[1] : "content/sprites/flags";
    std::filesystem::create_directories(folder);
    int failures = 0;
    for (const Design& design : designs()) {
        FlagCanvas canvas(kWidth, kHeight);
        design.paint(canvas);
        const auto file = (folder / (std::string(design.code) + ".png")).string();
        if (!canvas.writePng(file)) {
            std::fprintf(stderr, "flaggen: could not write %s\n", file.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
