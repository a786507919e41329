#pragma once
// Builds parsed scene and template documents into a world. Objects are created first, with their
// components and field values; references ("#id", bindings) are settled once every object of the
// load exists. Any error removes everything this builder made, so a failed document leaves nothing.
// The caller holds the world's activation batch open until finish() has run.
#include "engine/content/Document.h"
#include "engine/content/ErrorContext.h"
#include "engine/content/ReferenceResolver.h"
#include "engine/core/Ref.h"

#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;
class Template;
class Transform;
class World;

class DocumentBuilder : public ReferenceResolver {
public:
    // Templates placing templates multiply: a few small files could ask for millions of objects. One
    // load stops here, some thirty times the largest shipped scene (under 700), long before memory runs out.
    static constexpr std::size_t kMaxObjectsPerLoad = 20'000;

    DocumentBuilder(World& world, ErrorContext& errors);
    ~DocumentBuilder() override; // removes what it built unless finish() succeeded
    DocumentBuilder(const DocumentBuilder&) = delete;
    DocumentBuilder& operator=(const DocumentBuilder&) = delete;

    // The scene's root objects, under `parent` when given (an inactive parent builds with no hooks run).
    bool buildScene(const Document& scene, Transform* parent = nullptr);
    // The template's root (under `parent`); `active` overrides the root's own flag.
    GameObject* buildTemplate(const Template& source, Transform* parent, std::optional<bool> active);
    // Settles the references; on failure removes every object built.
    bool finish();

    void defer(std::string id, Assign assign, std::string location) override;

private:
    struct IdTable {
        std::unordered_map<std::string, GameObject*> objects;
    };
    // What an instance (or the caller) changes on the template root it builds; the outermost wins.
    struct Placement {
        std::string name;
        std::optional<std::string> tag;
        std::optional<int> layer;
        std::optional<bool> active;
        std::optional<glm::vec3> position;
        std::optional<glm::quat> rotation;
        std::optional<glm::vec3> scale;
    };
    // The "set" of one template instance, matched against the objects built under its root.
    struct OverrideScope {
        const std::vector<FieldOverride>* overrides;
        std::size_t rootDepth; // index of the instance root in path_
        IdTable* table;        // the document the values were written in
        std::vector<bool> used;
    };
    struct Setting {
        const FieldAccess* field;
        const JsonValue* value;
        IdTable* table;
        const FieldOverride* override; // null for the component's own values
    };
    struct PendingReference {
        IdTable* table;
        std::string id;
        Assign assign;
        std::string location;
    };

    GameObject* buildObject(const ObjectDescription& node, Transform* parent, IdTable& table, const Placement& placement);
    GameObject* buildInstance(const ObjectDescription& node, Transform* parent, IdTable& table, const Placement& placement);
    GameObject& createObject(const ObjectDescription& node, Transform* parent, const Placement& placement);
    bool addComponent(GameObject& object, const ComponentDescription& node, IdTable& table);
    std::vector<Setting> settingsFor(const ComponentDescription& node, Component& component, IdTable& table);
    bool checkOverridesUsed(const OverrideScope& scope, const std::string& templatePath);
    std::string pathFrom(std::size_t depth) const;
    // False (with the error) once this load has made as many objects as it may.
    bool underObjectBound();
    void rollback();

    World& world_;
    ErrorContext& errors_;
    std::deque<IdTable> tables_; // stable addresses: pending references point at their table
    std::vector<PendingReference> pending_;
    std::vector<Ref<GameObject>> created_;
    std::vector<std::string> path_; // names of the objects being built, root first
    std::vector<OverrideScope> scopes_;
    // Templates placing templates: a chain this deep is a mistake in content, and deeper ones would
    // exhaust the stack.
    static constexpr std::size_t kMaxTemplateDepth = 32;
    std::vector<std::string> templateStack_;
    IdTable* currentTable_ = nullptr;
    bool finished_ = false;
};

} // namespace engine
