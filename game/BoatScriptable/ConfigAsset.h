#pragma once
// Configuration assets: records in JSON documents under content/config/, referenced from scenes
// as "@config/name.json" and loaded once through the asset cache.
#include "engine/content/AssetRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/Records.h"

#include <memory>
#include <string>

template <class T> bool registerConfigAsset() {
    engine::AssetRegistry::registerLoader<T>([](const std::string& path) -> std::shared_ptr<T> {
        std::optional<T> record = engine::loadRecord<T>(path);
        if (!record) return nullptr;
        auto asset = std::make_shared<T>(std::move(*record));
        if constexpr (requires { asset->OnEnable(); }) asset->OnEnable();
        return asset;
    });
    return true;
}
