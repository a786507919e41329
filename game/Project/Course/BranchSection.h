#pragma once
#include "Quirn/Contacts/QuirnOnTrigger.h"

// One arm of a fork: the boat that sails into it is held between `minX` and `maxX` for the rest of
// the level (a new boat, in the next scene, starts free again).
class BranchSection : public Quirn::Common::QuirnOnTrigger {
public:
    // The arm the boat took (the report names the branch by the arm's object).
    static inline engine::OwnedEvent<BranchSection, BranchSection&> sectionEnteredEvent;

    float minX = -5.0f;
    float maxX = 5.0f;

    void OnEnter(engine::GameObject& other) override;

    static void describe(engine::Fields<BranchSection>& f);

    std::string typeName() const override { return "BranchSection"; }
};
