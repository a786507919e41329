#pragma once
#include "engine/content/Fields.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"

#include <memory>
#include <vector>

namespace Quirn::Common {

// A fixed number of inactive copies of a template, made one per frame once the pool starts.
// A copy is free while it (or a parent) is inactive.
class ObjectPool : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> pooledObjects;
    std::shared_ptr<engine::Template> objectToPool;
    int amountToPool = 0;
    engine::Ref<engine::Transform> parent;

    // The first free copy in creation order, or null when every copy made so far is in use.
    engine::GameObject* GetPooledObject();
    void DisableAllObjects();

    static void describe(engine::Fields<ObjectPool>& f);

protected:
    void onStart() override;

private:
    engine::Routine FillPool();
    // Copies made so far, capped at amountToPool.
    std::size_t CopiesInReach() const;
};

} // namespace Quirn::Common
