#pragma once
#include "engine/content/DescribeType.h"
#include "engine/content/EnumNames.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace engine {

enum class ImageType { Simple, Filled, Iris };
ENGINE_ENUM(ImageType, {{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}, {"Iris", ImageType::Iris}});
enum class FillMethod { Horizontal, Vertical, Radial360 };
ENGINE_ENUM(FillMethod, {{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical},
                         {"Radial360", FillMethod::Radial360}});

// A sprite (or plain colour) filling its rectangle. Filled images show `fillAmount` of it: from the
// left (origin 0) or right (1); from the bottom (0) or top (1); or radially around the centre starting
// at the bottom (0), right (1), top (2) or left (3), clockwise unless told otherwise. An iris image
// covers its rectangle in plain colour but for a round hole in the middle (`irisHole`: its radius as a
// fraction of the rectangle's half width), built as geometry so its edge stays sharp at any scale.
class Image final : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    float irisHole = 0.03f;

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount) { fillAmount_ = math::clamp01(amount); }

    void populateMesh(Mesh& mesh, const glm::mat4& toWorld, Color inherited) override;
    const std::shared_ptr<Texture>& mainTexture() const override;
    std::string typeName() const override { return "Image"; }

private:
    void addRadial(Mesh& mesh, const glm::mat4& toWorld, glm::vec2 lo, glm::vec2 hi, glm::vec4 uv, Color c) const;
    void addIris(Mesh& mesh, const glm::mat4& toWorld, glm::vec2 lo, glm::vec2 hi, Color c) const;
    float fillAmount_ = 1.0f;
};
void describeType(Fields<Image>& fields); // in UiRegistration.cpp

} // namespace engine
