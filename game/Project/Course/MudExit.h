#pragma once
#include "Quirn/Contacts/QuirnOnTrigger.h"

class Mud;

// A way out of a mud flat; its entry raises the content-bound entry event only.
class MudExit : public Quirn::Common::QuirnOnTrigger {
public:
    engine::Ref<Mud> mud;

    void OnEnter(engine::GameObject& other) override;

    static void describe(engine::Fields<MudExit>& f);

    std::string typeName() const override { return "MudExit"; }
};
