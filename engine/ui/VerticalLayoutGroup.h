#pragma once
#include "engine/content/DescribeType.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Places its active children one below the other, from the top.
class VerticalLayoutGroup final : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(true) {}
    std::string typeName() const override { return "VerticalLayoutGroup"; }
};
void describeType(Fields<VerticalLayoutGroup>& fields); // in UiRegistration.cpp

} // namespace engine
