// Cost of the race feature's per-frame work: the controller's check over 3 joined races of 4
// opponents each, and a screen-style read of every opponent's progress.
#include "Ludra/Race/RaceController.h"

#include "engine/core/UtcClock.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

using namespace Ludra::Race;

namespace {

// The three races differ in id and type alone. They last 720 minutes, or 12 hours, so the one hour
// that RunningRaces lets pass leaves them well short of their time limit.
RaceEventData definition(const char* id, RaceEventTypes type) {
    RaceEventData race;
    race.Id = id;
    race.TimeToCompleteInMinutes = 720;
    race.TimeToJoinInMinutes = 1440;
    race.ChallengeGoal = 10;
    race.Opponents = 4;
    race.RaceEventType = type;
    race.RaceEventAiConfig.AiTable = {{RaceEventAiConfig::AiType::Easy, 1.3f},
                                      {RaceEventAiConfig::AiType::Medium, 0.9f},
                                      {RaceEventAiConfig::AiType::Hard, 0.6f}};
    race.Rewards = {{300, {}, "coins"}, {200, {}, "coins"}, {100, {}, "coins"}};
    return race;
}

// Three joined races, an hour in, in a private settings store.
class RunningRaces {
public:
    // The folder is emptied and made the data folder, the store is reset and the clock is fixed
    // before the controller is used. Otherwise saved races or the real time could leak into
    // Initialize() and change the workload.
    RunningRaces() {
        folder_ = std::filesystem::temp_directory_path() / "wakefire-bench-race";
        std::filesystem::remove_all(folder_);
        engine::DataFolder::set(folder_);
        engine::SettingsStore::resetInstance();
        engine::UtcClock::set(std::chrono::sys_seconds(std::chrono::seconds(1797973681)));

        auto data = std::make_shared<RaceData>();
        data->FakePlayersData.Names = {"Ana", "Bo", "Cyd", "Dee", "Eli", "Fen", "Gus", "Hal"};
        data->FakePlayersData.Countries = {{"se", "sprites/flags/se.png"}, {"jp", "sprites/flags/jp.png"}};
        data->Races = {definition("levels", RaceEventTypes::FinishXLevels),
                       definition("arrive", RaceEventTypes::ArriveToLevelX),
                       definition("flawless", RaceEventTypes::FinishXLevelsWithoutLosing)};
        controller.Data = data;
        controller.Initialize();
        for (const char* id : {"levels", "arrive", "flawless"}) {
            controller.CreateRace(id);
            controller.JoinRace(id);
        }
        // The clock moves after the races are joined, so the opponents have an hour of progress to
        // work out.
        engine::UtcClock::advance(std::chrono::hours(1));
    }

    ~RunningRaces() {
        // The store is dropped before its folder is deleted, and the real clock is restored for
        // whatever runs next in this process.
        engine::SettingsStore::resetInstance();
        engine::UtcClock::useSystemClock();
        // With an error code, a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    RaceController controller;

private:
    std::filesystem::path folder_;
};

void BM_RaceFrameCheck(benchmark::State& state) {
    RunningRaces races;
    for (auto _ : state) {
        races.controller.Update();
    }
    // Updates after the finish would time a different and perhaps cheaper path, so such a result
    // is rejected.
    if (races.controller.GetCurrentRace()->Finished()) {
        state.SkipWithError("a race finished during the run");
    }
}
BENCHMARK(BM_RaceFrameCheck);

void BM_ReadEveryOpponentsProgress(benchmark::State& state) {
    RunningRaces races;
    for (auto _ : state) {
        float total = 0.0f;
        for (const auto& race : races.controller.GetAllActiveRaces()) {
            for (const auto& opponent : race->Opponents()) {
                total += opponent.ProgressionUI() + opponent.NextUpdateTimeInSeconds();
            }
            total += static_cast<float>(race->PlaceIndex());
        }
        // Handing the sum to the benchmark library stops the compiler from dropping the reads as
        // unused.
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ReadEveryOpponentsProgress);

} // namespace
