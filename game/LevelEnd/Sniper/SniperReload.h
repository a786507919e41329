#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <functional>

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

// The cannon's reload after a shot and its display: the filled image (its parent is the display)
// and the seconds left. It reads the sniper's own fields each time, as content may set them.
class SniperReload {
public:
    SniperReload(const float& cooldown, const engine::Ref<engine::Image>& fill, const engine::Ref<engine::Text>& secondsLeft)
        : cooldown_(cooldown), fill_(fill), secondsLeft_(secondsLeft) {}

    bool Reloading() const { return reloading_; }
    // A reload of the cooldown, shown filling up, for the caller to host; it is under way from this
    // call on, and stops early once `cancelled` says so.
    engine::Routine Start(std::function<bool()> cancelled);
    // The reload is over and its display hidden.
    void End();
    void HideDisplay();

private:
    engine::Routine Show(std::function<bool()> cancelled);
    engine::GameObject* Display() const;

    const float& cooldown_;
    const engine::Ref<engine::Image>& fill_;
    const engine::Ref<engine::Text>& secondsLeft_;
    bool reloading_ = false;
};
