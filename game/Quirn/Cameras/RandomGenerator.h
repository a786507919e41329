#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace engine {
class Template;
}

// Places one of `objects`, chosen uniformly, at its own position and rotation when it starts (beside
// itself, so it goes when the thing it decorates goes). Its draws come from a stream of their own, so
// decor never shifts the run's other random choices.
class RandomGenerator : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::Template>> objects;

    static void describe(engine::Fields<RandomGenerator>& f);

    std::string typeName() const override { return "RandomGenerator"; }

protected:
    void onStart() override;
};
