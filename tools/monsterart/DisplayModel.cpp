/*
 * Shrinks a cloud of coloured voxels into a coarse grid, then turns that grid into JSON text or
 * RGBA pixels. Reduce comes first: it sets the grid's size, picks a colour for each cell by vote
 * and cuts the palette down to what kKeys can name. ToVoxelDocument and Thumbnail just read the
 * finished model, share nothing else and can run in either order. Both rely on Reduce's rules: a
 * cell holds a colour index plus one, 0 means empty, and the palette is no longer than kKeys.
 */
#include "DisplayModel.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <sstream>

namespace monsterart {

namespace {

// Palette keys of the display document: one character per colour.
constexpr const char* kKeys = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

} // namespace

// maxEdge must be above zero, since it is a divisor here. No voxels gives a model of size 0, which
// both writers accept.
DisplayModel Reduce(const std::vector<Voxel>& voxels, int maxEdge) {
    DisplayModel model;
    if (voxels.empty()) return model;
    std::array<int, 3> low{INT_MAX, INT_MAX, INT_MAX}, high{INT_MIN, INT_MIN, INT_MIN};
    for (const Voxel& voxel : voxels)
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], voxel.cell[axis]);
            high[axis] = std::max(high[axis], voxel.cell[axis]);
        }
    int longest = 0;
    for (int axis = 0; axis < 3; ++axis) longest = std::max(longest, high[axis] - low[axis] + 1);
    // Rounds up so the longest side fits: 95 voxels at maxEdge 40 give (95 + 39) / 40 = 3, and 94
    // / 3 + 1 = 32 cells. Small monsters keep step 1.
    model.step = std::max(1, (longest + maxEdge - 1) / maxEdge);
    model.width = (high[0] - low[0]) / model.step + 1;
    model.height = (high[1] - low[1]) / model.step + 1;
    model.depth = (high[2] - low[2]) / model.step + 1;

    std::map<Rgb, int> colorIndex;
    std::map<std::size_t, std::map<int, int>> votes; // cell -> colour -> voxels
    for (const Voxel& voxel : voxels) {
        // The map's size before insertion becomes the new colour's index, which matches its place
        // in model.colors because both grow together.
        auto [found, added] = colorIndex.emplace(voxel.color, static_cast<int>(colorIndex.size()));
        if (added) model.colors.push_back(voxel.color);
        const int x = (voxel.cell[0] - low[0]) / model.step, y = (voxel.cell[1] - low[1]) / model.step,
                  z = (voxel.cell[2] - low[2]) / model.step;
        // Must stay the same formula as DisplayModel::at, which reads these cells back.
        votes[static_cast<std::size_t>((y * model.depth + z) * model.width + x)][found->second] += 1;
    }
    model.cells.assign(static_cast<std::size_t>(model.width * model.height * model.depth), 0);
    for (const auto& [cell, colours] : votes) {
        // On a tie max_element keeps the first entry, so the colour met earliest in the input
        // wins.
        const auto most = std::max_element(colours.begin(), colours.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        model.cells[cell] = most->first + 1;
    }
    // More colours than keys: the later ones take the nearest earlier one's key.
    const int keys = static_cast<int>(std::char_traits<char>::length(kKeys));
    for (int& cell : model.cells) {
        if (cell <= keys) continue;
        // The palette must still be full length here: cell 70 looks up colors[69] and compares it
        // with the first 62. That is why the resize waits until after this loop.
        const Rgb wanted = model.colors[static_cast<std::size_t>(cell - 1)];
        int best = 0, bestDistance = INT_MAX;
        for (int i = 0; i < keys; ++i) {
            const Rgb& c = model.colors[static_cast<std::size_t>(i)];
            const int d = (c[0] - wanted[0]) * (c[0] - wanted[0]) + (c[1] - wanted[1]) * (c[1] - wanted[1]) +
                          (c[2] - wanted[2]) * (c[2] - wanted[2]);
            if (d < bestDistance) bestDistance = d, best = i;
        }
        cell = best + 1;
    }
    if (static_cast<int>(model.colors.size()) > keys) model.colors.resize(static_cast<std::size_t>(keys));
    return model;
}

std::string ToVoxelDocument(const DisplayModel& model, const std::string& name) {
    std::ostringstream out;
    out << "{\"name\": \"" << name << "\", \"voxelSize\": 1, \"pivot\": [" << model.width / 2.0 << ", 0, "
        << model.depth / 2.0 << "], \"size\": [" << model.width << ", " << model.height << ", " << model.depth
        << "],\n \"palette\": {";
    for (std::size_t i = 0; i < model.colors.size(); ++i) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%02x%02x%02x", model.colors[i][0], model.colors[i][1], model.colors[i][2]);
        // kKeys[i] stays in range because Reduce leaves at most as many colours as keys.
        out << (i ? ", " : "") << '"' << kKeys[i] << "\": \"" << hex << '"';
    }
    out << "},\n \"layers\": [";
    for (int y = 0; y < model.height; ++y) {
        out << (y ? ",\n  [" : "\n  [");
        // The first row of a layer is the far end (the highest z), the last row z = 0.
        for (int row = 0; row < model.depth; ++row) {
            const int z = model.depth - 1 - row;
            std::string line;
            for (int x = 0; x < model.width; ++x) {
                const int cell = model.at(x, y, z);
                // The dot is not among kKeys, so an empty cell can't be read as a colour.
                line += cell ? kKeys[cell - 1] : '.';
            }
            out << (row ? ", \"" : "\"") << line << '"';
        }
        out << ']';
    }
    out << "\n ]}\n";
    return out.str();
}

std::vector<std::uint8_t> Thumbnail(const DisplayModel& model, int size) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size * size * 4), 0);
    const int edge = std::max(model.width, model.height);
    if (edge == 0) return pixels;
    // The larger of width and height fills 90% of the square: size 128 and 40 cells give 2.88
    // pixels per cell. Depth plays no part, as the view is flat.
    const double scale = size * 0.9 / edge;
    const double left = (size - model.width * scale) / 2, bottom = (size - model.height * scale) / 2;
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            const int x = static_cast<int>((px - left) / scale);
            const int y = static_cast<int>((size - 1 - py - bottom) / scale);
            // The cast truncates towards zero, so a pixel just left of the model, at -0.4 cells,
            // would land in column 0. Comparing with left and bottom first keeps that margin
            // clear.
            if (px < left || x < 0 || x >= model.width || size - 1 - py < bottom || y < 0 || y >= model.height) continue;
            for (int z = 0; z < model.depth; ++z) {
                const int cell = model.at(x, y, z);
                if (!cell) continue;
                // Nearer cells brighter, and the tops of ledges catch the light.
                const bool top = y + 1 >= model.height || !model.at(x, y + 1, z);
                // Halfway into a depth of 40, z = 20 gives 1 - 0.35 * 0.5 = 0.825 for a top cell
                // and 0.82 * 0.825, about 0.68, for one with a cell above it.
                const double shade = (top ? 1.0 : 0.82) * (1.0 - 0.35 * z / std::max(1, model.depth));
                const Rgb& c = model.colors[static_cast<std::size_t>(cell - 1)];
                std::uint8_t* p = &pixels[static_cast<std::size_t>((py * size + px) * 4)];
                for (int i = 0; i < 3; ++i) p[i] = static_cast<std::uint8_t>(std::min(255.0, c[static_cast<std::size_t>(i)] * shade));
                p[3] = 255;
                // The nearest filled cell hides those behind it.
                break;
            }
        }
    return pixels;
}

} // namespace monsterart
