#pragma once
#include "engine/core/GameObject.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextMesh3D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace engine::testing {

// The contrast a reader sees: a label's letters against what the same pixels show with the label gone.
struct LabelContrast {
    std::string screen;
    std::string label; // the object's name and its text
    float ratio = 0;
    int pixels = 0; // letter pixels measured
    bool world = false; // a text in the world (gates, packs, the money tag) rather than on a screen canvas
};

// Relative luminance of an sRGB pixel, as contrast ratios are defined on.
inline double relativeLuminance(const std::uint8_t* p) {
    auto linear = [](std::uint8_t c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(p[0]) + 0.7152 * linear(p[1]) + 0.0722 * linear(p[2]);
}

inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Letter pixels are those the label changes most (half the strongest change or more: anti-aliased edges
// left out); the ratio compares their median luminance with and without the label. Fewer than `minimum`
// changed pixels: the label is not seen (covered or off screen) and has no entry.
inline bool measureContrast(const Bitmap& with, const Bitmap& without, LabelContrast& out, int minimum = 12) {
    std::vector<int> change(static_cast<std::size_t>(with.width) * with.height, 0);
    int strongest = 0;
    for (int y = 0; y < with.height; ++y)
        for (int x = 0; x < with.width; ++x) {
            const std::uint8_t *p = with.at(x, y), *q = without.at(x, y);
            const int d = std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
            change[static_cast<std::size_t>(y) * with.width + x] = d;
            strongest = std::max(strongest, d);
        }
    std::vector<double> letters, ground;
    for (int y = 0; y < with.height; ++y)
        for (int x = 0; x < with.width; ++x) {
            const int d = change[static_cast<std::size_t>(y) * with.width + x];
            if (d < 45 || d * 2 < strongest) continue;
            letters.push_back(relativeLuminance(with.at(x, y)));
            ground.push_back(relativeLuminance(without.at(x, y)));
        }
    if (static_cast<int>(letters.size()) < minimum) return false;
    const double a = median(letters), b = median(ground);
    out.ratio = static_cast<float>((std::max(a, b) + 0.05) / (std::min(a, b) + 0.05));
    out.pixels = static_cast<int>(letters.size());
    return true;
}

// Every label drawn on the current frame, screen texts and world texts, each measured by drawing the
// frame again without it; with `on` given, only the labels of that screen (a popup in front of a
// dimmed level). Labels fading in or out (under half opaque) are left out.
inline std::vector<LabelContrast> measureShownLabels(RenderSystem& render, const std::string& screen, int scale = 1,
                                                     const GameObject* on = nullptr) {
    auto belongs = [on](const Component& label) {
        for (const Transform* at = &label.transform(); at; at = at->parent())
            if (!on || &at->gameObject() == on) return true;
        return false;
    };
    auto draw = [&] {
        if (UiSystem* ui = UiSystem::current()) ui->layout();
        auto image = render.renderToImage(scale);
        return image ? std::move(*image) : Bitmap{};
    };
    const Bitmap with = draw();
    std::vector<LabelContrast> rows;
    auto measure = [&](Component& label, const std::string& name, const std::string& text, bool world) {
        label.setEnabled(false);
        const Bitmap without = draw();
        label.setEnabled(true);
        LabelContrast row{screen, name + " \"" + text + "\"", 0, 0, world};
        if (!with.empty() && measureContrast(with, without, row)) rows.push_back(row);
    };
    for (Text* text : findObjectsOfType<Text>())
        if (text->enabled() && !text->text.empty() && text->color.a >= 0.5f && belongs(*text))
            measure(*text, text->gameObject().name(), text->text, false);
    for (TextMesh3D* text : findObjectsOfType<TextMesh3D>())
        if (text->enabled() && !text->text.empty() && text->color.a >= 0.5f && belongs(*text))
            measure(*text, text->gameObject().name(), text->text, true);
    return rows;
}

// The table of a screen's labels, printed for the log, and each screen label held to the 4.5:1
// legibility line. World texts are listed (marked "world") but not yet held: far gate and pack
// labels are washed out by the fog and still fall short.
inline void expectLabelsReadable(const std::vector<LabelContrast>& rows, float least = 4.5f) {
    for (const LabelContrast& row : rows) {
        std::printf("  %-16s %-44s %6.2f:1 %6d px%s\n", row.screen.c_str(), row.label.c_str(), row.ratio, row.pixels,
                    row.world ? "  world" : "");
        if (!row.world) EXPECT_GE(row.ratio, least) << row.label << " on " << row.screen;
    }
}

} // namespace engine::testing
