#pragma once
#include "engine/content/Fields.h"
#include "engine/content/Template.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"

#include <memory>
#include <queue>

namespace Quirn::Common {

class LevelManager;
class SFXManager;

// Credits one resource of the level, at once or after a shower of coin icons that fly from
// `startPoint` to `target`. At most `maxCoins` icons exist; they are reused.
class CoinsManager : public engine::Component {
public:
    // Raised once an animated add has credited its amount.
    static inline engine::OwnedEvent<CoinsManager> coinsCollectedEvent;

    int resourceId = 0;
    engine::Ref<engine::GameObject> startPoint;
    engine::Ref<engine::GameObject> target;
    engine::Ref<SFXManager> sfxManager;

    void AddCoins(float coinCount);
    // One flying coin stands for `coinMultiplier`; the whole amount is credited once the last
    // coin has left.
    void AddCoinsAnimate(float coinCount, int coinMultiplier);
    // The same shower for an amount already credited (and saved) elsewhere: it only shows the coins fly,
    // credits nothing and raises no event.
    void FlyCoins(float coinCount, int coinMultiplier);

    // Idle coin icons.
    std::size_t IdleCoinCount() const { return coinsQueue.size(); }

    static void describe(engine::Fields<CoinsManager>& f);

protected:
    void onCreate() override;
    void onStart() override;

private:
    engine::Routine AnimateCoins(float coinCount, int coinMultiplier, bool credit);
    void LaunchCoin(engine::GameObject& coin);
    engine::GameObject* TakeIdleCoin();
    void Credit(float coinCount);

    std::shared_ptr<engine::Template> animatedCoinPrefab;
    int maxCoins = 0;
    std::queue<engine::Ref<engine::GameObject>> coinsQueue;
    float minAnimDuration = 0.5f;
    float maxAnimDuration = 1.0f;
    engine::Ease easeType = engine::kDefaultEase;
    float spread = 0.0f;
    engine::Ref<LevelManager> _levelManager;
};

} // namespace Quirn::Common
