#pragma once
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

// The money the level earned, bouncing letter by letter on the level's end screen.
class LevelEndMoney : public engine::Component {
public:
    static void describe(engine::Fields<LevelEndMoney>&) {}

protected:
    void onCreate() override;
    void onStart() override;

private:
    engine::Ref<engine::Text> _text;
};
