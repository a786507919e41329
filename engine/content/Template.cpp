/*
 * Loading by path goes through the asset registry, while loadFile() does the actual work: it
 * completes the path, reads the text and hands it to parse(). parse() reports failure with a null
 * pointer and the error context, which loadFile() turns into a ContentError.
 */
#include "engine/content/Template.h"

#include "engine/content/AssetRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/DocumentParser.h"
#include "engine/storage/Resources.h"

namespace engine {

std::shared_ptr<Template> Template::parse(std::string_view text, ErrorContext& errors) {
    auto document = DocumentParser::parseTemplate(text, errors);
    return document ? std::make_shared<Template>(std::move(document)) : nullptr;
}

std::shared_ptr<Template> Template::load(std::string_view path) { return AssetRegistry::load<Template>(path); }

std::shared_ptr<Template> Template::loadFile(const std::string& path) {
    // Both "boats/t1" and "boats/t1.json" lead to "boats/t1.json"; the path check below sees the
    // completed name.
    const std::string file = path.ends_with(".json") ? path : path + ".json";
    if (!Resources::isSafeRelativePath(file)) throw ContentError("'" + file + "' is not a path inside content/");
    const std::string shown = "content/" + file;
    const auto text = Resources::loadContentFile(file);
    if (!text) throw ContentError("no template file '" + shown + "'");
    ErrorContext errors(ReadMode::Strict, shown);
    auto made = parse(*text, errors);
    if (!made) throw ContentError(errors.message());
    return made;
}

} // namespace engine
