#pragma once
#include "engine/content/Fields.h"

#include <vector>

// The money of a bucket's gates, in gate order, at one upgrade level.
struct GateValue {
    std::vector<int> values;

    static void describe(engine::Fields<GateValue>& f) { f.field("values", &GateValue::values); }
};
