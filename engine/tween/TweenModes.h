#pragma once
#include "engine/content/EnumNames.h"

namespace engine {

// How a tween with several loops runs each one after the first.
enum class LoopType {
    Restart,     // from the start again
    Yoyo,        // back and forth
    Incremental, // from where the last loop ended, by the same change (a sequence restarts)
};
ENGINE_ENUM(LoopType, {{"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}, {"Incremental", LoopType::Incremental}});

enum class RotateMode {
    Shortest,      // the short way between the start and end rotations
    FastBeyond360, // the Euler angles themselves are interpolated: 0 → 360 about z turns once
};
ENGINE_ENUM(RotateMode, {{"Shortest", RotateMode::Shortest}, {"FastBeyond360", RotateMode::FastBeyond360}});

} // namespace engine
