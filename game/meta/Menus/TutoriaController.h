#pragma once
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"

// Shows the tutorial hints of the level (`variant1`); `variant0` is kept for the editor.
class TutoriaController : public engine::Component {
public:
    engine::Ref<engine::GameObject> variant0;
    engine::Ref<engine::GameObject> variant1;

    static void describe(engine::Fields<TutoriaController>& f);

protected:
    void onStart() override;
};
