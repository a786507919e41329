#include "Ludra/Race/RaceEventData.h"

#include "Ludra/Core/LudraJson.h"
#include "Ludra/Race/RaceConfigFile.h"

#include "engine/core/Log.h"

#include <array>
#include <string_view>
#include <utility>

namespace Ludra::Race {

namespace {

constexpr std::array<std::pair<std::string_view, RaceEventTypes>, 5> typeNames{{
    {"ArriveToLevelX", RaceEventTypes::ArriveToLevelX},
    {"FinishXLevels", RaceEventTypes::FinishXLevels},
    {"FinishXLevelsWithoutLosing", RaceEventTypes::FinishXLevelsWithoutLosing},
    {"KillEnemy", RaceEventTypes::KillEnemy},
    {"CollectCoins", RaceEventTypes::CollectCoins},
}};

void readRaceEventType(const engine::JsonValue& value, const std::string& raceId, RaceEventTypes& field) {
    const auto* type = value.find("RaceEventType");
    if (type == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < typeNames.size(); ++i) {
        const bool byNumber = type->isNumber() && type->asInt() == static_cast<int>(i);
        if (byNumber || (type->isString() && type->asString() == typeNames[i].first)) {
            field = typeNames[i].second;
            return;
        }
    }
    engine::log::error("Race \"{}\" has an unknown RaceEventType", raceId);
}

} // namespace

std::string RaceEventData::Description(int startLevel) const {
    const int goal = RaceEventType == RaceEventTypes::ArriveToLevelX ? startLevel + ChallengeGoal : ChallengeGoal;
    const std::string goalText = std::to_string(goal);
    constexpr std::string_view mark = "[X]";
    std::string text = description;
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + goalText.size())) {
        text.replace(at, mark.size(), goalText);
    }
    return text;
}

RaceEventData RaceEventData::fromJson(const engine::JsonValue& value) {
    RaceEventData race;
    Core::LudraJson::Read(value, "Id", race.Id);
    Core::LudraJson::Read(value, "Title", race.Title);
    Core::LudraJson::Read(value, "description", race.description);
    if (const auto* picture = value.find("ImagePopup")) {
        race.ImagePopup = Core::PictureRef::fromJson(*picture);
    }
    Core::LudraJson::Read(value, "TimeToCompleteInMinutes", race.TimeToCompleteInMinutes);
    Core::LudraJson::Read(value, "TimeToJoinInMinutes", race.TimeToJoinInMinutes);
    Core::LudraJson::Read(value, "ChallengeGoal", race.ChallengeGoal);
    Core::LudraJson::Read(value, "Opponents", race.Opponents);
    readRaceEventType(value, race.Id, race.RaceEventType);
    if (const auto* aiConfig = value.find("RaceEventAiConfig")) {
        if (const auto resolved = RaceConfigFile::Resolve(*aiConfig)) {
            race.RaceEventAiConfig = RaceEventAiConfig::fromJson(*resolved);
        }
    }
    Core::LudraJson::ReadEach(value, "Rewards", [&](const engine::JsonValue& reward) {
        race.Rewards.push_back(RewardData::fromJson(reward));
    });
    if (const auto* skin = value.find("SkinRaceData")) {
        race.SkinRaceData = SkinRaceData::fromJson(*skin);
    }
    return race;
}

} // namespace Ludra::Race
