#pragma once
#include "engine/content/ObjectDescription.h"
#include "engine/storage/JsonValue.h"

#include <string>
#include <vector>

namespace engine {

// A parsed scene or template document: its JSON tree and the objects read from it. Never moved once
// parsed, since the objects point into the tree.
class Document {
public:
    Document(std::string file, JsonValue json) : file_(std::move(file)), json_(std::move(json)) {}
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // As messages name it ("content/templates/gate.json").
    const std::string& file() const { return file_; }
    const JsonValue& json() const { return json_; }
    const std::vector<ObjectDescription>& objects() const { return objects_; }
    std::vector<ObjectDescription>& editObjects() { return objects_; }

private:
    std::string file_;
    JsonValue json_;
    std::vector<ObjectDescription> objects_;
};

} // namespace engine
