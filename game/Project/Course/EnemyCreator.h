#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/render/MeshRenderer.h"

// Builds an enemy crew into one mesh when it starts: every mesh below it is merged into the body's
// mesh, and each part but the first keeps only a trigger box and a kinematic body, so the parts are
// still hit one by one while the whole crew costs one draw.
class EnemyCreator : public engine::Component {
public:
    engine::Ref<engine::MeshRenderer> skinnedMeshRenderer;

    static void describe(engine::Fields<EnemyCreator>& f);

    std::string typeName() const override { return "EnemyCreator"; }

protected:
    void onStart() override;
};
