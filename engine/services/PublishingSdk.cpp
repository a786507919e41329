/*
 * Holds the single SDK the whole game shares, creating a local one when instance() finds none.
 * isInstalled() only looks, so asking it creates nothing.
 */
#include "engine/services/PublishingSdk.h"

#include "engine/core/Log.h"
#include "engine/services/LocalPublishingSdk.h"

namespace engine {
namespace {

std::shared_ptr<PublishingSdk>& installed() {
    static std::shared_ptr<PublishingSdk> sdk;
    return sdk;
}

} // namespace

PublishingSdk& PublishingSdk::instance() {
    if (!installed()) {
        log::debug("Publishing SDK: none installed, using the local one with default options");
        installed() = std::make_shared<LocalPublishingSdk>();
    }
    return *installed();
}

bool PublishingSdk::isInstalled() { return installed() != nullptr; }

// The previous SDK is destroyed here if nobody else shares it, ending references obtained from
// instance().
void PublishingSdk::install(std::shared_ptr<PublishingSdk> sdk) { installed() = std::move(sdk); }

void PublishingSdk::uninstall() { installed().reset(); }

} // namespace engine
