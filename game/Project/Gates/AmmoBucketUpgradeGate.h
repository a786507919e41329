#pragma once
#include "Project/Gates/Gate.h"
#include "Project/Gates/UpgradeGateHolder.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

#include <vector>

// One of a bucket's three money gates: closed until the bucket's rack opens it; taking it pays its
// money, completes the bucket and closes the other two.
class AmmoBucketUpgradeGate : public Gate {
public:
    engine::Ref<UpgradeGateHolder> bucket;
    std::vector<engine::Ref<AmmoBucketUpgradeGate>> otherGates;
    std::shared_ptr<engine::Sprite> enabledSprite;

    void Bump(float) override {}
    void OnEnter(engine::GameObject& other) override;
    std::string Kind() const override { return "bucket"; }
    void BumpMoney(int bump);
    void EnableText();

    static void describe(engine::Fields<AmmoBucketUpgradeGate>& f);

protected:
    void onCreate() override;
    void onStart() override;
    void RefreshDisplay() override;
    std::string ValueText() const override;
};
