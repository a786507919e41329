#pragma once
#include "Quirn/Contacts/QuirnOnTrigger.h"

// Sailing through it turns the boat's single shot into a double volley; it absorbs the shots that hit it.
class DoubleFireGate : public Quirn::Common::QuirnOnTrigger {
public:
    void OnEnter(engine::GameObject& other) override;

    static void describe(engine::Fields<DoubleFireGate>& f) { f.base<Quirn::Common::QuirnOnTrigger>(); }
};
