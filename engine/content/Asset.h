#pragma once
#include <string>

namespace engine {

// Base of everything a document names with "@path": loaded once per path by the AssetRegistry.
class Asset {
public:
    virtual ~Asset() = default;
    // The content path it was loaded from ("templates/boats/t1.json"); empty for an asset made in code.
    const std::string& path() const { return path_; }

private:
    friend class AssetRegistry;
    std::string path_;
};

} // namespace engine
