#pragma once
// The analytics service: design events given as one text ("RACE:1_abc:JOIN").
#include <string_view>

namespace engine {

class Analytics {
public:
    // Appends {"event":"design","name":…,"time":…} to analytics.jsonl.
    static void designEvent(std::string_view name);
};

} // namespace engine
