#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"

// A coin floating on the course. Its trigger relay's enterEvent calls Collect(), which credits the
// coins through the level's CoinsManager (found by its tag: it lives in the level-flow template, out
// of reach of the course's own references), plays the pick-up sound and hides the coin.
class CoinPickup : public engine::Component {
public:
    float coins = 10.0f;

    static void describe(engine::Fields<CoinPickup>& fields);

    void Collect();
    bool Collected() const { return _collected; }

    std::string typeName() const override { return "CoinPickup"; }

private:
    bool _collected = false;
};
