#pragma once
#include "BoatScriptable/MonsterScriptableObject.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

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

    // The scenes a saved game may resume in; any other saved name starts the game at `firstLevel`.
    static constexpr std::array<std::string_view, 3> levelScenes = {"VoxelLoaderNewRunnerTutorial",
                                                                    "TransitionSceneCube", "VoxelLoader"};
    static bool IsLevelScene(const std::string& scene);
    // The regular level takes its course from the level mapper of the transition scene before it: a
    // save naming the level itself resumes through the mapper, as every save the game writes does.
    static constexpr std::string_view mappedLevelScene = "VoxelLoader";
    static constexpr std::string_view mapperScene = "TransitionSceneCube";

    static void describe(engine::Fields<StartingScreen>& f);

    void OnPublisherSdkReady();
    bool SdkActivated() const { return sdkActivated; }

protected:
    void onCreate() override;
    void onStart() override;

private:
    engine::Routine Boot();
    // What the ready report sets up; without a report (`sdkReady` false) the remote values take their defaults.
    void ApplySdkReady(bool sdkReady);

    bool sdkActivated = false;
    bool gameLoaded = false;
    bool readyPending = false;
};

} // namespace Quirn::Common
