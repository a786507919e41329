#pragma once
// Keeps its object (a root, or a child taken out of its parent first) through scene loads.
#include "engine/content/Fields.h"
#include "engine/core/Component.h"

namespace Ludra::Core {

class DontDestroy : public engine::Component {
public:
    static void describe(engine::Fields<DontDestroy>&) {}

protected:
    void onCreate() override;
};

} // namespace Ludra::Core
