#pragma once
#include "engine/content/DescribeType.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/geometry/Mesh.h"
#include "engine/render/Texture.h"

#include <memory>

namespace engine {

class RectTransform;

// Base of UI elements that draw (Image, Text). `color` is the element's own colour; buttons tint on
// top of it without touching it. Raycast targets catch touches (and hide them from gameplay).
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    float alpha() const { return color.a; }
    void setAlpha(float alpha) { color.a = alpha; }
    Color tint() const { return tint_; }
    void setTint(Color tint) { tint_ = tint; }

    RectTransform& rectTransform() const;

    // Appends this element's triangles in world space. `inherited` carries tint × group alpha.
    virtual void populateMesh(Mesh& mesh, const glm::mat4& toWorld, Color inherited) = 0;
    // The texture the triangles sample (the white texture for plain colour).
    virtual const std::shared_ptr<Texture>& mainTexture() const;

protected:
    void onCreate() override;
    Color finalColor(Color inherited) const;

private:
    Color tint_ = Color::white();
};
void describeType(Fields<Graphic>& fields); // in UiRegistration.cpp

} // namespace engine
