#pragma once
#include "Quirn/Contacts/QuirnOnTrigger.h"

// A 2D trigger on the mud's indicator: each 2D entry announces `speed`.
class MudAccelarate : public Quirn::Common::QuirnOnTrigger {
public:
    static inline engine::OwnedEvent<MudAccelarate, float> accelarateEvent;

    float speed = 0.0f;

    void OnEnter2D(engine::GameObject& other) override;

    static void describe(engine::Fields<MudAccelarate>& f);

    std::string typeName() const override { return "MudAccelarate"; }
};
