// Paints the race screens' pictures: panels, ribbons and buttons in the game's bright, chunky style
// (a lighter face over a darker lip), bars, medals, coins, icon badges and one picture per race look.
// Usage: raceart [output folder] (default content/sprites/race). White parts are tinted in the screens.
#include "ArtCanvas.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

using raceart::ArtCanvas;
using raceart::hex;
using raceart::Rgba;
using raceart::Shape;

namespace {

const Rgba kWhite = hex(0xFFFFFF);
// The same value is written out again in drawTooltip, drawHand and the bar_track entry, so a
// change of ink colour has to be made there as well.
const Rgba kInk = hex(0x1B2A4A);
const Rgba kGold = hex(0xFFC93C);
const Rgba kGoldDark = hex(0xD9931A);

// A face over a lip `lip` pixels deep, both rounded; the face shades from `top` to `bottom`.
void chunky(ArtCanvas& c, double x0, double y0, double x1, double y1, double radius, double lip, Rgba top, Rgba bottom,
            Rgba lipColor) {
    // Face and lip have the same height, shifted by `lip`, and together fill y0 to y1. For a 740
    // pixel panel with lip 14 the face covers 0 to 726 and the lip 14 to 740, so 14 pixels show
    // below. The lip goes first because the face has to cover the rest of it. The height must be
    // greater than the lip.
    c.paint(ArtCanvas::roundRect(x0, y0 + lip, x1, y1, radius), lipColor);
    c.paint(ArtCanvas::roundRect(x0, y0, x1, y1 - lip, radius), ArtCanvas::vertical(y0, y1 - lip, top, bottom));
}

void drawPanel(ArtCanvas& c) {
    const double w = c.width(), h = c.height();
    chunky(c, 0, 0, w, h, 34, 14, kWhite, hex(0xEEF2F8), hex(0xB9C4D6));
    // A soft inner line keeps the edge crisp on a bright background.
    c.paint(ArtCanvas::minus(ArtCanvas::roundRect(5, 5, w - 5, h - 19, 30), ArtCanvas::roundRect(9, 9, w - 9, h - 23, 26)),
            hex(0xFFFFFF, 0.9));
}

// Sizes follow from the height. At 140 the fold is 39.2, the tails are 86.2 wide and the band
// starts at 47.0, so the tails run about 39 pixels under it and no gap opens between them.
void drawRibbon(ArtCanvas& c) {
    const double w = c.width(), h = c.height();
    const double fold = h * 0.28;
    // Tails behind the band, darker, with a notch.
    for (const bool left : {true, false}) {
        const double x0 = left ? 0 : w - fold * 2.2, x1 = left ? fold * 2.2 : w;
        // The notch lies 0.8 folds in from the outer edge, short of the band's start at 1.2 folds,
        // so the band doesn't cover it.
        const double notch = left ? x0 + fold * 0.8 : x1 - fold * 0.8;
        // Naming the ends outer and inner lets one list of points draw both tails, mirrored.
        const double outer = left ? x0 : x1;
        const double inner = left ? x1 : x0;
        c.paint(ArtCanvas::polygon({{outer, fold}, {inner, fold}, {inner, h}, {outer, h}, {notch, (fold + h) / 2}}),
                hex(0xC9CED8));
    }
    chunky(c, fold * 1.2, 0, w - fold * 1.2, h - fold * 0.5, 18, 12, kWhite, hex(0xF1F3F7), hex(0xAEB6C4));
}

// Measures come from the height, so a wider button keeps the same corners and lip. At 120 high the
// radius is 36 and the lip 14.4.
void button(ArtCanvas& c, Rgba top, Rgba bottom, Rgba lip) {
    const double w = c.width(), h = c.height();
    chunky(c, 0, 0, w, h, h * 0.3, h * 0.12, top, bottom, lip);
    // The gloss is 0.28 of the height tall and its radius is half that, which gives it fully round
    // ends.
    c.paint(ArtCanvas::roundRect(h * 0.18, h * 0.08, w - h * 0.18, h * 0.36, h * 0.14), hex(0xFFFFFF, 0.28));
}

// Width serves for both directions, so the canvas is expected to be square.
void drawCloseButton(ArtCanvas& c) {
    const double s = c.width();
    // The dark disc sits 0.05 lower than the face and just touches the bottom edge: 0.5 + 0.05 +
    // 0.45 = 1. What shows of it is a crescent under the face.
    c.paint(ArtCanvas::circle(s / 2, s / 2 + s * 0.05, s * 0.45), hex(0xA3182B));
    c.paint(ArtCanvas::circle(s / 2, s / 2, s * 0.45), ArtCanvas::vertical(0, s, hex(0xFF5A5F), hex(0xE0283A)));
    c.paint(ArtCanvas::stroke(s * 0.32, s * 0.32, s * 0.68, s * 0.68, s * 0.13), kWhite);
    c.paint(ArtCanvas::stroke(s * 0.68, s * 0.32, s * 0.32, s * 0.68, s * 0.13), kWhite);
}

// A radius of half the height makes the ends half circles. With `shine` a translucent gloss goes
// on the upper part and a faint shadow on the lowest 30%, both laid over the base colour, so they
// work with whatever colour is passed.
void pill(ArtCanvas& c, Rgba color, bool shine) {
    const double w = c.width(), h = c.height();
    c.paint(ArtCanvas::roundRect(0, 0, w, h, h / 2), color);
    if (shine) {
        c.paint(ArtCanvas::roundRect(h * 0.4, h * 0.14, w - h * 0.4, h * 0.42, h * 0.14), hex(0xFFFFFF, 0.45));
        c.paint(ArtCanvas::roundRect(0, h * 0.7, w, h, h * 0.3), hex(0x000000, 0.12));
    }
}

void drawRow(ArtCanvas& c) {
    const double w = c.width(), h = c.height();
    chunky(c, 0, 0, w, h, 18, 6, kWhite, hex(0xF4F6FA), hex(0xC3CBD8));
}

void medal(ArtCanvas& c, Rgba face, Rgba rim) {
    const double s = c.width();
    // Ribbon tails first, then the disc over them.
    c.paint(ArtCanvas::polygon({{s * 0.28, s * 0.55}, {s * 0.44, s * 0.55}, {s * 0.36, s * 0.98}, {s * 0.22, s * 0.88}}),
            hex(0xE03A4E));
    c.paint(ArtCanvas::polygon({{s * 0.56, s * 0.55}, {s * 0.72, s * 0.55}, {s * 0.78, s * 0.88}, {s * 0.64, s * 0.98}}),
            hex(0x2E6FE0));
    // The rim's centre is slightly lower than the face's, so it shows 0.04 of the size above the
    // face and 0.08 below, which makes the disc look thick. The rim reaches down to 0.80, well
    // past the tails' start at 0.55, and so hides their upper ends.
    c.paint(ArtCanvas::circle(s / 2, s * 0.44, s * 0.36), rim);
    c.paint(ArtCanvas::circle(s / 2, s * 0.42, s * 0.30), ArtCanvas::vertical(s * 0.1, s * 0.72, face.lighter(0.35), face));
    c.paint(ArtCanvas::ellipse(s * 0.42, s * 0.30, s * 0.10, s * 0.06), hex(0xFFFFFF, 0.55));
}

// Draws a coin lying flat, seen at a slant; cx, cy is the centre of its upper face. It reaches ry
// above that point and depth + ry below: for rx 32 that is 13.4 up and 20.5 down.
void coin(ArtCanvas& c, double cx, double cy, double rx) {
    const double ry = rx * 0.42;
    const double depth = rx * 0.22;
    // The edge is the face's ellipse moved down by the coin's thickness, joined to a rectangle
    // that fills the sides between the two. The gold face then covers its upper part.
    c.paint(ArtCanvas::both(ArtCanvas::ellipse(cx, cy + depth, rx, ry), ArtCanvas::rect(cx - rx, cy, cx + rx, cy + depth)),
            kGoldDark);
    c.paint(ArtCanvas::ellipse(cx, cy, rx, ry), kGold);
    c.paint(ArtCanvas::minus(ArtCanvas::ellipse(cx, cy, rx * 0.72, ry * 0.72), ArtCanvas::ellipse(cx, cy, rx * 0.56, ry * 0.56)),
            hex(0xF2B02A));
}

void drawCoins(ArtCanvas& c) {
    const double w = c.width(), h = c.height();
    const double r = w * 0.2;
    // Three stacks, the middle one tallest.
    const double stacks[3][2] = {{w * 0.26, 4}, {w * 0.5, 6}, {w * 0.74, 3}};
    for (const auto& stack : stacks) {
        // Coins go from the bottom up, so a higher one covers the one below. The step of 0.32 r is
        // more than the thickness of 0.22 r, which leaves a strip of the lower coin's face in
        // view.
        for (int i = 0; i < static_cast<int>(stack[1]); ++i) {
            // The middle stack is recognised by its x and raised by 0.2 r. The comparison is exact
            // and works because both sides compute w * 0.5; moving that stack means changing both
            // places.
            coin(c, stack[0], h * 0.86 - i * r * 0.32 - (stack[0] == w * 0.5 ? r * 0.2 : 0), r);
        }
    }
    c.paint(ArtCanvas::star(w * 0.8, h * 0.18, w * 0.08, w * 0.03, 4), kWhite);
}

void drawChest(ArtCanvas& c) {
    const double w = c.width(), h = c.height();
    const Rgba wood = hex(0xB8672E), woodDark = hex(0x7E3F17), band = hex(0xFFC93C);
    // Coins heaped inside, showing over the box's back edge.
    for (int i = 0; i < 7; ++i) {
        coin(c, w * (0.26 + 0.08 * i), h * 0.42 - (i % 2) * h * 0.05, w * 0.09);
    }
    chunky(c, w * 0.12, h * 0.44, w * 0.88, h * 0.96, 14, 10, wood, woodDark.lighter(0.2), woodDark);
    c.paint(ArtCanvas::rect(w * 0.12, h * 0.56, w * 0.88, h * 0.63), band);
    // The upright bands end where the box's face does: at height 260, 0.92 h is 239.2 and the face
    // ends at 0.96 h - 10 = 239.6. The lip is in pixels and the bands are fractions, so another
    // picture height would separate them.
    c.paint(ArtCanvas::rect(w * 0.22, h * 0.44, w * 0.28, h * 0.92), band);
    c.paint(ArtCanvas::rect(w * 0.72, h * 0.44, w * 0.78, h * 0.92), band);
    c.paint(ArtCanvas::roundRect(w * 0.44, h * 0.52, w * 0.56, h * 0.70, 6), band.darker(0.1));
    c.paint(ArtCanvas::circle(w * 0.5, h * 0.6, w * 0.02), woodDark);
    // The open lid, tilted back.
    c.paint(ArtCanvas::polygon({{w * 0.10, h * 0.30}, {w * 0.90, h * 0.30}, {w * 0.84, h * 0.06}, {w * 0.16, h * 0.06}}),
            ArtCanvas::vertical(h * 0.06, h * 0.3, wood.lighter(0.15), woodDark));
    c.paint(ArtCanvas::rect(w * 0.10, h * 0.27, w * 0.90, h * 0.31), band);
    for (const double x : {0.2, 0.66, 0.82}) {
        c.paint(ArtCanvas::star(w * x, h * (x > 0.5 ? 0.14 : 0.2), w * 0.05, w * 0.016, 4), kWhite);
    }
}

// A flag on a pole, its cloth a checker board waving a little.
void checkerFlag(ArtCanvas& c, double x0, double y0, double size) {
    const double pole = size * 0.07;
    c.paint(ArtCanvas::roundRect(x0, y0, x0 + pole, y0 + size, pole / 2), hex(0x6B4A2B));
    const double fx0 = x0 + pole, fx1 = x0 + size * 0.95, fy0 = y0 + size * 0.04, fy1 = y0 + size * 0.58;
    // Five columns across set the cell size, and the same size is used downwards, so the squares
    // stay square. The cloth is 0.54 of the size tall, a little over three cells.
    const double cell = (fx1 - fx0) / 5;
    // One full sine period across the cloth, swinging by 3.5% of the flag's size. It is zero at
    // both ends, so the cloth meets the pole at its plain height.
    const auto wave = [=](double x) { return std::sin((x - fx0) / (fx1 - fx0) * std::numbers::pi * 2) * size * 0.035; };
    const Shape cloth = [=](double x, double y) {
        return x >= fx0 && x < fx1 && y >= fy0 + wave(x) && y < fy1 + wave(x);
    };
    c.paint(cloth, [=](double x, double y) {
        const int i = static_cast<int>((x - fx0) / cell);
        // Subtracting the same wave that bends the outline makes the squares follow the cloth;
        // without it the rows would stay level inside a wavy edge.
        const int j = static_cast<int>((y - fy0 - wave(x)) / cell);
        return (i + j) % 2 == 0 ? hex(0x1C1C22) : kWhite;
    });
}

// As with the close button, a lowered disc forms the lip, and 0.5 + 0.04 + 0.46 = 1 puts it right
// at the bottom edge. The ring lies inside the face's radius of 0.46, and the flag goes last, on
// top of both.
void badge(ArtCanvas& c, Rgba top, Rgba bottom, Rgba lip) {
    const double s = c.width();
    c.paint(ArtCanvas::circle(s / 2, s / 2 + s * 0.04, s * 0.46), lip);
    c.paint(ArtCanvas::circle(s / 2, s / 2, s * 0.46), ArtCanvas::vertical(0, s, top, bottom));
    c.paint(ArtCanvas::ring(s / 2, s / 2, s * 0.39, s * 0.43), hex(0xFFFFFF, 0.8));
    checkerFlag(c, s * 0.3, s * 0.24, s * 0.5);
}

void drawClock(ArtCanvas& c) {
    const double s = c.width();
    c.paint(ArtCanvas::roundRect(s * 0.42, s * 0.02, s * 0.58, s * 0.16, 3), kInk);
    // The white dial, radius 0.33 over 0.42, leaves an ink rim of 0.09 of the size, about 5.8
    // pixels at 64. The button above goes down to 0.16 and the rim starts at 0.14, so they join.
    c.paint(ArtCanvas::circle(s / 2, s * 0.56, s * 0.42), kInk);
    c.paint(ArtCanvas::circle(s / 2, s * 0.56, s * 0.33), kWhite);
    c.paint(ArtCanvas::stroke(s / 2, s * 0.56, s / 2, s * 0.32, s * 0.08), kInk);
    c.paint(ArtCanvas::stroke(s / 2, s * 0.56, s * 0.68, s * 0.62, s * 0.08), kInk);
}

void drawNotify(ArtCanvas& c) {
    const double s = c.width();
    c.paint(ArtCanvas::circle(s / 2, s / 2, s * 0.47), kWhite);
    c.paint(ArtCanvas::circle(s / 2, s / 2, s * 0.4), hex(0xF0283C));
    // Round ends lengthen the bar by half its width, so it covers 0.195 to 0.625. The dot starts
    // at 0.66, which leaves under 2 pixels between them at size 48; a thicker bar would soon close
    // that gap.
    c.paint(ArtCanvas::stroke(s / 2, s * 0.26, s / 2, s * 0.56, s * 0.13), kWhite);
    c.paint(ArtCanvas::circle(s / 2, s * 0.73, s * 0.07), kWhite);
}

void drawSearch(ArtCanvas& c) {
    const double s = c.width();
    // The handle comes first so that the lens lies over its inner end.
    c.paint(ArtCanvas::stroke(s * 0.6, s * 0.6, s * 0.88, s * 0.88, s * 0.15), hex(0x6B4A2B));
    c.paint(ArtCanvas::circle(s * 0.42, s * 0.42, s * 0.28), hex(0xBFE6FF, 0.75));
    // The ring starts at 0.26, inside the glass's radius of 0.28, so no gap shows between them.
    c.paint(ArtCanvas::ring(s * 0.42, s * 0.42, s * 0.26, s * 0.34), hex(0xFFFFFF));
    c.paint(ArtCanvas::ellipse(s * 0.34, s * 0.32, s * 0.08, s * 0.05), hex(0xFFFFFF, 0.8));
}

void drawTooltip(ArtCanvas& c) {
    const double w = c.width(), h = c.height();
    c.paint(ArtCanvas::roundRect(0, 0, w, h * 0.8, h * 0.25), hex(0x1B2A4A, 0.92));
    // The arrow starts at 0.78 h, slightly inside the body that ends at 0.8 h, so no seam shows.
    // Both parts need the same colour and alpha to read as one bubble.
    c.paint(ArtCanvas::polygon({{w * 0.42, h * 0.78}, {w * 0.58, h * 0.78}, {w * 0.5, h}}), hex(0x1B2A4A, 0.92));
}

// ---- Race pictures ---------------------------------------------------------------------------------

struct Look {
    const char* name;
    Rgba skyTop, skyBottom, seaTop, seaBottom, sailA, sailB;
    enum class Extra { Harbor, Lighthouse, Storm, Sunset } extra;
};

// x, y is the middle of the deck line, and `size` scales everything: the mast rises 1.5 sizes
// above it and the wash ends 0.54 below. The wash spreads 1.2 sizes to either side, the widest
// part of the boat.
void boat(ArtCanvas& c, double x, double y, double size, Rgba sail, Rgba hull) {
    c.paint(ArtCanvas::polygon({{x - size, y}, {x + size * 1.1, y}, {x + size * 0.8, y + size * 0.4}, {x - size * 0.7, y + size * 0.4}}),
            hull);
    c.paint(ArtCanvas::rect(x - size * 0.04, y - size * 1.5, x + size * 0.04, y), hex(0x5A3A20));
    c.paint(ArtCanvas::polygon({{x + size * 0.08, y - size * 1.45}, {x + size * 0.95, y - size * 0.1}, {x + size * 0.08, y - size * 0.1}}),
            sail);
    c.paint(ArtCanvas::polygon({{x - size * 0.08, y - size * 1.1}, {x - size * 0.08, y - size * 0.1}, {x - size * 0.75, y - size * 0.1}}),
            sail.lighter(0.5));
    // Painted last, so the foam covers the hull's lower edge at 0.4 of the size and the boat seems
    // to sit in the water.
    c.paint(ArtCanvas::ellipse(x, y + size * 0.42, size * 1.2, size * 0.12), hex(0xFFFFFF, 0.7));
}

// Paints from back to front: sky, the look's own scenery, sea, crests, buoys, boats, flag and
// border. Large areas and shapes that may cross the edge are clipped to `frame` to keep the
// corners round.
void racePicture(ArtCanvas& c, const Look& look) {
    const double w = c.width(), h = c.height();
    const Shape frame = ArtCanvas::roundRect(0, 0, w, h, 26);
    const double horizon = h * 0.52;
    // The sky runs one pixel past the horizon, so the sea's smoothed upper edge blends with sky
    // and not with transparent pixels.
    c.paint(ArtCanvas::within(ArtCanvas::rect(0, 0, w, horizon + 1), frame),
            ArtCanvas::vertical(0, horizon, look.skyTop, look.skyBottom));
    switch (look.extra) {
    case Look::Extra::Harbor:
        c.paint(ArtCanvas::circle(w * 0.8, h * 0.2, h * 0.1), hex(0xFFF3B0));
        for (const double x : {0.18, 0.3}) {
            c.paint(ArtCanvas::within(ArtCanvas::ellipse(w * x, h * 0.22, w * 0.08, h * 0.06), frame), hex(0xFFFFFF, 0.9));
        }
        // Shed and upper storey are stacked and end at the horizon, where the sea will begin.
        c.paint(ArtCanvas::rect(w * 0.02, horizon - h * 0.12, w * 0.2, horizon), hex(0x9B6B43));
        c.paint(ArtCanvas::rect(w * 0.06, horizon - h * 0.2, w * 0.14, horizon - h * 0.12), hex(0xE5533D));
        break;
    case Look::Extra::Lighthouse:
        // Centred on the horizon, so the sea painted later hides its lower half and leaves a low
        // hill.
        c.paint(ArtCanvas::ellipse(w * 0.14, horizon, w * 0.16, h * 0.08), hex(0x6C7A5A));
        for (int i = 0; i < 4; ++i) {
            const double y0 = horizon - h * 0.32 + i * h * 0.08;
            // Four tower blocks from the top down, widening by 0.004 w on either side. The bottom
            // of one matches the top of the next: block 0 ends at 0.106 w on the left, and block 1
            // starts at 0.11 - 0.004 = 0.106.
            c.paint(ArtCanvas::polygon({{w * (0.11 - i * 0.004), y0}, {w * (0.17 + i * 0.004), y0},
                                        {w * (0.174 + i * 0.004), y0 + h * 0.08}, {w * (0.106 - i * 0.004), y0 + h * 0.08}}),
                    i % 2 == 0 ? hex(0xF2F2F2) : hex(0xE0383C));
        }
        // The beam starts at the height of the lamp room and widens to the right; its alpha of 0.4
        // lets the sky show through.
        c.paint(ArtCanvas::polygon({{w * 0.18, horizon - h * 0.37}, {w * 0.6, horizon - h * 0.47}, {w * 0.6, horizon - h * 0.27}}),
                hex(0xFFF6C8, 0.4));
        c.paint(ArtCanvas::rect(w * 0.115, horizon - h * 0.4, w * 0.165, horizon - h * 0.32), hex(0xFFE27A));
        c.paint(ArtCanvas::polygon({{w * 0.1, horizon - h * 0.4}, {w * 0.18, horizon - h * 0.4}, {w * 0.14, horizon - h * 0.47}}),
                hex(0xE0383C));
        break;
    case Look::Extra::Storm:
        for (const double x : {0.15, 0.4, 0.7, 0.9}) {
            // The outer clouds cross the picture's sides, the last reaching 0.9 + 0.16 = 1.06 of
            // the width, so the clip to the frame is needed.
            c.paint(ArtCanvas::within(ArtCanvas::ellipse(w * x, h * 0.12, w * 0.16, h * 0.12), frame), hex(0x4A3F6B));
        }
        // Starts inside the clouds and is painted after them, so it seems to come out of them. It
        // ends at 0.48 h, above the horizon at 0.52 h.
        c.paint(ArtCanvas::polygon({{w * 0.62, h * 0.14}, {w * 0.56, h * 0.32}, {w * 0.61, h * 0.32}, {w * 0.55, h * 0.48},
                                    {w * 0.68, h * 0.26}, {w * 0.63, h * 0.26}, {w * 0.68, h * 0.14}}),
                hex(0xFFE94D));
        break;
    case Look::Extra::Sunset:
        // The sun's centre lies on the horizon, and the clip keeps the upper half. Its gradient
        // covers just that half.
        c.paint(ArtCanvas::within(ArtCanvas::circle(w * 0.5, horizon, h * 0.26), ArtCanvas::rect(0, 0, w, horizon)),
                ArtCanvas::vertical(horizon - h * 0.26, horizon, hex(0xFFE66B), hex(0xFF8A3D)));
        break;
    }
    c.paint(ArtCanvas::within(ArtCanvas::rect(0, horizon, w, h), frame),
            ArtCanvas::vertical(horizon, h, look.seaTop, look.seaBottom));
    // Wave crests in rows.
    for (int rowIndex = 0; rowIndex < 4; ++rowIndex) {
        const double y = horizon + h * (0.09 + rowIndex * 0.11);
        // Each row starts 23 pixels further right than the one before, so crests don't line up in
        // columns: at width 420 the rows begin at -21, 2, 25 and 48, with 67.2 between crests. The
        // first one starts off the canvas so the left edge isn't bare.
        for (double x = -w * 0.05 + rowIndex * 23; x < w; x += w * 0.16) {
            c.paint(ArtCanvas::within(ArtCanvas::stroke(x, y, x + w * 0.07, y - h * 0.012, h * 0.018), frame),
                    hex(0xFFFFFF, 0.55));
        }
    }
    // The finish line: a row of checkered buoys, and the boats racing for it.
    for (int i = 0; i < 6; ++i) {
        // Moving right and down together makes the line run towards the viewer, from 0.62 w to
        // 0.97 w. At width 420 the last buoy ends near 412, just inside the 6 pixel border.
        const double x = w * (0.62 + i * 0.07);
        const double y = horizon + h * (0.06 + i * 0.055);
        c.paint(ArtCanvas::circle(x, y, h * 0.022), i % 2 == 0 ? hex(0x1C1C22) : kWhite);
    }
    // Nearer boats are larger and lower: sizes 0.16, 0.11 and 0.08 of the height go with 0.30,
    // 0.16 and 0.13 below the horizon. Change size and position together to keep the depth.
    boat(c, w * 0.3, horizon + h * 0.3, h * 0.16, look.sailA, hex(0xF4F4F4));
    boat(c, w * 0.55, horizon + h * 0.16, h * 0.11, look.sailB, hex(0xE6E6E6));
    boat(c, w * 0.13, horizon + h * 0.13, h * 0.08, look.sailB.lighter(0.3), hex(0xE0E0E0));
    checkerFlag(c, w * 0.84, h * 0.08, h * 0.34);
    // The border goes last so that it covers whatever reaches the edge.
    c.paint(ArtCanvas::minus(frame, ArtCanvas::roundRect(6, 6, w - 6, h - 6, 22)), hex(0xFFFFFF));
}

// The tutorial's pointing hand: a filled white hand with a dark rim, so it reads over water and sky.
void drawHand(ArtCanvas& c) {
    // Builds the whole hand as one shape, made bigger by `grow` on all sides; strokes take a full
    // width, hence 2 * grow there. Coordinates are plain pixels for the 170 by 216 picture in main
    // and don't scale with the canvas.
    auto hand = [](double grow) {
        return ArtCanvas::both(
            ArtCanvas::both(ArtCanvas::stroke(70, 26, 70, 120, 34 + 2 * grow),            // the pointing finger
                            ArtCanvas::roundRect(38 - grow, 100 - grow, 140 + grow, 196 + grow, 30 + grow)), // the palm
            ArtCanvas::both(ArtCanvas::stroke(40, 150, 20, 112, 30 + 2 * grow),            // the thumb
                            ArtCanvas::both(ArtCanvas::circle(104, 108, 20 + grow), ArtCanvas::circle(132, 116, 18 + grow))));
    };
    // The grown hand is painted first and the plain one over it, leaving a 9 pixel rim around the
    // joined outline, with no lines where the parts overlap. The fingertip then reaches 26 - 17 -
    // 9 = 0, exactly the top edge, so a wider rim would be cut off.
    c.paint(hand(9), hex(0x1B2A4A));
    c.paint(hand(0), ArtCanvas::vertical(20, 196, hex(0xFFFFFF), hex(0xDCE6F2)));
    c.paint(ArtCanvas::stroke(104, 128, 104, 150, 4), hex(0x9AA8BC)); // the folded fingers' creases
    c.paint(ArtCanvas::stroke(130, 132, 130, 150, 4), hex(0x9AA8BC));
}

// Reports a failed file by its path on stderr and leaves it to main to stop.
bool write(const ArtCanvas& canvas, const std::filesystem::path& folder, const std::string& name) {
    const auto path = folder / (name + ".png");
    if (!canvas.writePng(path.string())) {
        std::fprintf(stderr, "raceart: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder = argc > 1 ? argv[1] : "content/sprites/race";
    std::filesystem::create_directories(folder);
    // A file name without extension, a canvas size and the function that fills the canvas. The
    // drawing functions take no size of their own, so most read it from the canvas they are given.
    struct Picture {
        std::string name;
        int width, height;
        std::function<void(ArtCanvas&)> draw;
    };
    const std::vector<Look> looks = {
        {"harbor", hex(0x6EC6FF), hex(0xCDEBFF), hex(0x2A9BE0), hex(0x1560B8), hex(0xFF5A4E), hex(0xFFC93C), Look::Extra::Harbor},
        {"lighthouse", hex(0x7FE0D8), hex(0xE2FBF5), hex(0x1FB5A8), hex(0x0D7A78), hex(0x3E7BFA), hex(0xFF8A3D), Look::Extra::Lighthouse},
        {"storm", hex(0x5B4A8C), hex(0xA898D6), hex(0x4B3F8F), hex(0x271F5A), hex(0xFFE94D), hex(0x5AD6FF), Look::Extra::Storm},
        {"sunset", hex(0xFF9B6B), hex(0xFFE0A8), hex(0xE86A5A), hex(0x8E3A6B), hex(0x2E6FE0), hex(0xFFFFFF), Look::Extra::Sunset},
    };
    // The size decides the result as much as the function does: three panels share drawPanel,
    // whose borders are in pixels and so stay equally thick on all of them.
    std::vector<Picture> pictures = {
        {"panel_join", 480, 740, drawPanel},
        {"panel_progress", 490, 830, drawPanel},
        {"panel_reward", 450, 600, drawPanel},
        {"ribbon", 520, 140, drawRibbon},
        {"button_green", 360, 120, [](ArtCanvas& c) { button(c, hex(0x8BEA55), hex(0x3DBB2C), hex(0x24851B)); }},
        {"button_gold", 360, 120, [](ArtCanvas& c) { button(c, hex(0xFFE06B), hex(0xFFB020), hex(0xC77A0E)); }},
        {"close", 96, 96, drawCloseButton},
        {"bar_track", 380, 28, [](ArtCanvas& c) { pill(c, hex(0x1B2A4A, 0.28), false); }},
        {"bar_fill", 380, 28, [](ArtCanvas& c) { pill(c, kWhite, true); }},
        {"row", 430, 70, drawRow},
        {"pill", 250, 66, [](ArtCanvas& c) { pill(c, kWhite, false); }},
        {"medal_1", 96, 96, [](ArtCanvas& c) { medal(c, hex(0xFFC93C), hex(0xC98A12)); }},
        {"medal_2", 96, 96, [](ArtCanvas& c) { medal(c, hex(0xC9D3DE), hex(0x8593A3)); }},
        {"medal_3", 96, 96, [](ArtCanvas& c) { medal(c, hex(0xE39A5B), hex(0xA45F2A)); }},
        {"coins", 160, 128, drawCoins},
        {"chest", 320, 260, drawChest},
        {"icon_joined", 160, 160, [](ArtCanvas& c) { badge(c, hex(0xFFD25A), hex(0xFF9526), hex(0xC2621A)); }},
        {"icon_unjoined", 160, 160, [](ArtCanvas& c) { badge(c, hex(0x67C3FF), hex(0x2F7BEA), hex(0x1B4FA8)); }},
        {"clock", 64, 64, drawClock},
        {"notify", 48, 48, drawNotify},
        {"search", 128, 128, drawSearch},
        {"tooltip", 240, 100, drawTooltip},
        {"hand", 170, 216, drawHand},
    };
    for (const Look& look : looks) {
        // The look is captured by value, so the stored function keeps its own copy after the loop
        // moves on.
        pictures.push_back({std::string("picture_") + look.name, 420, 230, [look](ArtCanvas& c) { racePicture(c, look); }});
    }
    for (const Picture& picture : pictures) {
        // A new canvas for each picture, so nothing painted earlier carries over. The first failed
        // write ends the run with exit code 1, and pictures already written stay in the folder.
        ArtCanvas canvas(picture.width, picture.height);
        picture.draw(canvas);
        if (!write(canvas, folder, picture.name)) {
            return 1;
        }
    }
    std::printf("raceart: %zu pictures in %s\n", pictures.size(), folder.string().c_str());
    return 0;
}
