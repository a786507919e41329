#pragma once
// The publishing SDK's integer remote configuration: content/config/remote.json (a JSON object of
// integers) with --remote KEY=VALUE overrides on top.
#include <map>
#include <string>
#include <string_view>

namespace engine {

class RemoteValues {
public:
    RemoteValues() = default;
    // Reads the content file; a missing or malformed file, or a member that is not an integer, is
    // logged and leaves those values out (callers then get their defaults). An override of a key the
    // file does not hold is kept, with a warning naming it and the file's keys.
    static RemoteValues load(std::string_view contentPath, const std::map<std::string, int>& overrides);

    int get(std::string_view key, int fallback) const;
    bool has(std::string_view key) const { return values_.find(key) != values_.end(); }

private:
    std::map<std::string, int, std::less<>> values_;
};

} // namespace engine
