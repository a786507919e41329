#pragma once
#include "engine/core/World.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// The active scene, the switch asked for, and where a failed switch leads instead.
class World::SceneSwitcher {
public:
    explicit SceneSwitcher(World& world);

    void setSource(std::shared_ptr<SceneSource> source) { source_ = std::move(source); }
    SceneSource* source() const { return source_.get(); }
    bool exists(std::string_view name) const { return source_ && source_->exists(name); }

    // The switch happens in the first frame after `requestedFrame` in which its activation is allowed.
    std::shared_ptr<SceneLoadOperation> request(std::string_view name, long requestedFrame);
    // At the frame's place for it, after the late calls.
    void switchIfAllowed();
    bool activate(const std::string& name);

    const std::string& activeName() const { return active_; }
    void setFallback(std::string name) { fallback_ = std::move(name); }
    int failedSwitches() const { return failedSwitches_; }

private:
    bool activateChecked(const std::string& name);
    // Logs the failure and tries the fallback scene.
    bool recoverFromFailedSwitch(const std::string& name);

    World& world_;
    std::shared_ptr<SceneSource> source_;
    std::string fallback_;
    int failedSwitches_ = 0;
    std::shared_ptr<SceneLoadOperation> pending_;
    std::string active_;
};

} // namespace engine
