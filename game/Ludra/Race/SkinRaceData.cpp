#include "Ludra/Race/SkinRaceData.h"

#include "Ludra/Core/LudraJson.h"

namespace Ludra::Race {

namespace {

void readTemplatePath(const engine::JsonValue& value, std::string_view key, std::string& field) {
    Core::LudraJson::Read(value, key, field);
    if (!field.empty() && field.front() == '@') {
        field.erase(0, 1);
    }
}

} // namespace

SkinRaceData SkinRaceData::fromJson(const engine::JsonValue& value) {
    SkinRaceData skin;
    readTemplatePath(value, "JoinRacePopup", skin.JoinRacePopup);
    readTemplatePath(value, "MainRacePopup", skin.MainRacePopup);
    readTemplatePath(value, "ClaimRewardPopup", skin.ClaimRewardPopup);
    readTemplatePath(value, "RaceMainIconUI", skin.RaceMainIconUI);
    return skin;
}

} // namespace Ludra::Race
