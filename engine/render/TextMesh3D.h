#pragma once
#include "engine/content/DescribeType.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLayout.h"

#include <memory>
#include <string>

namespace engine {

// Text in the world, readable from a camera looking along the object's +z. One font size unit is a
// tenth of a world unit (size 10 → letters one unit tall per em). Takes the <bounce>/<incr> tags.
class TextMesh3D final : public Renderer {
public:
    std::string text;
    float fontSize = 10.0f;
    Color color = Color::white();
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool richText = true;
    glm::vec2 boxSize{0.0f}; // wrap width and alignment box in world units; zero: around the pivot
    std::shared_ptr<Font> font;  // null: the default font

    void setText(std::string value) { text = std::move(value); }
    // Plays the tags' animations from the start again (they also restart whenever the text changes).
    void restartAnimation() { restartRequested_ = true; }
    float alpha() const { return color.a; }
    void setAlpha(float alpha) { color.a = alpha; }

    // The laid-out size in world units (for layout and tests).
    glm::vec2 renderedSize();
    const Mesh& mesh();

    void prepareFrame() override { rebuildIfNeeded(); }
    void collectDraws(const Camera& camera, std::vector<DrawItem>& out) override;
    Bounds worldBounds() const override;
    std::string typeName() const override { return "TextMesh3D"; }

private:
    void rebuildIfNeeded();

    Mesh mesh_{"TextMesh3D"};
    std::shared_ptr<Material> material_;
    std::string builtText_;
    float builtSize_ = -1;
    Color builtColor_;
    TextAlignment builtAlignment_ = TextAlignment::MiddleCenter;
    glm::vec2 builtBox_{-1.0f};
    const Font* builtFont_ = nullptr;
    bool animated_ = false;
    bool restartRequested_ = false;
    double textSetAt_ = 0;
    double builtAt_ = -1;
    TextLayoutResult layout_;
};
void describeType(Fields<TextMesh3D>& fields); // in RenderRegistration.cpp

} // namespace engine
