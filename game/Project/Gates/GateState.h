#pragma once
#include "engine/content/EnumNames.h"

#include <cstdint>

// Where a barrier is in its cycle.
enum class GateState : std::int32_t { Idle = 0, Closed = 1, Open = 2 };

ENGINE_ENUM(GateState, {{"Idle", GateState::Idle}, {"Closed", GateState::Closed}, {"Open", GateState::Open}});
