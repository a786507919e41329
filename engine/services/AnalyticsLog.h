#pragma once
// analytics.jsonl in the data folder: one JSON object per line, each stamped with the UTC time.
// The publishing SDK's notices and the analytics design events share it, so a run reads in order.
#include "engine/storage/JsonValue.h"

#include <filesystem>

namespace engine {

class AnalyticsLog {
public:
    static std::filesystem::path path();
    // Adds "time" (ISO 8601, UTC) after the event's own members and appends the line.
    // A file that cannot be written is logged as a warning; the game goes on.
    static void append(JsonValue event);
};

} // namespace engine
