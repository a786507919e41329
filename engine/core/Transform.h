#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string_view>
#include <vector>

namespace engine {

// Chooses the axes in which translate and rotate read their argument: the world's or the
// transform's own.
enum class Space { World, Self };

// Position, rotation and scale in a parent hierarchy. World matrices are cached and rebuilt on demand.
class Transform final : public Component {
public:
    glm::vec3 position() const;
    void setPosition(const glm::vec3& position);
    glm::vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(const glm::vec3& position);

    glm::quat rotation() const;
    void setRotation(const glm::quat& rotation);
    glm::quat localRotation() const { return localRotation_; }
    void setLocalRotation(const glm::quat& rotation);

    // Worked out from the quaternion, so the angles may differ from those set: a 370 degree turn
    // about one axis cannot come back as 370.
    glm::vec3 eulerAngles() const { return math::eulerAngles(rotation()); }
    void setEulerAngles(const glm::vec3& degrees) { setRotation(math::euler(degrees)); }
    glm::vec3 localEulerAngles() const { return math::eulerAngles(localRotation_); }
    void setLocalEulerAngles(const glm::vec3& degrees) { setLocalRotation(math::euler(degrees)); }

    glm::vec3 localScale() const { return localScale_; }
    void setLocalScale(const glm::vec3& scale);
    glm::vec3 lossyScale() const;

    void setPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    void setLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    void setForward(const glm::vec3& forward) { setRotation(math::lookRotation(forward)); }
    // Builds the rotation from the world y axis and replaces the current one, so any earlier turn
    // about the up axis is lost; setRight does the same from x.
    void setUp(const glm::vec3& up) { setRotation(math::fromToRotation({0, 1, 0}, up)); }
    void setRight(const glm::vec3& right) { setRotation(math::fromToRotation({1, 0, 0}, right)); }

    void lookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});
    void lookAt(const Transform& target, const glm::vec3& worldUp = {0, 1, 0}) { lookAt(target.position(), worldUp); }
    void translate(const glm::vec3& delta, Space space = Space::Self);
    void rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);

    glm::vec3 transformPoint(const glm::vec3& p) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& p) const;
    // Applies rotation only, so length is kept; transformVector goes through the full matrix and
    // picks up scale as well.
    glm::vec3 transformDirection(const glm::vec3& d) const { return rotation() * d; }
    glm::vec3 inverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }
    glm::vec3 transformVector(const glm::vec3& v) const;
    glm::vec3 inverseTransformVector(const glm::vec3& v) const;

    // The reference points at the cache, so its contents change on a later refresh; copy the
    // matrix to keep a snapshot.
    const glm::mat4& localToWorldMatrix() const;
    // Inverted anew on each call, so keep the result when converting many points.
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::mat4 localMatrix() const { return math::trs(localPosition_, localRotation_, localScale_); }

    // Hierarchy. Re-parenting keeps the world pose unless told otherwise.
    Transform* parent() const { return parent_; }
    // Does nothing if the parent is unchanged or lies below this transform. With
    // worldPositionStays false the local values are kept and the world pose follows the new
    // parent.
    void setParent(Transform* parent, bool worldPositionStays = true);
    void detachChildren();
    int childCount() const { return static_cast<int>(children_.size()); }
    // An index out of range throws std::out_of_range; a negative one wraps to a huge size_t and
    // throws as well.
    Transform& child(int index) const { return *children_.at(static_cast<std::size_t>(index)); }
    // This is the live list: re-parenting or reordering a child while iterating over it
    // invalidates the iterators.
    const std::vector<Transform*>& children() const { return children_; }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    Transform* find(std::string_view childName) const;
    Transform& root();
    bool isChildOf(const Transform& ancestor) const;

    // Raised on every change of this transform's world pose (own or an ancestor's): lets physics and
    // rendering notice moved objects without watching every transform each frame.
    std::uint64_t changeCount() const { return changeCount_; }
    // Raised only when this transform's own pose or its parent changes, not an ancestor's.
    std::uint64_t localChangeCount() const { return localChangeCount_; }

    std::string typeName() const override { return "Transform"; }

private:
    // Inline: it runs on every pose write, and the unity batch of this module is past what the
    // compiler inlines across.
    void markWorldDirty() {
        ++localChangeCount_;
        markMovedWithParent();
    }
    void markMovedWithParent() {
        ++changeCount_;
        worldDirty_ = true;
        if (!children_.empty()) markChildrenDirty();
    }
    void markChildrenDirty();
    void removeFromParent();
    // Rebuilds the world position, rotation and scale when a change above or here dirtied them; the
    // world matrix is rebuilt only when asked for.
    void refreshWorld() const;
    void refreshMatrix() const;

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable glm::mat4 world_{1.0f};
    mutable glm::vec3 worldPosition_{0.0f};
    mutable glm::quat worldRotation_{1, 0, 0, 0};
    mutable glm::vec3 worldScale_{1.0f};
    mutable bool worldDirty_ = true;
    mutable bool matrixDirty_ = true; // world_ is behind the world pose
    std::uint64_t changeCount_ = 0;
    std::uint64_t localChangeCount_ = 0;

    friend class GameObject;
    friend class World;
};

} // namespace engine
