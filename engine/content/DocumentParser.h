#pragma once
// Reads scene documents ({ "objects": [...] }) and template documents ({ "root": {...} }) into object
// descriptions, checking every key, component type and field name. Values are converted later, when built.
#include "engine/content/Document.h"
#include "engine/content/ErrorContext.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class DocumentParser {
public:
    // nullptr when the document is wrong; `errors` (whose file names the document) says where and why.
    static std::shared_ptr<Document> parseScene(std::string_view text, ErrorContext& errors);
    static std::shared_ptr<Document> parseTemplate(std::string_view text, ErrorContext& errors);

private:
    explicit DocumentParser(ErrorContext& errors) : errors_(errors) {}

    static std::shared_ptr<Document> parse(std::string_view text, ErrorContext& errors, bool isTemplate);
    bool parseRoot(Document& document, bool isTemplate);
    bool parseObject(const JsonValue& json, ObjectDescription& out);
    bool checkKeys(const JsonValue& json, bool isInstance);
    bool parseCommon(const JsonValue& json, ObjectDescription& out);
    bool parseId(const JsonValue& json, ObjectDescription& out);
    bool parseComponent(const JsonValue& json, ComponentDescription& out);
    bool parseOverrides(const JsonValue& json, ObjectDescription& out);
    std::string nameFor(const JsonValue& json) const;

    ErrorContext& errors_;
    std::vector<std::string> names_; // the path of the object being read
    std::unordered_map<std::string, std::string> ids_; // id -> label of the object that has it
};

} // namespace engine
