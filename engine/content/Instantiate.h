#pragma once
// New objects from a template or as a copy of a live object. Instantiated active, every new component
// gets its creation then its enable hook inside the call (all of them before any start); start follows
// on the next frame. A failure throws ContentError and leaves nothing behind.
#include "engine/core/Math.h"

#include <memory>
#include <optional>

namespace engine {

class GameObject;
class Template;
class Transform;

struct InstantiateOptions {
    // Overrides the root's own active flag; false makes an inactive copy whose components are created
    // when it is first activated.
    std::optional<bool> active;
};

// At the template root's own pose, relative to `parent` (or the world).
GameObject& instantiate(const Template& source, Transform* parent = nullptr, const InstantiateOptions& options = {});
// At a world position and rotation.
GameObject& instantiate(const Template& source, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr, const InstantiateOptions& options = {});
// A template held in a field; an empty one throws MissingReferenceError.
GameObject& instantiate(const std::shared_ptr<Template>& source, Transform* parent = nullptr, const InstantiateOptions& options = {});
GameObject& instantiate(const std::shared_ptr<Template>& source, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr, const InstantiateOptions& options = {});

// A copy of a live object and its children: at the original's world pose when there is no parent,
// else with the original's local pose under `parent`.
GameObject& instantiate(const GameObject& original, Transform* parent = nullptr, const InstantiateOptions& options = {});
GameObject& instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr, const InstantiateOptions& options = {});

} // namespace engine
