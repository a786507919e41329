#pragma once
#include "engine/content/DescribeType.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A directional light shining along its transform's forward. The renderer uses the first enabled one.
class Light final : public Component {
public:
    Color color = Color::white();
    float intensity = 1.0f;

    static Light* sun(); // the first enabled light of the current world, or null
    glm::vec3 direction() const;

    std::string typeName() const override { return "Light"; }

protected:
    void onEnable() override;
    void onDisable() override;
};
void describeType(Fields<Light>& fields); // in RenderRegistration.cpp

} // namespace engine
