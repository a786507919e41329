#pragma once
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"

#include <vector>

class AmmoBucket;

// The scene's line of buckets, nearest first: packs fly to the current one, and each completed
// bucket hands over to the next.
class RunnerConveyor : public engine::Component {
public:
    // Nothing once every bucket has been completed.
    AmmoBucket* CurrentAmmoBucket() const;
    int CurrentIndex() const { return _currentAmmoBucketIndex; }
    void StartConveyor();

    static void describe(engine::Fields<RunnerConveyor>& f) { f.method("StartConveyor", &RunnerConveyor::StartConveyor); }

protected:
    void onCreate() override;

private:
    void AmmoBucketCompleted() { _currentAmmoBucketIndex += 1; }

    std::vector<engine::Ref<AmmoBucket>> _ammoBuckets;
    int _currentAmmoBucketIndex = 0;
};
