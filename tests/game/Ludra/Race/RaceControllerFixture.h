#pragma once
#include "Ludra/Race/RaceController.h"

#include "game/Ludra/LudraTestSupport.h"
#include "game/Ludra/Race/RaceTestData.h"

#include <memory>
#include <string>

namespace LudraTest {

class RaceControllerFixture : public LudraFixture {
protected:
    void SetUp() override {
        LudraFixture::SetUp();
        data = threeRaces();
    }

    // Definitions may be edited until the first controller is made.
    Ludra::Race::RaceController& controller() {
        if (!controller_) {
            controller_ = makeController();
        }
        return *controller_;
    }

    // A fresh controller on the same store, as after a restart of the game.
    std::unique_ptr<Ludra::Race::RaceController> makeController() {
        auto made = std::make_unique<Ludra::Race::RaceController>();
        made->Data = data;
        made->Initialize();
        return made;
    }

    std::shared_ptr<Ludra::Race::RaceEvent> createAndJoin(const std::string& id) {
        controller().CreateRace(id);
        controller().JoinRace(id);
        return controller().GetActiveRace(id);
    }

    static std::string stored() { return store().getString(Ludra::Race::RaceController::PersistenceKey); }

    std::shared_ptr<Ludra::Race::RaceData> data;

private:
    std::unique_ptr<Ludra::Race::RaceController> controller_;
};

} // namespace LudraTest
