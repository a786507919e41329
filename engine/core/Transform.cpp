/*
 * Keeps an object's place in the scene tree and works out its world position, rotation, scale and
 * matrix from local values on demand. Writes to the local values end in markWorldDirty(); the cost
 * of recomputing falls on the next read, which pulls fresh values down from the parent chain.
 * World-space setters convert the wanted value through the parent and store it as a local one. A
 * linked transform sits either in its parent's child list or in the world's root list, and
 * relinking has to keep those lists, the world pose and the active state in step.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/detail/WorldState.h"

#include <algorithm>

namespace engine {

// The position is the last column of parent × local, summed in the order the matrix product sums it
// (the local matrix's last column is the local position and 1), so it has the same bits as the
// matrix's; most readers (physics placing hundreds of colliders on a moving limb) need no more.
void Transform::refreshWorld() const {
    if (!worldDirty_) return;
    if (parent_) {
        // Climbs to the root first, and also brings the parent's world rotation and scale, read
        // below, up to date.
        parent_->refreshMatrix();
        const glm::mat4& above = parent_->world_;
        worldPosition_ = glm::vec3(above[0] * localPosition_.x + above[1] * localPosition_.y + above[2] * localPosition_.z +
                                   above[3]);
        worldRotation_ = math::normalized(parent_->worldRotation_ * localRotation_);
        // Scales multiply axis by axis and ignore any rotation between the two, so under a turned,
        // unevenly scaled parent this only approximates what the matrix does.
        worldScale_ = parent_->worldScale_ * localScale_;
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    worldDirty_ = false;
    // The matrix is only marked stale here; refreshMatrix() builds it when somebody needs it.
    matrixDirty_ = true;
}

void Transform::refreshMatrix() const {
    // Must come before the test: it raises matrixDirty_ if the world values were stale, and by
    // then has refreshed the parent's matrix used in the product.
    refreshWorld();
    if (!matrixDirty_) return;
    world_ = parent_ ? parent_->world_ * localMatrix() : localMatrix();
    matrixDirty_ = false;
}

const glm::mat4& Transform::localToWorldMatrix() const {
    refreshMatrix();
    return world_;
}

void Transform::markChildrenDirty() {
    for (Transform* child : children_) child->markMovedWithParent();
}

glm::vec3 Transform::position() const {
    refreshWorld();
    return worldPosition_;
}

void Transform::setPosition(const glm::vec3& position) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(position) : position);
}

void Transform::setLocalPosition(const glm::vec3& position) {
    localPosition_ = position;
    markWorldDirty();
}

glm::quat Transform::rotation() const {
    refreshWorld();
    return worldRotation_;
}

void Transform::setRotation(const glm::quat& rotation) {
    // Takes the parent's rotation back out: with the parent at 90 degrees about y and 120 wanted,
    // the local rotation becomes 30.
    setLocalRotation(parent_ ? math::normalized(glm::inverse(parent_->rotation()) * rotation) : math::normalized(rotation));
}

void Transform::setLocalRotation(const glm::quat& rotation) {
    // Normalised on every write, so rounding cannot build up over many small turns.
    localRotation_ = math::normalized(rotation);
    markWorldDirty();
}

void Transform::setLocalScale(const glm::vec3& scale) {
    localScale_ = scale;
    markWorldDirty();
}

glm::vec3 Transform::lossyScale() const {
    refreshWorld();
    return worldScale_;
}

void Transform::setPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    setPosition(position);
    setRotation(rotation);
}

void Transform::setLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    // Writes both fields directly so that a single dirty mark covers them.
    localPosition_ = position;
    localRotation_ = math::normalized(rotation);
    markWorldDirty();
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 direction = target - position();
    // A target closer than kEpsilon gives no usable direction, so the rotation is left as it was.
    if (glm::length(direction) < math::kEpsilon) return;
    setRotation(math::lookRotation(direction, worldUp));
}

void Transform::translate(const glm::vec3& delta, Space space) {
    setPosition(position() + (space == Space::Self ? transformDirection(delta) : delta));
}

void Transform::rotate(const glm::vec3& eulerDegrees, Space space) {
    const glm::quat turn = math::euler(eulerDegrees);
    // A turn multiplied on the right acts about the object's own axes, one on the left about the
    // world's.
    if (space == Space::Self)
        setLocalRotation(localRotation_ * turn);
    else
        setRotation(turn * rotation());
}

void Transform::rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    const glm::quat turn = math::angleAxis(degrees, axis);
    // Turns the offset from the point, then the object by the same amount, so it keeps the same
    // side towards the point. With the point at x = 2, the object at x = 3 and 180 degrees about
    // y, the offset 1 becomes -1 and the object lands at x = 1.
    setPosition(point + turn * (position() - point));
    setRotation(turn * rotation());
}

glm::vec3 Transform::transformPoint(const glm::vec3& p) const { return math::transformPoint(localToWorldMatrix(), p); }

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& p) const {
    return math::transformPoint(glm::inverse(localToWorldMatrix()), p);
}

glm::vec3 Transform::transformVector(const glm::vec3& v) const {
    return math::transformDirection(localToWorldMatrix(), v);
}

glm::vec3 Transform::inverseTransformVector(const glm::vec3& v) const {
    return math::transformDirection(glm::inverse(localToWorldMatrix()), v);
}

// Leaves the transform in neither list, so the caller must link it again at once, as setParent()
// does.
void Transform::removeFromParent() {
    if (parent_) {
        std::erase(parent_->children_, this);
        parent_ = nullptr;
        world().state().hierarchyChanged();
    } else {
        world().state().removeRoot(gameObject());
    }
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // The walk starts at the new parent itself, so parenting to oneself is refused too. A cycle
    // would make every climb up the parents endless.
    for (Transform* at = parent; at; at = at->parent_)
        if (at == this) return; // a transform cannot become its own descendant

    // Read before unlinking, because these values are resolved through the old parent.
    const bool wasActive = gameObject().activeInHierarchy();
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();

    removeFromParent();
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
        world().state().hierarchyChanged();
    } else
        world().state().addRoot(gameObject());

    // Without this the local values stay as they are and the object shifts into the new parent's
    // space.
    if (worldPositionStays) {
        localPosition_ = parent ? parent->inverseTransformPoint(worldPosition) : worldPosition;
        localRotation_ = parent ? math::normalized(glm::inverse(parent->rotation()) * worldRotation) : worldRotation;
        const glm::vec3 parentScale = parent ? parent->lossyScale() : glm::vec3(1.0f);
        // A world scale of 6 under a parent scale of 2 gives 3 locally; an axis the parent
        // flattens to 0 gets 0 instead of a division by zero.
        localScale_ = glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                                parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                                parentScale.z != 0 ? worldScale.z / parentScale.z : 0);
    }
    // Needed even when the local values were kept, since the world values now derive from another
    // parent.
    markWorldDirty();

    // Worked out from the flags because activeInHierarchy() returns a cached value; the change is
    // passed on only if the state really flips.
    const bool isActive = gameObject().activeSelf() && (!parent || parent->gameObject().activeInHierarchy());
    if (wasActive != isActive) gameObject().propagateActivation(isActive);
}

void Transform::detachChildren() {
    // Iterates over a copy, since each setParent() call erases the child from children_.
    const std::vector<Transform*> children = children_;
    for (Transform* child : children) child->setParent(nullptr);
}

int Transform::siblingIndex() const {
    if (parent_) {
        const auto& siblings = parent_->children_;
        const auto found = std::find(siblings.begin(), siblings.end(), this);
        return found == siblings.end() ? -1 : static_cast<int>(found - siblings.begin());
    }
    const auto& roots = world().roots();
    const auto found = std::find(roots.begin(), roots.end(), &gameObject());
    return found == roots.end() ? -1 : static_cast<int>(found - roots.begin());
}

void Transform::setSiblingIndex(int index) {
    // Only children can be reordered here; for a root the call does nothing.
    if (!parent_) return;
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    // Clamped after the erase, so the size no longer counts this transform. Moving A to 5 in A, B,
    // C leaves B, C, clamps to 2 and gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    world().state().hierarchyChanged();
}

// Passes one more than the last valid place and relies on the clamp in setSiblingIndex().
void Transform::setAsLastSibling() { setSiblingIndex(static_cast<int>(parent_ ? parent_->children_.size() : 0)); }

Transform* Transform::find(std::string_view childName) const {
    // A path "a/b" walks down one child name at a time.
    const auto slash = childName.find('/');
    // With no slash, substr runs to the end and head is the whole name.
    const std::string_view head = childName.substr(0, slash);
    for (Transform* child : children_) {
        if (child->gameObject().name() != head) continue;
        if (slash == std::string_view::npos) return child;
        // A failed descent goes on to the next child of the same name, so "a/b" is found even if
        // only the second "a" has a "b".
        if (Transform* deeper = child->find(childName.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

Transform& Transform::root() {
    Transform* at = this;
    while (at->parent_) at = at->parent_;
    return *at;
}

bool Transform::isChildOf(const Transform& ancestor) const {
    // Starts at this transform, so it counts as a child of itself.
    for (const Transform* at = this; at; at = at->parent_)
        if (at == &ancestor) return true;
    return false;
}

} // namespace engine
