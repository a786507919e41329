#pragma once
#include "engine/content/DescribeType.h"
#include "engine/core/Component.h"
#include "engine/render/TextLayout.h"

#include <glm/glm.hpp>

namespace engine {

class RectTransform;

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};
void describeType(Fields<Padding>& fields); // in UiRegistration.cpp

// Places the active children one after another along an axis inside the padded rectangle, each at
// its own size (or stretched across when the group controls that size). The block of children is
// aligned by `childAlignment`. The UI system arranges groups before laying out their children.
class LayoutGroup : public Component {
public:
    Padding padding;
    float spacing = 0;
    TextAlignment childAlignment = TextAlignment::UpperLeft;
    bool controlChildWidth = false;  // vertical groups: stretch children across the width
    bool controlChildHeight = false; // horizontal groups: stretch children across the height
    bool fitContent = false;         // grow this rectangle along the axis to hold every child

    void arrange(RectTransform& self);
    // Length of the children along the axis, with padding and spacing.
    float contentLength(const RectTransform& self) const;

protected:
    explicit LayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool vertical_;
};
void describeType(Fields<LayoutGroup>& fields); // in UiRegistration.cpp

} // namespace engine
