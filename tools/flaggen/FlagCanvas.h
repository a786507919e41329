#pragma once
// A small RGBA picture painted with shapes given as inside-tests. Every pixel is sampled 4x4 times,
// so edges come out smooth even at 64x40.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace flaggen {

struct Color {
    std::uint8_t r, g, b;
};

// Coordinates: x across the width and y down the height, both 0..1 over the picture.
using Shape = std::function<bool(double x, double y)>;

class FlagCanvas {
public:
    FlagCanvas(int width, int height);

    double aspect() const { return static_cast<double>(width_) / height_; }

    void fill(Color color);
    // Every pixel transparent (a new canvas is opaque white).
    void clear();
    void paint(const Shape& shape, Color color);
    bool writePng(const std::string& path) const;

    // Shape builders. Lengths given as "h" are in units of the picture's height so round things stay round.
    static Shape rect(double x0, double y0, double x1, double y1);
    Shape circle(double cx, double cy, double radiusH) const;
    Shape ring(double cx, double cy, double innerH, double outerH) const;
    Shape star(double cx, double cy, double outerH, double innerH, int points, double turnDegrees = 0) const;
    // A bar of the given width along the segment from (x0, y0) to (x1, y1), cut square at its ends.
    Shape band(double x0, double y0, double x1, double y1, double widthH) const;
    Shape polygon(std::vector<std::array<double, 2>> points) const;
    static Shape minus(Shape keep, Shape cut);

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_; // RGBA rows
};

} // namespace flaggen
