/*
 * Turns inside-tests into smooth-edged RGBA pixels and writes them out as a PNG. The builders
 * return closures holding copies of their numbers, with the canvas's aspect ratio already worked
 * in where a length is in height units, so such a shape comes out right only on a canvas of the
 * same proportions. Nothing is drawn until paint calls the closure. Each paint blends over what
 * earlier calls left in the buffer, so the order of calls decides what stays visible.
 */
#include "FlagCanvas.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace flaggen {

namespace {
constexpr int samplesPerAxis = 4;
}

FlagCanvas::FlagCanvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height * 4), 255) {}

void FlagCanvas::clear() { std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0}); }

void FlagCanvas::fill(Color color) { paint([](double, double) { return true; }, color); }

void FlagCanvas::paint(const Shape& shape, Color color) {
    for (int py = 0; py < height_; ++py) {
        for (int px = 0; px < width_; ++px) {
            int inside = 0;
            for (int sy = 0; sy < samplesPerAxis; ++sy) {
                for (int sx = 0; sx < samplesPerAxis; ++sx) {
                    // Samples sit at the centres of a 4x4 grid inside the pixel, at offsets 0.125,
                    // 0.375, 0.625 and 0.875.
                    const double x = (px + (sx + 0.5) / samplesPerAxis) / width_;
                    const double y = (py + (sy + 0.5) / samplesPerAxis) / height_;
                    inside += shape(x, y) ? 1 : 0;
                }
            }
            // Without this skip, a clear pixel the shape never touches would still take on the
            // shape's colour under zero opacity.
            if (inside == 0) {
                continue;
            }
            const double coverage = static_cast<double>(inside) / (samplesPerAxis * samplesPerAxis);
            std::uint8_t* pixel = &pixels_[static_cast<std::size_t>((py * width_ + px) * 4)];
            const std::uint8_t channels[3] = {color.r, color.g, color.b};
            // Over a clear pixel the colour is the shape's own; the cover adds to the opacity.
            const double below = pixel[3] / 255.0;
            for (int c = 0; c < 3; ++c) {
                const double under = below > 0 ? pixel[c] : channels[c];
                pixel[c] = static_cast<std::uint8_t>(std::lround(under + (channels[c] - under) * coverage));
            }
            // Half cover (8 of 16 samples) over a clear pixel gives 127.5, stored as 128; an
            // opaque pixel stays at 255.
            pixel[3] = static_cast<std::uint8_t>(std::lround(255.0 * (below + (1.0 - below) * coverage)));
        }
    }
}

bool FlagCanvas::writePng(const std::string& path) const {
    return stbi_write_png(path.c_str(), width_, height_, 4, pixels_.data(), width_ * 4) != 0;
}

// The far edges are excluded, so rectangles that share an edge never both claim a sample.
Shape FlagCanvas::rect(double x0, double y0, double x1, double y1) {
    return [=](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
}

Shape FlagCanvas::circle(double cx, double cy, double radiusH) const {
    const double a = aspect();
    return [=](double x, double y) {
        // Scales x into height units: at 64x40 the aspect is 1.6, so a radius of 0.25 spans 0.156
        // of the width.
        const double dx = (x - cx) * a;
        const double dy = y - cy;
        return dx * dx + dy * dy <= radiusH * radiusH;
    };
}

Shape FlagCanvas::ring(double cx, double cy, double innerH, double outerH) const {
    return minus(circle(cx, cy, outerH), circle(cx, cy, innerH));
}

Shape FlagCanvas::star(double cx, double cy, double outerH, double innerH, int points, double turnDegrees) const {
    const double a = aspect();
    std::vector<std::array<double, 2>> corners;
    const double turn = turnDegrees * std::numbers::pi / 180.0;
    for (int i = 0; i < points * 2; ++i) {
        const double radius = (i % 2 == 0) ? outerH : innerH;
        // y grows downward, so starting at minus a quarter turn puts the first tip at the top, and
        // a positive turn goes clockwise. Five points give ten corners, 36 degrees apart.
        const double angle = turn - std::numbers::pi / 2 + i * std::numbers::pi / points;
        corners.push_back({cx + radius * std::cos(angle) / a, cy + radius * std::sin(angle)});
    }
    return polygon(std::move(corners));
}

Shape FlagCanvas::band(double x0, double y0, double x1, double y1, double widthH) const {
    const double a = aspect();
    // Work in height units on both axes so the band's width is the same whatever its slope.
    const double ax = x0 * a, bx = x1 * a;
    const double dx = bx - ax, dy = y1 - y0;
    const double length = std::hypot(dx, dy);
    return [=](double x, double y) {
        const double px = x * a - ax, py = y - y0;
        const double along = (px * dx + py * dy) / length;
        const double across = std::abs(px * dy - py * dx) / length;
        return along >= 0 && along <= length && across <= widthH / 2;
    };
}

Shape FlagCanvas::polygon(std::vector<std::array<double, 2>> points) const {
    return [points = std::move(points)](double x, double y) {
        // Even-odd rule.
        bool inside = false;
        // j trails i and starts at the last point, which closes the outline; with no points the
        // loop never runs.
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const auto& p = points[i];
            const auto& q = points[j];
            // The first test also rules out level edges, whose zero height would be the divisor.
            if ((p[1] > y) != (q[1] > y) && x < (q[0] - p[0]) * (y - p[1]) / (q[1] - p[1]) + p[0]) {
                inside = !inside;
            }
        }
        return inside;
    };
}

Shape FlagCanvas::minus(Shape keep, Shape cut) {
    return [keep = std::move(keep), cut = std::move(cut)](double x, double y) { return keep(x, y) && !cut(x, y); };
}

} // namespace flaggen
