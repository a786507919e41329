/*
 * Stamps an event with the current time and appends it as one line of JSON, opening the file anew
 * for each event.
 */
#include "engine/services/AnalyticsLog.h"

#include "engine/core/Log.h"
#include "engine/core/UtcClock.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/JsonWriter.h"

#include <fstream>

namespace engine {

std::filesystem::path AnalyticsLog::path() { return DataFolder::path() / "analytics.jsonl"; }

void AnalyticsLog::append(JsonValue event) {
    event.set("time", UtcClock::format(UtcClock::now()));
    const std::filesystem::path file = path();
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << JsonWriter::write(event) << '\n';
    // Flushing before the check lets it catch a failed write as well as a failed open.
    out.flush();
    if (!out) log::warn("Analytics: cannot append to {}", file.string());
}

} // namespace engine
