#pragma once
// A transparent RGBA picture painted with shapes given as inside-tests in pixel coordinates (x right,
// y down). Each pixel is sampled 4x4 times, so edges come out smooth; colours carry alpha and are laid
// over what is already there.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace raceart {

struct Rgba {
    double r, g, b, a = 1.0; // 0..1

    Rgba withAlpha(double alpha) const { return {r, g, b, alpha}; }
    Rgba darker(double amount) const { return {r * (1 - amount), g * (1 - amount), b * (1 - amount), a}; }
    Rgba lighter(double amount) const { return {r + (1 - r) * amount, g + (1 - g) * amount, b + (1 - b) * amount, a}; }
};

Rgba hex(std::uint32_t rgb, double alpha = 1.0);

using Shape = std::function<bool(double x, double y)>;
// Colour at a point, for gradients.
using Paint = std::function<Rgba(double x, double y)>;

class ArtCanvas {
public:
    ArtCanvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    void paint(const Shape& shape, Rgba color);
    void paint(const Shape& shape, const Paint& paint);
    bool writePng(const std::string& path) const;

    static Shape rect(double x0, double y0, double x1, double y1);
    static Shape roundRect(double x0, double y0, double x1, double y1, double radius);
    static Shape circle(double cx, double cy, double radius);
    static Shape ellipse(double cx, double cy, double rx, double ry);
    static Shape ring(double cx, double cy, double inner, double outer);
    static Shape polygon(std::vector<std::array<double, 2>> points);
    // A bar of the given width along a segment, with round ends.
    static Shape stroke(double x0, double y0, double x1, double y1, double width);
    static Shape star(double cx, double cy, double outer, double inner, int points);
    static Shape minus(Shape keep, Shape cut);
    static Shape both(Shape a, Shape b);
    static Shape within(Shape shape, Shape clip);

    // Top to bottom between two colours over [y0, y1].
    static Paint vertical(double y0, double y1, Rgba top, Rgba bottom);

private:
    int width_;
    int height_;
    std::vector<double> pixels_; // premultiplied RGBA rows
};

} // namespace raceart
