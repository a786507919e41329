#pragma once
#include "engine/content/Asset.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// A text file from content/ ("@resources/Monsters/Dragon.json"); its name is the file stem.
class TextAsset : public Asset {
public:
    TextAsset(std::string name, std::string text) : name_(std::move(name)), text_(std::move(text)) {}

    const std::string& name() const { return name_; }
    const std::string& text() const { return text_; }

    // Through the asset cache; nullptr (logged) when there is no such file.
    static std::shared_ptr<TextAsset> load(std::string_view path);
    // Reads the file now: the path as given, else with ".json", else with ".txt" (resource paths
    // are written without an extension). Throws ContentError when none exists.
    static std::shared_ptr<TextAsset> loadFile(const std::string& path);

private:
    std::string name_;
    std::string text_;
};

} // namespace engine
