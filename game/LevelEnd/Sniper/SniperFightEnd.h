#pragma once

class SniperReload;

// The end of the fight, once whichever way it comes (the monster's collapse, every shot spent with
// the boat afloat): the reload stops and the level is reported completed to the publishing SDK.
class SniperFightEnd {
public:
    bool Over() const { return over_; }
    // Ends the fight; false, doing nothing, when it is already over.
    bool End(SniperReload& reload);

private:
    bool over_ = false;
};
