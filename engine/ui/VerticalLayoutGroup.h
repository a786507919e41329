#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Places its active children one below the other, from the top.
class VerticalLayoutGroup final : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(true) {}
    std::string typeName() const override { return "VerticalLayoutGroup"; }
};

} // namespace engine
