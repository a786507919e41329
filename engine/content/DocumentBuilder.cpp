/*
 * Turns parsed descriptions into live objects in two passes. The first walks a document depth
 * first: it creates an object, gives it components with their values, then builds its children,
 * while references met on the way are queued through defer(). finish() is the second pass and
 * looks each queued id up in the table of the document that wrote it. path_, templateStack_ and
 * scopes_ describe the current spot in the walk and are pushed and popped in step with it.
 * created_ lists what was made, so that a failed or unfinished load can be taken out again.
 */
#include "engine/content/DocumentBuilder.h"

#include "engine/content/AssetRegistry.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine {

DocumentBuilder::DocumentBuilder(World& world, ErrorContext& errors) : world_(world), errors_(errors) {}

DocumentBuilder::~DocumentBuilder() {
    if (!finished_) rollback();
}

bool DocumentBuilder::buildScene(const Document& scene, Transform* parent) {
    IdTable& table = tables_.emplace_back();
    // A failure stops the walk but removes nothing yet; finish() or the destructor does that.
    for (const ObjectDescription& node : scene.objects())
        if (!buildObject(node, parent, table, {})) return false;
    return true;
}

GameObject* DocumentBuilder::buildTemplate(const Template& source, Transform* parent, std::optional<bool> active) {
    IdTable& table = tables_.emplace_back();
    // The starting template goes on the stack too, so one that places itself further down is
    // caught by buildInstance().
    templateStack_.push_back(source.path());
    Placement placement;
    placement.active = active;
    GameObject* root = buildObject(source.root(), parent, table, placement);
    templateStack_.pop_back();
    return root;
}

void DocumentBuilder::defer(std::string id, Assign assign, std::string location) {
    // currentTable_ is set by addComponent() before each field is read. An id inside a "set" value
    // is therefore looked up in the document holding that "set", not in the template it changes.
    pending_.push_back({currentTable_, std::move(id), std::move(assign), std::move(location)});
}

GameObject* DocumentBuilder::buildObject(const ObjectDescription& node, Transform* parent, IdTable& table,
                                         const Placement& placement) {
    // An instance makes no object of its own: buildInstance() comes back here with the template's
    // root, which may itself be an instance.
    if (node.isInstance()) return buildInstance(node, parent, table, placement);
    if (!underObjectBound()) return nullptr;

    GameObject& object = createObject(node, parent, placement);
    if (!node.id.empty()) table.objects[node.id] = &object;
    path_.push_back(object.name());
    // The lambda ends the label before the children are built, as each of them sets its own label
    // with the full path.
    const bool componentsAdded = [&] {
        const auto scope = errors_.label("object '" + pathFrom(0) + "'");
        for (const ComponentDescription& component : node.components)
            if (!addComponent(object, component, table)) return false;
        return true;
    }();
    bool ok = componentsAdded;
    for (std::size_t i = 0; ok && i < node.children.size(); ++i)
        ok = buildObject(node.children[i], &object.transform(), table, {}) != nullptr;
    path_.pop_back();
    return ok ? &object : nullptr;
}

