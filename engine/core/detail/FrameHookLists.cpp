/*
 * Keeps one list of components per frame hook and calls a hook by walking its list by index. Each
 * component stores its slot in each list, so removal needs no search. Slots are only nulled until
 * closeGaps compacts the lists and renumbers them, which keeps indices steady during a pass.
 */
#include "engine/core/detail/FrameHookLists.h"

#include "engine/core/Log.h"

#include <string>

namespace engine {
namespace {

void (Component::*hookMember(FrameHook hook))() {
    switch (hook) {
    case FrameHook::PhysicsStep: return &Component::onPhysicsStep;
    case FrameHook::Update: return &Component::onUpdate;
    case FrameHook::LateUpdate: return &Component::onLateUpdate;
    }
    return &Component::onUpdate;
}

} // namespace

void World::FrameHookLists::add(Component& component) {
    for (std::size_t hook = 0; hook < kFrameHookCount; ++hook) {
        component.hookSlots_[hook] = lists_[hook].size();
        lists_[hook].push_back(&component);
    }
}

// The stored slot can be stale: callEach may have emptied it, and closeGaps may then have moved
// another component there. If slot 2 was emptied and its neighbour moved from 3 to 2, the pointer
// comparison keeps that neighbour listed.
void World::FrameHookLists::remove(Component& component) {
    for (std::size_t hook = 0; hook < kFrameHookCount; ++hook) {
        auto& list = lists_[hook];
        const std::size_t slot = component.hookSlots_[hook];
        if (slot < list.size() && list[slot] == &component) {
            list[slot] = nullptr;
            haveGaps_ = true;
        }
    }
}

void World::FrameHookLists::callEach(FrameHook hook, const char* what) {
    const auto member = hookMember(hook);
    auto& list = lists_[static_cast<std::size_t>(hook)];
    // Fixed before the loop, so components added by a hook are not reached in this pass; indexing
    // also survives the list reallocating.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = list[i];
        if (!component || !component->started_ || !component->isActiveAndEnabled()) continue;
        // A hook that destroyed its own component before throwing leaves its slot empty.
        const auto name = [&] { return list[i] == component ? component->typeName() : std::string("Component"); };
        try {
            (component->*member)();
        } catch (const std::exception& error) {
            log::error("{}.{}: {}", name(), what, error.what());
        } catch (...) {
            log::error("{}.{}: unknown error", name(), what);
        }
        // Compares pointers first, since the hook may have destroyed the component.
        if (list[i] == component && component->ignoresFrameHook(hook)) {
            list[i] = nullptr;
            haveGaps_ = true;
        }
    }
}

void World::FrameHookLists::closeGaps() {
    if (!haveGaps_) return;
    haveGaps_ = false;
    for (std::size_t hook = 0; hook < kFrameHookCount; ++hook) {
        auto& list = lists_[hook];
        std::erase(list, nullptr);
        for (std::size_t i = 0; i < list.size(); ++i) list[i]->hookSlots_[hook] = i;
    }
}

} // namespace engine
