/*
 * Turns inside-tests into a PNG. The static builders return closures that hold their own copies of
 * the numbers or shapes given, so they can be nested freely and kept after the call. Each paint
 * call blends its shape over what earlier calls left, so call order decides what ends up on top.
 * The buffer holds premultiplied doubles until writePng converts it to 8-bit straight alpha;
 * writing changes nothing in the canvas.
 */
#include "ArtCanvas.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace raceart {

namespace {
constexpr int kSamples = 4;
}

// Takes 0xRRGGBB: 0xFFC93C gives 1.0, 201/255 and 60/255. Bits above the low 24 are ignored, so
// opacity must come through alpha.
Rgba hex(std::uint32_t rgb, double alpha) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

ArtCanvas::ArtCanvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height * 4), 0.0) {}

void ArtCanvas::paint(const Shape& shape, Rgba color) {
    paint(shape, [color](double, double) { return color; });
}

// Tests every pixel of the canvas however small the shape is, so cost follows canvas size. Parts
// of a shape outside the canvas are simply cropped.
void ArtCanvas::paint(const Shape& shape, const Paint& paint) {
    for (int py = 0; py < height_; ++py) {
        for (int px = 0; px < width_; ++px) {
            int inside = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    inside += shape(px + (sx + 0.5) / kSamples, py + (sy + 0.5) / kSamples) ? 1 : 0;
                }
            }
            if (inside == 0) {
                continue;
            }
            // The colour is taken once, at the pixel centre. On an edge that centre can lie just
            // outside the shape, so a Paint must cope with such points.
            const Rgba c = paint(px + 0.5, py + 0.5);
            // Coverage scales opacity: alpha 0.5 with 8 of 16 samples inside gives 0.25.
            const double alpha = std::clamp(c.a, 0.0, 1.0) * inside / (kSamples * kSamples);
            double* pixel = &pixels_[static_cast<std::size_t>((py * width_ + px) * 4)];
            const double source[4] = {c.r * alpha, c.g * alpha, c.b * alpha, alpha};
            for (int i = 0; i < 4; ++i) {
                pixel[i] = source[i] + pixel[i] * (1.0 - alpha);
            }
        }
    }
}

bool ArtCanvas::writePng(const std::string& path) const {
    std::vector<std::uint8_t> bytes(pixels_.size());
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        const double alpha = pixels_[i + 3];
        for (int c = 0; c < 3; ++c) {
            // PNG stores straight colour, so the premultiplication is divided out. The test avoids
            // 0/0 on untouched pixels, which become transparent black.
            const double straight = alpha > 0 ? pixels_[i + c] / alpha : 0.0;
            bytes[i + c] = static_cast<std::uint8_t>(std::lround(std::clamp(straight, 0.0, 1.0) * 255));
        }
        bytes[i + 3] = static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
    }
    return stbi_write_png(path.c_str(), width_, height_, 4, bytes.data(), width_ * 4) != 0;
}

Shape ArtCanvas::rect(double x0, double y0, double x1, double y1) {
    // Half-open, so two rectangles sharing an edge never both claim a sample.
    return [=](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
}

Shape ArtCanvas::roundRect(double x0, double y0, double x1, double y1, double radius) {
    return [=](double x, double y) {
        if (x < x0 || x >= x1 || y < y0 || y >= y1) {
            return false;
        }
        // Finds the nearest point of the rectangle shrunk by the radius. std::clamp needs ordered
        // bounds, so the radius may be at most half the shorter side.
        const double cx = std::clamp(x, x0 + radius, x1 - radius);
        const double cy = std::clamp(y, y0 + radius, y1 - radius);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
    };
}

Shape ArtCanvas::circle(double cx, double cy, double radius) { return ellipse(cx, cy, radius, radius); }

Shape ArtCanvas::ellipse(double cx, double cy, double rx, double ry) {
    return [=](double x, double y) {
        const double dx = (x - cx) / rx;
        const double dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1.0;
    };
}

Shape ArtCanvas::ring(double cx, double cy, double inner, double outer) {
    return minus(circle(cx, cy, outer), circle(cx, cy, inner));
}

Shape ArtCanvas::polygon(std::vector<std::array<double, 2>> points) {
    return [points = std::move(points)](double x, double y) {
        bool inside = false;
        // Even-odd crossing count, so winding does not matter. j starts at the last point to
        // include the closing edge; with no points the loop never runs.
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const auto& a = points[i];
            const auto& b = points[j];
            // The first test skips horizontal edges, which also keeps the division from having a
            // zero divisor.
            if ((a[1] > y) != (b[1] > y) && x < (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]) + a[0]) {
                inside = !inside;
            }
        }
        return inside;
    };
}

Shape ArtCanvas::stroke(double x0, double y0, double x1, double y1, double width) {
    return [=](double x, double y) {
        const double dx = x1 - x0, dy = y1 - y0;
        const double length2 = dx * dx + dy * dy;
        // Position of the nearest point along the segment, 0 to 1. A zero-length segment gives a
        // round dot.
        const double t = length2 > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / length2, 0.0, 1.0) : 0.0;
        const double ex = x - (x0 + t * dx), ey = y - (y0 + t * dy);
        return ex * ex + ey * ey <= width * width / 4;
    };
}

Shape ArtCanvas::star(double cx, double cy, double outer, double inner, int points) {
    std::vector<std::array<double, 2>> corners;
    for (int i = 0; i < points * 2; ++i) {
        const double radius = i % 2 == 0 ? outer : inner;
        // Starts straight up, since y grows downward; 4 points step by 45 degrees.
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / points;
        corners.push_back({cx + radius * std::cos(angle), cy + radius * std::sin(angle)});
    }
    return polygon(std::move(corners));
}

Shape ArtCanvas::minus(Shape keep, Shape cut) {
    return [keep = std::move(keep), cut = std::move(cut)](double x, double y) { return keep(x, y) && !cut(x, y); };
}

// A union: a point in either shape counts. For the overlap use within.
Shape ArtCanvas::both(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](double x, double y) { return a(x, y) || b(x, y); };
}

Shape ArtCanvas::within(Shape shape, Shape clip) {
    return [shape = std::move(shape), clip = std::move(clip)](double x, double y) { return shape(x, y) && clip(x, y); };
}

Paint ArtCanvas::vertical(double y0, double y1, Rgba top, Rgba bottom) {
    return [=](double, double y) {
        const double t = std::clamp((y - y0) / (y1 - y0), 0.0, 1.0);
        return Rgba{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t,
                    top.a + (bottom.a - top.a) * t};
    };
}

} // namespace raceart
