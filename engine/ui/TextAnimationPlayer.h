#pragma once
#include "engine/content/DescribeType.h"
#include "engine/core/Component.h"

#include <string>

namespace engine {

// Shows text with its animation tags played from the start, on the UI Text or 3D text of its object.
class TextAnimationPlayer final : public Component {
public:
    // Sets the text (tags such as <bounce> included) and replays the animations; logs an error when the
    // object has no text to show it on.
    void showText(std::string text);

    std::string typeName() const override { return "TextAnimationPlayer"; }
};
void describeType(Fields<TextAnimationPlayer>& fields); // in UiRegistration.cpp

} // namespace engine
