#include "meta/Ranks/Flag.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/render/Material.h"
#include "meta/Ranks/RankManager.h"

ENGINE_COMPONENT(Flag, "Flag");

void Flag::describe(engine::Fields<Flag>& f) { f.field("meshRenderer", &Flag::meshRenderer); }

void Flag::SetFlag(const std::shared_ptr<engine::Material>& material) {
    if (meshRenderer && material) meshRenderer->setSharedMaterial(material);
}

void Flag::onStart() {
    // The model of an evolution may arrive after the boat-type event that announced it: it shows the
    // held rank itself, and hides its mast while no rank is held (the rank manager raises it later).
    RankManager* ranks = RankManager::Instance();
    const RankScriptable::Rank* rank = ranks && ranks->Ready() ? ranks->GetCurrentRank() : nullptr;
    if (rank) {
        SetFlag(rank->mat);
    } else {
        gameObject().setActive(false);
    }
}
