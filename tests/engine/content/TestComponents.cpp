/*
 * Puts the test types in the registry under the names documents use and owns the one journal their
 * probes write to.
 */
#include "TestComponents.h"

#include "engine/content/ComponentRegistry.h"

namespace contenttest {

std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

} // namespace contenttest

ENGINE_COMPONENT(contenttest::Probe, "TestProbe");
ENGINE_COMPONENT(contenttest::LoudProbe, "TestLoudProbe");
ENGINE_COMPONENT(contenttest::Holder, "TestHolder");
ENGINE_RECORD(contenttest::Everything, "TestEverything");
