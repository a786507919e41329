#pragma once
#include "engine/content/DescribeType.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Ambient light and linear fog of a scene.
struct EnvironmentSettings {
    Color ambientColor{0.42f, 0.45f, 0.52f, 1.0f};
    bool fog = false;
    Color fogColor{0.72f, 0.82f, 0.92f, 1.0f};
    float fogStart = 30.0f;
    float fogEnd = 150.0f;
};
void describeType(Fields<EnvironmentSettings>& fields); // in RenderRegistration.cpp

// Puts a scene's environment into effect while enabled (the first enabled one wins; without one the
// defaults above apply).
class RenderEnvironment final : public Component {
public:
    EnvironmentSettings settings;

    static EnvironmentSettings current();

    std::string typeName() const override { return "RenderEnvironment"; }

protected:
    void onEnable() override;
    void onDisable() override;
};
void describeType(Fields<RenderEnvironment>& fields); // in RenderRegistration.cpp

} // namespace engine
