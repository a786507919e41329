#pragma once
#include "engine/app/AppOptions.h"

namespace engine {

class World;

// Where frames come from: a window with real time, or a fixed clock with no display.
class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    // Pumps platform events into the touch list; false once the run should end.
    virtual bool beginFrame() = 0;
    virtual double deltaSeconds() = 0;
    virtual void endFrame() = 0;
    virtual void installSystems(World& world) = 0;
};

} // namespace engine
