/*
 * Template and live-object overloads meet in two file-local helpers: build() makes objects from a
 * parsed template, copy() duplicates a live hierarchy through ObjectCopier. Both take the world
 * from the parent, open an activation batch, make the hierarchy and settle its pose while the
 * batch is still open. An empty optional pose means the caller gave none. Failures leave as
 * exceptions, so callers get a reference and need no null check.
 */
#include "engine/content/Instantiate.h"

#include "engine/content/ContentError.h"
#include "engine/content/DocumentBuilder.h"
#include "engine/content/ObjectCopier.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// A child must live in its parent's world, so the current world is used only when there is no
// parent.
World& worldFor(Transform* parent) { return parent ? parent->world() : World::current(); }

struct Pose {
    glm::vec3 position;
    glm::quat rotation;
};

GameObject& build(const Template& source, Transform* parent, const InstantiateOptions& options, const std::optional<Pose>& pose) {
    World& world = worldFor(parent);
    // Declared before the builder, so it is destroyed after it, whether the function returns or
    // throws.
    World::ActivationBatch batch(world);
    ErrorContext errors(ReadMode::Strict, source.path().empty() ? source.document().file() : "content/" + source.path());
    DocumentBuilder builder(world, errors);
    GameObject* root = builder.buildTemplate(source, parent, options.active);
    // A null root short-circuits past finish(); both failures report the text collected in errors.
    if (!root || !builder.finish()) throw ContentError(errors.message());
    // Placed before the batch closes, so creation hooks see the final pose.
    if (pose) root->transform().setPositionAndRotation(pose->position, pose->rotation);
    return *root;
}

GameObject& copy(const GameObject& original, Transform* parent, const InstantiateOptions& options, const std::optional<Pose>& pose) {
    World& world = worldFor(parent);
    World::ActivationBatch batch(world);
    GameObject& made = ObjectCopier(world).copy(original, parent, options.active);
    if (pose) {
        made.transform().setPositionAndRotation(pose->position, pose->rotation);
    } else if (!parent) {
        // The copier wrote the original's local values, which on a root would be read as world
        // values. With an unrotated, unscaled parent at x=10 and a local x of 1, the copy stands
        // at 1 until this moves it to 11.
        made.transform().setPositionAndRotation(original.transform().position(), original.transform().rotation());
        made.transform().setLocalScale(original.transform().lossyScale());
    }
    return made;
}

// Throws before a world is chosen or a batch opened. The result borrows from the caller's pointer,
// which must stay set during the build.
const Template& checked(const std::shared_ptr<Template>& source) {
    if (!source) throw MissingReferenceError("instantiate: the template reference is empty");
    return *source;
}

} // namespace

GameObject& instantiate(const Template& source, Transform* parent, const InstantiateOptions& options) {
    return build(source, parent, options, std::nullopt);
}

GameObject& instantiate(const Template& source, const glm::vec3& position, const glm::quat& rotation, Transform* parent,
                        const InstantiateOptions& options) {
    return build(source, parent, options, Pose{position, rotation});
}

GameObject& instantiate(const std::shared_ptr<Template>& source, Transform* parent, const InstantiateOptions& options) {
    return build(checked(source), parent, options, std::nullopt);
}

GameObject& instantiate(const std::shared_ptr<Template>& source, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent, const InstantiateOptions& options) {
    return build(checked(source), parent, options, Pose{position, rotation});
}

GameObject& instantiate(const GameObject& original, Transform* parent, const InstantiateOptions& options) {
    return copy(original, parent, options, std::nullopt);
}

GameObject& instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent, const InstantiateOptions& options) {
    return copy(original, parent, options, Pose{position, rotation});
}

} // namespace engine
