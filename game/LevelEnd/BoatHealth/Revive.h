#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

#include <string>

// The losing screen's revive button: a rewarded video under "Revive_RV" brings the boat back.
class Revive : public engine::Component {
public:
    static constexpr const char* PLACEMENT_NAME = "Revive_RV";

    // The video was watched: the boat comes back with half its health and the fight goes on.
    static inline engine::OwnedEvent<Revive> reviveEvent;

    engine::Ref<engine::GameObject> looseUI;

    static void describe(engine::Fields<Revive>& f);

    void ReviveBoat();
    void ReviveAfterAD(const std::string& placement);
};
