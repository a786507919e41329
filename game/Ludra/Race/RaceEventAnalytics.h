#pragma once
// Sends an analytics design event for every race step: "RACE:<number>_<id>:CREATED", ":JOIN",
// ":PROGRESS:<progress>", ":WIN" or ":LOSE", where <number> is the race's sequence number.
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>
#include <string_view>

namespace Ludra::Race {

class RaceController;
class RaceEvent;

class RaceEventAnalytics final : public engine::Component {
public:
    engine::Ref<RaceController> _raceController;

    // "1_harbor_race" for the first race ever created, with the id harbor_race.
    static std::string Key(const RaceEvent& race);

    static void describe(engine::Fields<RaceEventAnalytics>& f);

protected:
    void onCreate() override;

private:
    static void Send(const RaceEvent& race, std::string_view step);
};

} // namespace Ludra::Race
