#pragma once
#include "engine/content/DescribeType.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Places its active children side by side, from the left.
class HorizontalLayoutGroup final : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(false) {}
    std::string typeName() const override { return "HorizontalLayoutGroup"; }
};
void describeType(Fields<HorizontalLayoutGroup>& fields); // in UiRegistration.cpp

} // namespace engine
