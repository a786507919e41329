#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"

// Loads the next scene once a level has been left. The monster of the level's fight does this
// (after saving its damage); a level without a monster needs this in its place.
class NextSceneLoader : public engine::Component {
public:
    static void describe(engine::Fields<NextSceneLoader>& f) { (void)f; }

protected:
    void onCreate() override;
};
