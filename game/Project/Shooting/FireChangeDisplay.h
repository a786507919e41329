#pragma once
#include "Project/Shooting/RunnerShooter.h"
#include "engine/content/Fields.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

// Tells the player, briefly and big, what a gate just did to the boat's fire: "FIRE RATE ↑" with
// "0.40s → 0.35s", "RANGE ↓", "POWER ↑". Changes made before the run starts (shop, ranks) stay quiet.
class FireChangeDisplay : public engine::Component {
public:
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> detail;
    engine::Ref<engine::CanvasGroup> group;
    float showSeconds = 1.4f;
    engine::Color rateColor = engine::Color::fromHex(0x4fb4ff);
    engine::Color rangeColor = engine::Color::fromHex(0xffa53a);
    engine::Color powerColor = engine::Color::fromHex(0xffe14d);
    engine::Color worseColor = engine::Color::fromHex(0xff5a4e);

    void Show(const RunnerShooter::FireState& before, const RunnerShooter::FireState& after);
    bool Showing() const { return group && group->alpha > 0.0f; }

    static void describe(engine::Fields<FireChangeDisplay>& f);

protected:
    void onCreate() override;
    void onStart() override;

private:
    engine::Routine FadeOutLater(int shownCount);
    void Write(const std::string& heading, const std::string& change, const engine::Color& color);

    int _shownCount = 0;
};
