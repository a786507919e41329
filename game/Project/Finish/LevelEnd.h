#pragma once
#include "Quirn/Contacts/QuirnOnTrigger.h"

// The line across the lane just before the finish strip: the run's in-course offers end here.
class LevelEnd : public Quirn::Common::QuirnOnTrigger {
public:
    static inline engine::OwnedEvent<LevelEnd> levelEndEvent;

    void OnEnter(engine::GameObject& other) override;

    static void describe(engine::Fields<LevelEnd>& f) { f.base<Quirn::Common::QuirnOnTrigger>(); }
};
