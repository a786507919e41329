#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class TextMesh3D;
}

// A bar in the world that shows a quantity out of `maxQuantity`: a dark frame, a fill growing from
// the left and the rounded number over it ("HP 75"), drawn unlit so it reads at a glance against any
// sky. It builds its own pieces when created; it faces a camera looking along +z.
// With `screenHeight` set it keeps that share of the main camera's view height whatever the distance and
// the zoom (a far bar stays readable, a bar seen through the scope does not fill it), and it is not drawn
// while it would lie in the top `clearTop` share of the screen, which belongs to the HUD.
class QuantityBar : public engine::Component {
public:
    float maxQuantity = 100.0f;
    glm::vec2 size{9.0f, 0.9f};
    engine::Color fillColor{0.93f, 0.16f, 0.22f, 1.0f};
    engine::Color emptyColor{0.18f, 0.05f, 0.08f, 1.0f};
    engine::Color frameColor{0.04f, 0.04f, 0.07f, 1.0f};
    engine::Color labelColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::string label = "HP";
    std::string suffix;
    bool showNumber = true;
    float screenHeight = 0.0f; // of the view's height; 0: the bar keeps its world size
    float clearTop = 0.0f;     // of the screen's height, from the top

    static void describe(engine::Fields<QuantityBar>& f);

    void SetQuantity(float quantity);
    float Quantity() const { return quantity_; }
    const std::string& LabelText() const;
    // Whether the bar is drawn this frame (it is left out where the HUD is).
    bool Shown() const { return shown_; }

protected:
    void onCreate() override;
    void onLateUpdate() override;

private:
    void Build();
    void Show();
    void FitToView();
    void SetDrawn(bool drawn);

    float quantity_ = 100.0f;
    bool shown_ = true;
    engine::Ref<engine::Transform> fill_;
    engine::Ref<engine::TextMesh3D> text_;
};