GameObject* DocumentBuilder::buildInstance(const ObjectDescription& node, Transform* parent, IdTable& table,
                                           const Placement& placement) {
    const auto scope = errors_.label("template '@" + node.templatePath + "'");
    // The stack holds only the templates now being built, so placing one template twice side by
    // side is fine, while A placing B placing A is refused.
    if (std::find(templateStack_.begin(), templateStack_.end(), node.templatePath) != templateStack_.end()) {
        errors_.fail("the template contains itself");
        return nullptr;
    }
    if (templateStack_.size() >= kMaxTemplateDepth) {
        errors_.fail(fmt::format("templates nest more than {} deep", kMaxTemplateDepth));
        return nullptr;
    }
    std::string error;
    const std::shared_ptr<Template> source = AssetRegistry::tryLoad<Template>(node.templatePath, &error);
    if (!source) {
        errors_.fail(error);
        return nullptr;
    }

    // The caller's placement wins over this instance's, which wins over the template root's own values.
    Placement merged = placement;
    // An empty name counts as not given, as an unset optional does for the other values. When
    // template roots are instances themselves, this merge runs once per level and the outermost
    // value stays.
    if (merged.name.empty()) merged.name = node.name;
    if (!merged.tag) merged.tag = node.tag;
    if (!merged.layer) merged.layer = node.layer;
    if (!merged.active) merged.active = node.active;
    if (!merged.position) merged.position = node.position;
    if (!merged.rotation) merged.rotation = node.rotation;
    if (!merged.scale) merged.scale = node.scale;

    // A table for each instance lets two instances of one template use the same ids without
    // clashing.
    IdTable& inner = tables_.emplace_back();
    // path_.size() is the index the instance's root will take, since buildObject() pushes its name
    // next. The outer table goes along because the "set" values were written in that document.
    if (!node.overrides.empty())
        scopes_.push_back({&node.overrides, path_.size(), &table, std::vector<bool>(node.overrides.size(), false)});
    templateStack_.push_back(node.templatePath);
    GameObject* root = buildObject(source->root(), parent, inner, merged);
    templateStack_.pop_back();
    bool ok = root != nullptr;
    if (!node.overrides.empty()) {
        // Only a complete build can tell which overrides found no target. Inner instances have
        // popped their scopes by now, so back() is the one pushed above.
        ok = ok && checkOverridesUsed(scopes_.back(), node.templatePath);
        scopes_.pop_back();
    }
    if (!ok) return nullptr;
    // The outer document knows the root by the instance's id; an id the template gives its root
    // stays in the inner table.
    if (!node.id.empty()) table.objects[node.id] = root;
    return root;
}

bool DocumentBuilder::underObjectBound() {
    // Counts the objects of the whole load, whatever document they come from: with 20,000 made,
    // the next one is refused.
    if (created_.size() < kMaxObjectsPerLoad) return true;
    std::string chain;
    for (const std::string& path : templateStack_)
        if (!path.empty()) chain += (chain.empty() ? "@" : " > @") + path;
    errors_.fail(fmt::format("one load may create at most {} objects; the templates placing the next one: {}",
                             kMaxObjectsPerLoad, chain.empty() ? "none" : chain));
    return false;
}

GameObject& DocumentBuilder::createObject(const ObjectDescription& node, Transform* parent, const Placement& placement) {
    GameObject& object = world_.createObject(placement.name.empty() ? node.name : placement.name);
    // Recorded before anything else is done to it, so a later failure can find and remove it.
    created_.emplace_back(object);
    // Inactive before anything is attached, so none of its components is created until it is activated.
    if (!placement.active.value_or(node.active.value_or(true))) object.setActive(false);
    if (parent) object.transform().setParent(parent, false);
    // From here on the placement's value is used first, then the node's; when neither gives one,
    // the new object keeps what it started with.
    if (const auto& tag = placement.tag ? placement.tag : node.tag) object.setTag(*tag);
    if (const auto layer = placement.layer ? placement.layer : node.layer) object.setLayer(*layer);
    Transform& transform = object.transform();
    if (const auto position = placement.position ? placement.position : node.position) transform.setLocalPosition(*position);
    if (const auto rotation = placement.rotation ? placement.rotation : node.rotation) transform.setLocalRotation(*rotation);
    if (const auto scale = placement.scale ? placement.scale : node.scale) transform.setLocalScale(*scale);
    return object;
}

std::string DocumentBuilder::pathFrom(std::size_t depth) const {
    std::string text;
    // With path_ holding Yard, Gate and Door, depth 0 gives "Yard/Gate/Door", depth 2 gives
    // "Door", and depth 3 gives an empty text.
    for (std::size_t i = depth; i < path_.size(); ++i) text += (text.empty() ? "" : "/") + path_[i];
    return text;
}

