/*
 * Answers what alpha, interactivity and raycast blocking apply to an object by walking from it up
 * through its ancestors' groups.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {

// The visitor returns false to stop the walk. A disabled group is skipped entirely, so its
// ignoreParentGroups has no effect either.
template <class F> void forEachGroup(const GameObject& object, F&& visit) {
    for (const Transform* at = &object.transform(); at; at = at->parent()) {
        for (CanvasGroup* group : at->gameObject().getComponents<CanvasGroup>()) {
            if (!group->enabled()) continue;
            if (!visit(*group)) return;
            // Checked after the visit, so the group that cuts off its parents still counts itself.
            if (group->ignoreParentGroups) return;
        }
    }
}

} // namespace

float CanvasGroup::combinedAlpha(const GameObject& object) {
    float alpha = 1.0f;
    forEachGroup(object, [&](const CanvasGroup& group) {
        // Two nested groups at 0.5 give 0.25; with no group the result stays 1.
        alpha *= group.alpha;
        return true;
    });
    return alpha;
}

bool CanvasGroup::allowsInteraction(const GameObject& object) {
    bool allowed = true;
    forEachGroup(object, [&](const CanvasGroup& group) {
        allowed = allowed && group.interactable;
        // The first refusal settles the answer, so the walk ends there.
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::allowsRaycasts(const GameObject& object) {
    bool allowed = true;
    forEachGroup(object, [&](const CanvasGroup& group) {
        allowed = allowed && group.blocksRaycasts;
        return allowed;
    });
    return allowed;
}

} // namespace engine
