#pragma once
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include <typeinfo>

namespace engine {

// "Quirn::Common::GameManager" → "GameManager".
std::string simpleTypeName(const std::type_info& type);

class GameObject;
class Transform;
class World;
class Collider;
class Collider2D;
struct Collision;

// The 3D contact hooks, as bits.
enum class ContactHook : std::uint8_t {
    TriggerEnter = 1,
    TriggerStay = 2,
    TriggerExit = 4,
    CollisionEnter = 8,
    CollisionStay = 16,
    CollisionExit = 32,
};

// The per-frame hooks, as indices of the world's call lists.
enum class FrameHook : std::uint8_t { PhysicsStep, Update, LateUpdate };
inline constexpr std::size_t kFrameHookCount = 3;

// Behaviour attached to a GameObject. Hooks run in the order of the frame (see World).
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool hasStarted() const { return started_; }
    // Destroyed this frame: lookups on its object no longer find it.
    bool isRemovalQueued() const { return destroyQueued_; }

    // Routines run until they end, the host object is deactivated or destroyed, or they are stopped.
    // Starting one on an inactive object logs a warning and does nothing.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

    // A call after `seconds` of scaled game time, hosted like a routine.
    RoutineHandle invokeAfter(double seconds, std::function<void()> call);

    // The name the component registered under, for logs and documents.
    virtual std::string typeName() const;

    // Life-cycle hooks. The three frame hooks, left as they are here, note that they ran and the world
    // stops calling them for this component (most components use none); so an override must not call them.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onUpdate() { ignoreFrameHook(FrameHook::Update); }
    virtual void onPhysicsStep() { ignoreFrameHook(FrameHook::PhysicsStep); }
    virtual void onLateUpdate() { ignoreFrameHook(FrameHook::LateUpdate); }
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Contact hooks (called after each physics step). Left as they are here, they note that they ran
    // and the physics stops preparing that call for this component; so an override must not call them.
    virtual void onTriggerEnter(Collider&) { ignoreContact(ContactHook::TriggerEnter); }
    virtual void onTriggerStay(Collider&) { ignoreContact(ContactHook::TriggerStay); }
    virtual void onTriggerExit(Collider&) { ignoreContact(ContactHook::TriggerExit); }
    virtual void onCollisionEnter(const Collision&) { ignoreContact(ContactHook::CollisionEnter); }
    virtual void onCollisionStay(const Collision&) { ignoreContact(ContactHook::CollisionStay); }
    virtual void onCollisionExit(const Collision&) { ignoreContact(ContactHook::CollisionExit); }
    // False once this component showed it leaves the hook as it is here.
    bool hearsContact(ContactHook hook) const { return (ignoredContacts_ & static_cast<std::uint8_t>(hook)) == 0; }
    virtual void onTriggerEnter2D(Collider2D& other) {}
    virtual void onTriggerExit2D(Collider2D& other) {}

private:
    friend class GameObject;
    friend class World;

    void ignoreContact(ContactHook hook) { ignoredContacts_ |= static_cast<std::uint8_t>(hook); }
    void ignoreFrameHook(FrameHook hook) { ignoredFrameHooks_ |= static_cast<std::uint8_t>(1u << static_cast<unsigned>(hook)); }
    bool ignoresFrameHook(FrameHook hook) const { return (ignoredFrameHooks_ >> static_cast<unsigned>(hook)) & 1u; }

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool enableCalled_ = false; // onEnable ran and onDisable has not yet
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    bool destroying_ = false;        // its immediate removal is under way
    bool destroyHookCalled_ = false; // onDestroy runs once, however the removal came about
    std::array<std::size_t, kFrameHookCount> hookSlots_{}; // place in each of the world's call lists
    std::uint32_t typeList_ = 0;                            // the world's list of its dynamic type
    std::uint32_t typeSlot_ = 0;                            // and its place there
    std::uint8_t ignoredContacts_ = 0;                      // ContactHook bits
    std::uint8_t ignoredFrameHooks_ = 0;                    // FrameHook bits
};

} // namespace engine
