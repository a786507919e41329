#pragma once
// A template document ({ "root": object }) ready to be instantiated (see Instantiate.h).
// Its keys, types and field names are checked when it loads; values and references when it is built.
#include "engine/content/Asset.h"
#include "engine/content/Document.h"
#include "engine/content/ErrorContext.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Template : public Asset {
public:
    explicit Template(std::shared_ptr<const Document> document) : document_(std::move(document)) {}

    // Parses template text; nullptr when it is wrong (`errors`, whose file names the text, says why).
    static std::shared_ptr<Template> parse(std::string_view text, ErrorContext& errors);
    // Through the asset cache ("@templates/boats/t1.json"; ".json" may be left out); nullptr, logged, on failure.
    static std::shared_ptr<Template> load(std::string_view path);
    // Reads and parses the file now (the registry's loader); throws ContentError on failure.
    static std::shared_ptr<Template> loadFile(const std::string& path);

    const Document& document() const { return *document_; }
    const ObjectDescription& root() const { return document_->objects().front(); }

private:
    std::shared_ptr<const Document> document_;
};

} // namespace engine
