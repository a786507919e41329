#pragma once
// The layer table as content ships it: content/config/layers.json,
// {"layers": {"8": "Player", ...}, "ignoreCollisions": [["A", "B"], ...]}.
// This module installs load() as the core layer table's loader, so the file is read on first use.
namespace engine {

class JsonValue;

class LayerTableFile {
public:
    // A missing or broken file is logged and leaves the built-in names (the same ones the file ships with).
    static void load();
    static void loadFrom(const JsonValue& document);
};

} // namespace engine
