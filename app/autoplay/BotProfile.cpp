#include "app/autoplay/BotProfile.h"

#include <array>

namespace {

// A casual player misses about a third of its shots, aims slower and takes the better gate of a
// pair two times in three; a first-timer misses half and does not read the offers. The shares aimed
// beside are a little lower than the misses wanted: some aimed shots miss on their own.
const std::array<BotProfile, 3> kProfiles{{
    {"skilled", 0.0f, 1.0f, 1.0f, true},
    {"casual", 0.28f, 1.6f, 2.0f / 3.0f, true},
    {"first-timer", 0.45f, 1.8f, 2.0f / 3.0f, false},
}};

} // namespace

std::optional<BotProfile> BotProfile::named(std::string_view name) {
    for (const BotProfile& profile : kProfiles)
        if (profile.name == name) return profile;
    return std::nullopt;
}

std::vector<std::string> BotProfile::names() {
    std::vector<std::string> all;
    for (const BotProfile& profile : kProfiles) all.push_back(profile.name);
    return all;
}
