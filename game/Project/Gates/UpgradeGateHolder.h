#pragma once
#include "Quirn/Contacts/QuirnOnTrigger.h"

// What a bucket's upgrade gates belong to, as the gates see it: told when the boat takes one of them and
// when a shot hits one. The gates know only this, so the bucket can own them without them knowing it.
class UpgradeGateHolder : public Quirn::Common::QuirnOnTrigger {
public:
    virtual void CompleteBucket() = 0;
    virtual void BulletHit() = 0;
};
