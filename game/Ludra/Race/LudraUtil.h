#pragma once
// The feature's links to the outside: the device's country from an IP geolocation service and
// rewarded videos through the publishing SDK.
#include <functional>
#include <string>
#include <string_view>

namespace Ludra::Core {

class LudraUtil {
public:
    static constexpr std::string_view SettingsPath = "config/race/geolocation.json";

    // Asks the geolocation service set in SettingsPath ("serviceHost"; HTTPS only) for the device's
    // country and calls back with its two-letter code, on the game thread. No callback when no host is
    // set (the default), the request fails ("Can't get country code") or the answer cannot be read: a
    // race then keeps the random flag it was given.
    static void GetGeoLocationAsync(std::function<void(const std::string&)> onCountryCode);

    // Shows a rewarded video for the placement; `onRewarded` runs once the video closes, only when
    // it was earned. Nothing runs for a video closed early or when none can be shown.
    static void TryToShowRV(std::string_view placement, std::function<void()> onRewarded);
};

} // namespace Ludra::Core
