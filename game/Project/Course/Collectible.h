#pragma once
#include "Quirn/Contacts/QuirnOnTrigger.h"

// Something the boat picks up; what it gives is wired to its entry event in content.
class Collectible : public Quirn::Common::QuirnOnTrigger {
public:
    float amount = 0.0f;

    void OnEnter(engine::GameObject& other) override;

    static void describe(engine::Fields<Collectible>& f);

    std::string typeName() const override { return "Collectible"; }
};
