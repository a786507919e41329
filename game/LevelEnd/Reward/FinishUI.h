#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/geometry/Ray.h"

// The fight's last screen: "win" when the monster collapsed, "lose" otherwise. A tap once it has
// been up for a moment leaves the level, once per scene whatever else taps or pays out.
class FinishUI : public engine::Component {
public:
    static constexpr float kTapDelay = 1.0f;

    // The level is being left from the fight's screen: true when it was won.
    static inline engine::OwnedEvent<FinishUI, bool> levelLeftEvent;

    engine::Ref<engine::GameObject> winScreen;
    engine::Ref<engine::GameObject> loseScreen;

    static void describe(engine::Fields<FinishUI>& f);

    void Show(bool won);
    void Continue();
    bool Showing() const { return _showing; }
    bool Left() const { return _left; }
    bool AcceptsTap() const;

protected:
    void onCreate() override;

private:
    void Tapped(engine::Ray);

    bool _showing = false;
    bool _won = false;
    bool _left = false;
    float _shownAt = 0.0f;
};
