/*
 * Turns scene names into objects in a world: a name becomes a file path, the file is parsed into a
 * document, and a DocumentBuilder creates the objects from it. check() does a trial build under an
 * inactive holder, destroys the result and keeps the parsed document; build() takes that document
 * when the name matches and otherwise parses the file itself. Both log a failure and return false.
 */
#include "engine/content/ContentSceneSource.h"

#include "engine/content/DocumentBuilder.h"
#include "engine/content/DocumentParser.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Resources.h"

#include <system_error>

namespace engine {

std::filesystem::path ContentSceneSource::folder() const { return folder_ ? *folder_ : Resources::contentRoot() / "scenes"; }

std::filesystem::path ContentSceneSource::fileFor(std::string_view sceneName) const {
    return folder() / (std::string(sceneName) + ".scene.json");
}

std::string ContentSceneSource::shownName(std::string_view sceneName) const {
    if (folder_) return fileFor(sceneName).string();
    return "content/scenes/" + std::string(sceneName) + ".scene.json";
}

bool ContentSceneSource::exists(std::string_view sceneName) const {
    // Scene names reach here from content and code: nothing may leave the scenes folder.
    if (!Resources::isSafeRelativePath(sceneName)) return false;
    // With an error_code, is_regular_file answers false on a failed lookup instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(fileFor(sceneName), error);
}

std::string ContentSceneSource::location() const { return folder().string(); }

// A name that exists() refuses ends in the same log line and null result as a file that cannot be
// read.
std::shared_ptr<Document> ContentSceneSource::parse(std::string_view sceneName, ErrorContext& errors) const {
    const auto text = exists(sceneName) ? FileSystem::readAll(fileFor(sceneName)) : std::nullopt;
    if (!text) {
        log::error("{}: cannot read the scene", errors.file());
        return nullptr;
    }
    auto document = DocumentParser::parseScene(*text, errors);
    if (!document) log::error("{}", errors.message());
    return document;
}

bool ContentSceneSource::check(World& world, std::string_view sceneName) {
    // Dropped first, so a failed check leaves no earlier document for build() to pick up.
    checked_.reset();
    ErrorContext errors(ReadMode::Strict, shownName(sceneName));
    auto document = parse(sceneName, errors);
    if (!document) return false;
    // Declared before the builder, so the batch is still open when the builder's destructor runs.
    World::ActivationBatch batch(world);
    GameObject& holder = world.createObject("SceneCheck");
    holder.setActive(false);
    DocumentBuilder builder(world, errors);
    const bool built = builder.buildScene(*document, &holder.transform()) && builder.finish();
    destroyImmediate(holder);
    if (!built) {
        log::error("{}", errors.message());
        return false;
    }
    // The build that follows uses the document just checked instead of reading the file again.
    checked_ = {std::string(sceneName), std::move(document)};
    return true;
}

bool ContentSceneSource::build(World& world, std::string_view sceneName) {
    ErrorContext errors(ReadMode::Strict, shownName(sceneName));
    std::shared_ptr<Document> document;
    // Good for one use: after check("Menu"), build("Menu") takes the kept document and a second
    // build("Menu") reads the file again. Building another name discards it.
    if (checked_ && checked_->first == sceneName) document = std::move(checked_->second);
    else document = parse(sceneName, errors);
    checked_.reset();
    if (!document) return false;
    DocumentBuilder builder(world, errors);
    if (builder.buildScene(*document) && builder.finish()) return true;
    log::error("{}", errors.message());
    return false;
}

} // namespace engine
