#pragma once
#include "app/autoplay/report/Recorder.h"

#include <glm/glm.hpp>

#include <limits>

// The boat: its model, the path it sailed and its tiers.
// Columns: boat (the model under the boat, named), distance (path length), minX, maxX (0 while the
// boat was never sampled).
// Figures: boatTierStart, boatTierEnd, evolutions [{to, mode}] (each swap between two tiers).
class BoatRecorder : public Recorder {
public:
    BoatRecorder();

private:
    void levelBegan(ReportLevel& level, engine::World& world) override;
    void frameObserved(ReportLevel& level, engine::World& world) override;

    double distance_ = 0;
    float minX_ = std::numeric_limits<float>::infinity();
    float maxX_ = -std::numeric_limits<float>::infinity();
    bool hasLastPosition_ = false;
    glm::vec3 lastPosition_{0.0f};
};
