#pragma once
#include "Quirn/Contacts/QuirnOnTrigger.h"

// Where the course narrows or widens: the boat's lane becomes `newXBoundary` wide (half of it either
// side of the middle) and steering turns gentler (sensitivity 0.75).
class Branch : public Quirn::Common::QuirnOnTrigger {
public:
    static constexpr float kBranchSensitivity = 0.75f;

    float newXBoundary = 10.0f;

    void OnEnter(engine::GameObject& other) override;

    static void describe(engine::Fields<Branch>& f);

    std::string typeName() const override { return "Branch"; }
};
