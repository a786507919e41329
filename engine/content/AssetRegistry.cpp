/*
 * Loads assets through one loader function per type and keeps the results in a single process-wide
 * cache. tryLoad answers from the cache when it can; otherwise it runs the loader, stamps the path
 * on the asset and stores it. Failures are not cached, so the next call tries again. load is the
 * same with the error logged.
 */
#include "engine/content/AssetRegistry.h"

#include "engine/content/Template.h"
#include "engine/content/TextAsset.h"
#include "engine/core/Log.h"

#include <map>
#include <utility>

namespace engine {
namespace {

struct Assets {
    std::map<std::type_index, std::function<std::shared_ptr<Asset>(const std::string&)>> loaders;
    // The type is part of the key, so one path can be cached both as a TextAsset and as a
    // Template.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> cache;
};

Assets& assets() {
    // The module's own asset types are there from the start, whatever the order of static set-up.
    static Assets instance = [] {
        Assets made;
        made.loaders[typeid(TextAsset)] = [](const std::string& path) { return TextAsset::loadFile(path); };
        made.loaders[typeid(Template)] = [](const std::string& path) { return Template::loadFile(path); };
        return made;
    }();
    return instance;
}

} // namespace

// Strips each prefix at most once and in this order: "@content/a.json" becomes "a.json".
std::string AssetRegistry::normalizePath(std::string_view path) {
    if (path.starts_with('@')) path.remove_prefix(1);
    if (path.starts_with("content/")) path.remove_prefix(8);
    return std::string(path);
}

void AssetRegistry::addLoader(std::type_index type, AnyLoader loader) { assets().loaders[type] = std::move(loader); }

bool AssetRegistry::hasLoader(std::type_index type) { return assets().loaders.contains(type); }

std::shared_ptr<Asset> AssetRegistry::tryLoad(std::type_index type, std::string_view path, std::string* error) {
    Assets& all = assets();
    const std::string key = normalizePath(path);
    if (const auto cached = all.cache.find({type, key}); cached != all.cache.end()) return cached->second;
    const auto loader = all.loaders.find(type);
    if (loader == all.loaders.end()) {
        if (error) *error = "no loader is registered for this kind of asset";
        return nullptr;
    }
    std::shared_ptr<Asset> asset;
    try {
        // The loader may load other assets, so the registry must not be held across the call.
        const AnyLoader load = loader->second;
        asset = load(key);
    } catch (const std::exception& failure) {
        if (error) *error = failure.what();
        return nullptr;
    }
    if (!asset) {
        if (error) *error = "cannot load '@" + key + "'";
        return nullptr;
    }
    asset->path_ = key;
    // Stored under a fresh lookup, since nested loads may have changed the cache while the loader
    // ran.
    all.cache[{type, key}] = asset;
    return asset;
}

std::shared_ptr<Asset> AssetRegistry::load(std::type_index type, std::string_view path) {
    std::string error;
    auto asset = tryLoad(type, path, &error);
    if (!asset) log::error("Asset '@{}': {}", normalizePath(path), error);
    return asset;
}

// A null asset is ignored; an existing entry for the same type and path is replaced.
void AssetRegistry::insert(std::type_index type, std::string_view path, std::shared_ptr<Asset> asset) {
    if (!asset) return;
    const std::string key = normalizePath(path);
    asset->path_ = key;
    assets().cache[{type, key}] = std::move(asset);
}

// Compares only the path half of the key, so the entries of every asset type under that path go.
void AssetRegistry::release(std::string_view path) {
    const std::string key = normalizePath(path);
    std::erase_if(assets().cache, [&](const auto& entry) { return entry.first.second == key; });
}

void AssetRegistry::releaseUnused() {
    // Releasing one asset can leave another unused (a template holding a text asset): repeat.
    for (bool released = true; released;) {
        released = false;
        std::erase_if(assets().cache, [&](const auto& entry) {
            // A count of 1 means the cache holds the last reference. The passes end with the first
            // one that erases nothing.
            const bool unused = entry.second.use_count() == 1;
            released = released || unused;
            return unused;
        });
    }
}

// Assets held elsewhere live on, but the next load of their path creates a second instance.
void AssetRegistry::clearCache() { assets().cache.clear(); }

} // namespace engine
