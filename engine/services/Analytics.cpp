/*
 * Records a named design event twice, in the debug log and as a line of the analytics file.
 */
#include "engine/services/Analytics.h"

#include "engine/core/Log.h"
#include "engine/services/AnalyticsLog.h"

namespace engine {

void Analytics::designEvent(std::string_view name) {
    log::debug("Analytics: design event {}", name);
    AnalyticsLog::append(JsonValue::Object{{"event", "design"}, {"name", name}});
}

} // namespace engine
