#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Random.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class GameObject;
class World;
class SceneLoadOperation;

// An engine module that runs at fixed points of the frame (physics, tweens, rendering...).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void physicsStep(float step) {}     // after physics-step calls and physics-step routines
    virtual void update(float deltaTime) {}     // after frame calls and routines
    virtual void lateUpdate(float deltaTime) {} // after late frame calls
    virtual void render() {}
    virtual void endOfFrame() {} // after end-of-frame routines and removals
    virtual void sceneLoaded(std::string_view sceneName) {}
};

// Builds the objects of a named scene into the world (the content module provides it).
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual bool exists(std::string_view sceneName) const = 0;
    // Whether build() would succeed, checked before the current scene is unloaded, so that a scene
    // that cannot be built leaves the player where they are. Logs why not.
    virtual bool check(World& world, std::string_view sceneName) {
        (void)world;
        return exists(sceneName);
    }
    // Creates the scene's objects; called inside an activation batch. Returns false on failure (logged).
    virtual bool build(World& world, std::string_view sceneName) = 0;
    // Where scenes are looked for, for messages ("" when there is nothing to say).
    virtual std::string location() const { return {}; }
};

struct Clock {
    double time = 0;            // scaled game time
    double unscaledTime = 0;
    double fixedTime = 0;       // scaled time of the physics steps taken
    float deltaTime = 0;        // scaled; the physics step length inside physics steps
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    double sceneLoadTime = 0;
    long frameCount = 0;
    bool inPhysicsStep = false;
    double physicsAccumulator = 0;
    int targetFrameRate = 60;
    double frameCpuSeconds = 0; // the last frame's CPU time on its thread, while World::measureFrameCpu is on
};

// One running game: objects, the frame loop, time, routines, scenes and engine systems.
// Constructing a World makes it current; destroying it restores the previous one.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& current();
    static bool hasCurrent();

    // Runs one frame (input must already be filled): time, starts, physics steps, frame calls,
    // routines, systems, late calls, a pending scene switch, render, end of frame, removals.
    void frame(double realDeltaSeconds);

    // Whether each frame reads its thread's CPU clock at its start and end (a run's statistics ask).
    static void measureFrameCpu(bool on);

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }

    GameObject& createObject(std::string name);
    const std::vector<GameObject*>& roots() const;
    template <class V> void visitObjects(bool includeInactive, V&& visitor) const;
    std::size_t objectCount() const;

    template <class T> T& addSystem(std::unique_ptr<T> system) {
        T& added = *system;
        systems_.push_back(std::move(system));
        return added;
    }
    template <class T> T* system() const {
        for (const auto& system : systems_)
            if (auto* match = dynamic_cast<T*>(system.get())) return match;
        return nullptr;
    }

    // While a batch is open, components added to active objects wait; when the last batch closes,
    // each gets its creation hook then its enable hook, in the order they were added.
    class ActivationBatch {
    public:
        explicit ActivationBatch(World& world);
        ~ActivationBatch();
        ActivationBatch(const ActivationBatch&) = delete;
        ActivationBatch& operator=(const ActivationBatch&) = delete;

    private:
        World& world_;
    };

    // Scenes.
    void setSceneSource(std::shared_ptr<SceneSource> source);
    SceneSource* sceneSource() const;
    bool sceneExists(std::string_view name) const;
    void loadScene(std::string_view name);
    std::shared_ptr<SceneLoadOperation> loadSceneAsync(std::string_view name);
    const std::string& activeSceneName() const;
    // Loads a scene now, outside the frame (start-up and tests).
    bool loadSceneNow(std::string_view name);
    // Where a failed scene switch leads instead (the app names the game's first level), so that a
    // broken or missing scene never strands the player. Empty: a failed switch changes nothing.
    void setFallbackScene(std::string name);
    // Scene switches that failed since the world was made (each one logged); a headless run that
    // had one has failed.
    int failedSceneSwitches() const;
    Event<const std::string&> sceneActivated;

    Rng& random() { return random_; }

    // Which kept list of components by dynamic type holds components of some wanted type: learnt
    // the first time a list has a member, for each wanted type (one per `findObjectsOfType<T>`).
    struct TypeMatches {
        std::uint64_t world = 0; // the serial of the world it was learnt in
        std::vector<std::int8_t> decided;
    };
    using IsA = bool (*)(Component*);
    // The components that pass `isA`, in the order a walk of the loaded objects meets them (roots in
    // order, each depth-first; per object, in component order), skipping removed ones and, unless
    // `includeInactive`, those on inactive objects. With `firstOnly`, the first of them alone. Reads
    // kept lists per type instead of walking the scene.
    std::vector<Component*> componentsMatching(TypeMatches& matches, IsA isA, bool includeInactive, bool firstOnly) const;
    // Moves on each attach of a component that passes `isA` (counted per type).
    std::uint64_t attachesMatching(TypeMatches& matches, IsA isA) const;

    // Moves whenever an object becomes a root or a child, stops being one, or changes its place
    // among its siblings.
    std::uint64_t hierarchyChangeCount() const;

    // Moves on each component attached to any object of this world (lets engine modules cache what
    // they learn from an object's components).
    std::uint64_t componentAttachCount() const;

    std::size_t runningRoutineCount() const;

private:
    // What objects, components and transforms tell their world goes through its state; nothing else
    // reaches it (use destroy()/destroyImmediate(), Component::startRoutine and the like).
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend void destroy(GameObject& object);
    friend void destroy(Component& component);
    friend void destroyImmediate(GameObject& object);
    friend void destroyImmediate(Component& component);

    // The frame loop's internals, each in engine/core/detail/, which only engine/core's sources include.
    class State;
    class FrameHookLists;
    class StartQueue;
    class RemovalQueue;
    class RoutineScheduler;
    class SceneSwitcher;

    State& state() { return *state_; }

    Clock clock_;
    Rng random_;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::unique_ptr<State> state_;
};

// A scene being loaded in the background; it becomes active once allowed and loaded.
class SceneLoadOperation {
public:
    explicit SceneLoadOperation(std::string sceneName, long requestedFrame)
        : sceneName_(std::move(sceneName)), requestedFrame_(requestedFrame) {}
    bool allowSceneActivation = true;
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : 0.9f; }
    const std::string& sceneName() const { return sceneName_; }

private:
    friend class World;
    std::string sceneName_;
    long requestedFrame_;
    bool done_ = false;
};

} // namespace engine
