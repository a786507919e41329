#pragma once
#include "engine/content/DescribeType.h"
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <string>

namespace engine {

// Text in a UI rectangle (font size in canvas units). Letters inside <bounce>…</bounce> bob and
// letters inside <incr>…</incr> grow after the text is set; the tags themselves are not shown.
class Text final : public Graphic {
public:
    std::string text;
    float fontSize = 36.0f;
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;
    bool richText = true;
    std::shared_ptr<Font> font; // null: the default font

    void setText(std::string value) { text = std::move(value); }
    // Plays the tags' animations from the start again (they also restart whenever the text changes).
    void restartAnimation() { restartRequested_ = true; }
    // The size the text takes when laid out in the current rectangle's width.
    glm::vec2 preferredSize();

    void populateMesh(Mesh& mesh, const glm::mat4& toWorld, Color inherited) override;
    const std::shared_ptr<Texture>& mainTexture() const override;
    std::string typeName() const override { return "Text"; }

private:
    const TextLayoutResult& layout();

    TextLayoutResult layout_;
    std::string laidOutText_;
    float laidOutSize_ = -1;
    TextAlignment laidOutAlignment_ = TextAlignment::UpperLeft;
    bool laidOutWrap_ = false;
    float laidOutSpacing_ = 0;
    glm::vec2 laidOutRect_{-1.0f};
    glm::vec2 laidOutOrigin_{0.0f};
    const Font* laidOutFont_ = nullptr;
    double textSetAt_ = 0;
    bool restartRequested_ = false;
    Mesh scratch_;
};
void describeType(Fields<Text>& fields); // in UiRegistration.cpp

} // namespace engine
