#pragma once
#include "Quirn/Contacts/QuirnOnTrigger.h"

// The end of a runner course while no fight follows it yet: the boat crossing it leaves the level
// the way a finished level is left.
class CourseEnd : public Quirn::Common::QuirnOnTrigger {
public:
    static void describe(engine::Fields<CourseEnd>& f);

    void OnEnter(engine::GameObject& other) override;
};
