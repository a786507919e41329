#pragma once
#include "BoatScriptable/BoatsScriptableObject.h"
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

// The fight HUD's number beside the shield icons: the health of the boat type sailing.
class UIShield : public engine::Component {
public:
    engine::Ref<engine::Text> text;

    static void describe(engine::Fields<UIShield>& f);

    void ChangeShield(const BoatsScriptableObject::Boat& boat);

protected:
    void onCreate() override;
};
