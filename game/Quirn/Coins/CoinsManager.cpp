#include "Quirn/Coins/CoinsManager.h"

#include "Quirn/State/GameManager.h"
#include "Quirn/Flow/LevelManager.h"
#include "Quirn/Feedback/SFXManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"

#include <cmath>

namespace Quirn::Common {

namespace {

// Pays an animated amount exactly once: normally after the last coin leaves, or, when the routine
// is cut short (its scene unloads, its object is switched off), as the routine is dropped.
class PendingCredit {
public:
    PendingCredit(engine::Ref<LevelManager> levelManager, int resourceId, float amount)
        : levelManager_(std::move(levelManager)), resourceId_(resourceId), amount_(amount) {}
    PendingCredit(const PendingCredit&) = delete;
    PendingCredit& operator=(const PendingCredit&) = delete;
    ~PendingCredit() {
        if (paid_) return;
        engine::guardedCall("crediting an interrupted coin animation", [this] {
            if (levelManager_) levelManager_->UpdateResource(resourceId_, amount_);
            // The level may already be gone (a scene unloading); the game state outlives it.
            else if (GameManager::instance) GameManager::instance->IncreaseResource(resourceId_, amount_);
        });
    }
    void markPaid() { paid_ = true; }

private:
    engine::Ref<LevelManager> levelManager_;
    int resourceId_;
    float amount_;
    bool paid_ = false;
};

} // namespace

void CoinsManager::describe(engine::Fields<CoinsManager>& f) {
    f.field("resourceId", &CoinsManager::resourceId);
    f.field("startPoint", &CoinsManager::startPoint);
    f.field("target", &CoinsManager::target);
    f.field("sfxManager", &CoinsManager::sfxManager);
    f.field("animatedCoinPrefab", &CoinsManager::animatedCoinPrefab);
    f.field("maxCoins", &CoinsManager::maxCoins);
    f.field("minAnimDuration", &CoinsManager::minAnimDuration);
    f.field("maxAnimDuration", &CoinsManager::maxAnimDuration);
    f.field("easeType", &CoinsManager::easeType);
    f.field("spread", &CoinsManager::spread);
    f.method("AddCoins", &CoinsManager::AddCoins);
}

void CoinsManager::onCreate() {
    if (engine::GameObject* holder = engine::GameObject::findWithTag("LevelManager"))
        _levelManager = holder->getComponent<LevelManager>();
    if (maxCoins > 0 && !animatedCoinPrefab) {
        engine::log::error("CoinsManager '{}' has no animatedCoinPrefab", gameObject().name());
        return;
    }
    engine::Transform* coinParent = target ? target->transform().parent() : nullptr;
    for (int i = 0; i < maxCoins; ++i) {
        engine::GameObject& coin = engine::instantiate(*animatedCoinPrefab, coinParent);
        coin.transform().setLocalScale(glm::vec3(1.0f));
        coin.setActive(false);
        coinsQueue.emplace(coin);
    }
}

void CoinsManager::onStart() {
    if (engine::GameObject* holder = engine::GameObject::findWithTag("SFXManager"))
        sfxManager = holder->getComponent<SFXManager>();
    if (!_levelManager) {
        engine::log::error("CoinsManager '{}' found no LevelManager on an object tagged LevelManager",
                           gameObject().name());
        return;
    }
    _levelManager->AddCoinsManager(*this);
}

void CoinsManager::Credit(float coinCount) {
    if (!_levelManager) {
        engine::log::error("CoinsManager '{}' cannot credit {}: no LevelManager", gameObject().name(), coinCount);
        return;
    }
    _levelManager->UpdateResource(resourceId, coinCount);
}

void CoinsManager::AddCoins(float coinCount) { Credit(coinCount); }

void CoinsManager::AddCoinsAnimate(float coinCount, int coinMultiplier) {
    if (!gameObject().activeInHierarchy()) {
        // No routine can run here; the money and the notice must not be lost with the coins.
        engine::log::warn("CoinsManager '{}' is inactive: crediting {} without coins", gameObject().name(), coinCount);
        Credit(coinCount);
        coinsCollectedEvent.raise();
        return;
    }
    startRoutine(AnimateCoins(coinCount, coinMultiplier, true));
}

void CoinsManager::FlyCoins(float coinCount, int coinMultiplier) {
    if (gameObject().activeInHierarchy()) startRoutine(AnimateCoins(coinCount, coinMultiplier, false));
}

engine::GameObject* CoinsManager::TakeIdleCoin() {
    while (!coinsQueue.empty()) {
        engine::Ref<engine::GameObject> coin = coinsQueue.front();
        coinsQueue.pop();
        if (coin) return coin.get();
    }
    return nullptr;
}

engine::Routine CoinsManager::AnimateCoins(float coinCount, int coinMultiplier, bool credit) {
    PendingCredit pending(_levelManager, resourceId, coinCount);
    if (!credit) pending.markPaid();
    co_await engine::wait::seconds(0.1);

    // A multiplier of zero or less would make the count endless (or meaningless): no coins then.
    const float coinTotal = coinMultiplier > 0 ? coinCount / static_cast<float>(coinMultiplier) : 0.0f;
    if (coinMultiplier <= 0) engine::log::warn("AddCoinsAnimate: coinMultiplier {} shows no coins", coinMultiplier);
    // Never more launches than there are icons, so a huge amount cannot hold the credit back.
    for (int i = 0; i < maxCoins && static_cast<float>(i) < coinTotal; ++i) {
        engine::Ref<engine::GameObject> coin = TakeIdleCoin();
        // Skipped coins do not wait, so nothing can refill the queue before the loop ends: stop here.
        if (!coin) break;
        const glm::vec3 jitter(engine::Random::range(-spread, spread), engine::Random::range(-spread, spread), 0.0f);
        coin->transform().setPosition(startPoint->transform().position() + jitter);
        co_await engine::wait::nextFrame();
        if (coin) LaunchCoin(*coin);
    }

    if (!credit) co_return;
    pending.markPaid();
    Credit(coinCount);
    coinsCollectedEvent.raise();
}

void CoinsManager::LaunchCoin(engine::GameObject& coin) {
    engine::Transform& transform = coin.transform();
    transform.setLocalScale(glm::vec3(0.0f));
    coin.setActive(true);
    engine::tween::scale(transform, glm::vec3(1.0f), 0.25f).ease(engine::Ease::OutBack);
    const float flight = engine::Random::range(minAnimDuration, maxAnimDuration);
    engine::Ref<engine::GameObject> flying = coin;
    // Back to the queue when the flight ends, and also when the flight is killed early (a
    // kill-all at a monster's collapse): a coin must never be lost to the pool.
    engine::tween::move(transform, target->transform().position(), flight)
        .ease(easeType)
        .onKill([this, flying, owner = engine::Ref<CoinsManager>(this)] {
            if (!flying) return;
            flying->setActive(false);
            if (owner) coinsQueue.push(flying);
        });
}

} // namespace Quirn::Common

ENGINE_COMPONENT(Quirn::Common::CoinsManager, "CoinsManager");
