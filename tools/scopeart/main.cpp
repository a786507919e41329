// Paints the sniper scope's crosshairs, one per group of boats, each plainer than the next boat's:
// bars and a dot, then a ring around them, then a double ring with ticks. Every line has a dark rim so
// it reads over a red monster as well as over the sky. Usage: scopeart [output folder]
// (default content/sprites/scope).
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

constexpr int kSize = 256;
constexpr double kCentre = kSize / 2.0;
constexpr double kRim = 3.0;
const Rgba kRimColor = hex(0x1B2A4A, 0.85);

// A line of the given width from `inner` to `outer` pixels out from the centre, at `degrees`.
struct Spoke {
    double degrees, inner, outer, width;
};

Shape spoke(const Spoke& s, double grow) {
    const double a = s.degrees * std::numbers::pi / 180.0;
    const double dx = std::cos(a), dy = std::sin(a);
    return ArtCanvas::stroke(kCentre + dx * s.inner, kCentre + dy * s.inner, kCentre + dx * s.outer,
                             kCentre + dy * s.outer, s.width + grow * 2);
}

// Paints every shape twice: first grown by the rim in the rim colour, then itself.
void rimmed(ArtCanvas& c, const std::vector<std::function<Shape(double grow)>>& shapes, Rgba color) {
    for (const auto& shape : shapes) c.paint(shape(kRim), kRimColor);
    for (const auto& shape : shapes) c.paint(shape(0), color);
}

std::function<Shape(double)> ring(double inner, double outer) {
    return [=](double grow) { return ArtCanvas::ring(kCentre, kCentre, inner - grow, outer + grow); };
}

std::function<Shape(double)> dot(double radius) {
    return [=](double grow) { return ArtCanvas::circle(kCentre, kCentre, radius + grow); };
}

std::function<Shape(double)> spokeShape(Spoke s) {
    return [=](double grow) { return spoke(s, grow); };
}

void addCross(std::vector<std::function<Shape(double)>>& shapes, double inner, double outer, double width, double turn = 0) {
    for (int i = 0; i < 4; ++i) shapes.push_back(spokeShape({turn + 90.0 * i, inner, outer, width}));
}

void drawPlain(ArtCanvas& c) {
    std::vector<std::function<Shape(double)>> shapes;
    addCross(shapes, 22, 104, 9);
    shapes.push_back(dot(6));
    rimmed(c, shapes, hex(0xFFFFFF));
}

void drawRinged(ArtCanvas& c) {
    std::vector<std::function<Shape(double)>> shapes;
    shapes.push_back(ring(84, 93));
    addCross(shapes, 20, 76, 8);
    addCross(shapes, 98, 120, 8);
    shapes.push_back(dot(6));
    rimmed(c, shapes, hex(0xFFD54A));
}

void drawMarksman(ArtCanvas& c) {
    std::vector<std::function<Shape(double)>> shapes;
    shapes.push_back(ring(104, 111));
    shapes.push_back(ring(58, 63));
    addCross(shapes, 16, 50, 7);
    addCross(shapes, 70, 122, 7);
    for (int i = 0; i < 4; ++i) shapes.push_back(spokeShape({45.0 + 90.0 * i, 92, 114, 6}));
    rimmed(c, shapes, hex(0x7FE8FF));
    c.paint(ArtCanvas::circle(kCentre, kCentre, 6 + kRim), kRimColor);
    c.paint(ArtCanvas::circle(kCentre, kCentre, 6), hex(0xFF4D3D));
}

} // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder = argc > 1 ? argv[1] : "content/sprites/scope";
    std::filesystem::create_directories(folder);
    const std::vector<std::pair<std::string, std::function<void(ArtCanvas&)>>> pictures = {
        {"crosshair_1", drawPlain}, {"crosshair_2", drawRinged}, {"crosshair_3", drawMarksman}};
    for (const auto& [name, draw] : pictures) {
        ArtCanvas canvas(kSize, kSize);
        draw(canvas);
        const std::string path = (folder / (name + ".png")).string();
        if (!canvas.writePng(path)) {
            std::fprintf(stderr, "scopeart: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    std::printf("scopeart: %zu pictures in %s\n", pictures.size(), folder.string().c_str());
    return 0;
}
