#pragma once
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

#include <string>
#include <string_view>

// Base of the components that offer a rewarded video: the reward listener is registered whenever the
// component is enabled and removed when it is disabled, so hiding and showing an offer keeps it
// listening. Every reward reaches every listener; each acts on its own placement only.
class RewardedOffer : public engine::Component {
public:
    static bool VideoAvailable();
    // Shows the video for `placement` if one is available; false otherwise.
    static bool ShowVideo(std::string_view placement);

    bool IsListening() const { return static_cast<bool>(_listener); }

protected:
    void onEnable() override;
    void onDisable() override;
    virtual void OnRewarded(const std::string& placement) = 0;

private:
    engine::ListenerId _listener;
    const void* _sdk = nullptr; // the SDK the listener went to (a new one starts without it)
};