std::vector<DocumentBuilder::Setting> DocumentBuilder::settingsFor(const ComponentDescription& node, Component& component,
                                                                   IdTable& table) {
    std::vector<Setting> settings;
    for (const FieldSetting& own : node.fields) settings.push_back({own.field, own.value, &table, nullptr});
    const auto apply = [&](const Setting& setting) {
        const auto same = std::find_if(settings.begin(), settings.end(), [&](const Setting& each) { return each.field == setting.field; });
        // The whole setting is replaced, table included, so the field is read once, with the
        // winning value and the ids of the document that wrote it.
        if (same != settings.end()) *same = setting;
        else settings.push_back(setting);
    };
    // Inner instances first, so an outer document's "set" has the last word.
    for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope) {
        // One past the root leaves out the root's own name, which an instance may have changed. An
        // override for the root itself thus has an empty path.
        const std::string relative = pathFrom(scope->rootDepth + 1);
        for (std::size_t i = 0; i < scope->overrides->size(); ++i) {
            const FieldOverride& entry = (*scope->overrides)[i];
            if (entry.objectPath != relative || !entry.type->matches(component)) continue;
            // Marked even if an outer scope replaces the value later: the entry did find its
            // component.
            scope->used[i] = true;
            apply({entry.field, entry.value, scope->table, &entry});
        }
    }
    return settings;
}

bool DocumentBuilder::addComponent(GameObject& object, const ComponentDescription& node, IdTable& table) {
    // The component is filled in while it stands alone and attached only at the end, so on a
    // failure it is destroyed here without having reached the object.
    std::unique_ptr<Component> made = node.type->create();
    const auto scope = errors_.label("component " + node.type->name());
    void* described = node.type->cast(*made);
    for (const Setting& setting : settingsFor(node, *made, table)) {
        currentTable_ = setting.table;
        ReadContext context{errors_, this};
        const auto where = setting.override ? errors_.label("set '" + setting.override->key + "'") : errors_.field(setting.field->name());
        if (!setting.field->read(described, *setting.value, context)) {
            pending_.clear(); // some point into the component about to go
            return false;
        }
    }
    // Rules between fields hold for the values the component ends with, "set" ones included.
    if (!node.type->description().checkObject(described, errors_)) {
        pending_.clear();
        return false;
    }
    made->setEnabled(node.enabled);
    object.addComponent(std::move(made));
    return true;
}

bool DocumentBuilder::checkOverridesUsed(const OverrideScope& scope, const std::string& templatePath) {
    for (std::size_t i = 0; i < scope.used.size(); ++i) {
        // An override that matched nothing fails the load, so a mistyped path in a "set" key does
        // not pass unnoticed.
        if (scope.used[i]) continue;
        const FieldOverride& entry = (*scope.overrides)[i];
        const std::string where = entry.objectPath.empty() ? "its root" : "an object '" + entry.objectPath + "'";
        return errors_.fail("set '" + entry.key + "': the template has no component " + entry.type->name() + " on " + where);
    }
    return true;
}

bool DocumentBuilder::finish() {
    if (errors_.failed()) {
        rollback();
        return false;
    }
    for (const PendingReference& reference : pending_) {
        // Only ids of the same document are found. An object inside an instance is out of reach
        // from outside, except for the instance's root through the instance's own id.
        const auto found = reference.table->objects.find(reference.id);
        if (found == reference.table->objects.end()) {
            errors_.failAt(reference.location, "unknown reference '#" + reference.id + "'");
            break;
        }
        // An empty text from assign means success.
        if (std::string error = reference.assign(*found->second); !error.empty()) {
            errors_.failAt(reference.location, "reference '#" + reference.id + "': " + error);
            break;
        }
    }
    pending_.clear();
    if (errors_.failed()) {
        rollback();
        return false;
    }
    // Keeps the destructor from removing what was built.
    finished_ = true;
    return true;
}

void DocumentBuilder::rollback() {
    pending_.clear();
    // Children were made after their parents: removing in reverse finds each one still whole or gone.
    for (auto it = created_.rbegin(); it != created_.rend(); ++it)
        if (GameObject* object = it->get()) destroyImmediate(*object);
    created_.clear();
    finished_ = true;
}

} // namespace engine
