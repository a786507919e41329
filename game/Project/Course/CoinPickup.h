#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// A coin floating on the course. Its trigger relay's enterEvent calls Collect(), which credits the
// coins through the level's CoinsManager (found by its tag: it lives in the level-flow template, out
// of reach of the course's own references), plays the pick-up sound and hides the coin.
class CoinPickup : public engine::Component {
public:
    float coins = 10.0f;
    // The spinning coin model. Its spin starts turned by `spinPhasePerUnit` degrees per unit of the
    // coin's distance along the course, so a line of coins ripples; the trigger itself never turns,
    // so every coin is caught across the same width.
    engine::Ref<engine::GameObject> model;
    float spinPhasePerUnit = 0.0f;

    static void describe(engine::Fields<CoinPickup>& fields);

    void Collect();
    bool Collected() const { return _collected; }

    std::string typeName() const override { return "CoinPickup"; }

protected:
    void onCreate() override;

private:
    bool _collected = false;
};
