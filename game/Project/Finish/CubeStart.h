#pragma once
#include "Quirn/Contacts/QuirnOnTrigger.h"

// The line where the finish strip begins: the camera drops for the cubes and the money bar is told.
class CubeStart : public Quirn::Common::QuirnOnTrigger {
public:
    static inline engine::OwnedEvent<CubeStart> cubeStartEvent;

    void OnEnter(engine::GameObject& other) override;

    static void describe(engine::Fields<CubeStart>& f) { f.base<Quirn::Common::QuirnOnTrigger>(); }
};
