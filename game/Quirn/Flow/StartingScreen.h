#pragma once
#include "BoatScriptable/MonsterScriptableObject.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"

#include <memory>

namespace Quirn::Common {

// The boot scene: starts the publishing SDK, loads the game state and opens the saved scene once
// the SDK is ready.
class StartingScreen : public engine::Component {
public:
    float waitTime = 0.0f;
    std::shared_ptr<MonsterScriptableObject> monsters;
    // A publishing SDK that never reports ready would hold the boot scene for ever: after this many
    // seconds the saved scene opens anyway.
    float sdkReadyTimeout = 10.0f;

    static void describe(engine::Fields<StartingScreen>& f);

    void OnPublisherSdkReady();
    bool SdkActivated() const { return sdkActivated; }

protected:
    void onCreate() override;
    void onStart() override;

private:
    engine::Routine Boot();
    void ApplySdkReady();

    bool sdkActivated = false;
    bool gameLoaded = false;
    bool readyPending = false;
};

} // namespace Quirn::Common
