#pragma once
// Loaders per asset type and the cache of loaded assets by path. Modules register the loaders
// of the asset types they own (render: meshes, materials, sprites; audio: clips).
#include "engine/content/Asset.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

namespace engine {

class AssetRegistry {
public:
    // A loader gets the content path without the leading "@". It returns the asset, or nullptr or
    // throws (a ContentError with a precise message) when it cannot.
    template <class T> using Loader = std::function<std::shared_ptr<T>(const std::string& path)>;

    template <class T> static void registerLoader(Loader<T> loader) {
        static_assert(std::is_base_of_v<Asset, T>, "assets derive from engine::Asset");
        addLoader(typeid(T), [loader = std::move(loader)](const std::string& path) -> std::shared_ptr<Asset> {
            return loader(path);
        });
    }
    template <class T> static bool hasLoader() { return hasLoader(typeid(T)); }

    // The cached asset, or a fresh load; nullptr (and an error in the log) when it cannot be loaded.
    template <class T> static std::shared_ptr<T> load(std::string_view path) {
        return std::static_pointer_cast<T>(load(typeid(T), path));
    }
    // The same without logging: *error says why it failed.
    template <class T> static std::shared_ptr<T> tryLoad(std::string_view path, std::string* error) {
        return std::static_pointer_cast<T>(tryLoad(typeid(T), path, error));
    }
    // Puts an asset made in code into the cache, as if loaded from `path`.
    template <class T> static void insert(std::string_view path, std::shared_ptr<T> asset) {
        insert(typeid(T), path, std::move(asset));
    }

    // The next load of that path reads it again (holders keep their copy).
    static void release(std::string_view path);
    // Drops every cached asset nobody else holds.
    static void releaseUnused();
    static void clearCache();

    // "@templates/x.json" and "templates/x.json" name the same asset.
    static std::string normalizePath(std::string_view path);

private:
    using AnyLoader = std::function<std::shared_ptr<Asset>(const std::string& path)>;
    static void addLoader(std::type_index type, AnyLoader loader);
    static bool hasLoader(std::type_index type);
    static std::shared_ptr<Asset> load(std::type_index type, std::string_view path);
    static std::shared_ptr<Asset> tryLoad(std::type_index type, std::string_view path, std::string* error);
    static void insert(std::type_index type, std::string_view path, std::shared_ptr<Asset> asset);
};

} // namespace engine
