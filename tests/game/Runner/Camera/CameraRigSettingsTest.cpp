// Both camera rigs take their shared settings from documents under the same names, and a copy of a
// rig keeps them, each beside the rig's own fields.
#include "LevelEnd/Projectiles/ProjectileCamera.h"
#include "Runner/Camera/CameraManager.h"
#include "engine/content/ErrorContext.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Inactive, so no rig's hooks run (the runner camera keeps a single instance).
const engine::InstantiateOptions kInactive{false};

// A rig of `type` with every shared setting away from its default, and `own`: one of the rig's own fields.
template <class Rig> Rig& rigFromDocument(const std::string& type, const std::string& own) {
    engine::ErrorContext errors(engine::ReadMode::Strict, type);
    const auto made = engine::Template::parse(R"({ "root": { "name": "Rig", "components": [ { "type": ")" + type +
                                                  R"(", )" + own + R"(, "m_CameraAnglePreset": "Side",
        "m_Offset": [1, 2, 3], "m_LookAtOffset": [4, 5, 6], "m_LockCameraPosition": true,
        "m_SmoothCameraFollow": true, "m_SmoothCameraFollowStrength": 3.5 } ] } })",
                                              errors);
    EXPECT_TRUE(made) << errors.message();
    return *engine::instantiate(*made, nullptr, kInactive).getComponent<Rig>();
}

template <class Rig> const Rig& copyOf(const Rig& rig) {
    return *engine::instantiate(rig.gameObject(), nullptr, kInactive).template getComponent<Rig>();
}

void expectSharedSettings(const CameraRigSettings& rig) {
    EXPECT_EQ(rig.m_CameraAnglePreset, CameraAnglePreset::Side);
    EXPECT_EQ(rig.m_Offset, glm::vec3(1, 2, 3));
    EXPECT_EQ(rig.m_LookAtOffset, glm::vec3(4, 5, 6));
    EXPECT_TRUE(rig.m_LockCameraPosition);
    EXPECT_TRUE(rig.m_SmoothCameraFollow);
    EXPECT_FLOAT_EQ(rig.m_SmoothCameraFollowStrength, 3.5f);
}

TEST(CameraRigSettings, BothRigsReadAndCopyTheSharedSettingsBesideTheirOwn) {
    engine::World world;
    {
        SCOPED_TRACE("CameraManager");
        const CameraManager& read = rigFromDocument<CameraManager>("CameraManager", R"("startFOV": 42)");
        for (const CameraManager* rig : {&read, &copyOf(read)}) {
            expectSharedSettings(*rig);
            EXPECT_FLOAT_EQ(rig->startFOV, 42.0f);
        }
    }
    {
        SCOPED_TRACE("ProjectileCamera");
        const ProjectileCamera& read = rigFromDocument<ProjectileCamera>("ProjectileCamera", R"("follow": true)");
        for (const ProjectileCamera* rig : {&read, &copyOf(read)}) {
            expectSharedSettings(*rig);
            EXPECT_TRUE(rig->follow);
        }
    }
}

} // namespace
