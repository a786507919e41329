// Makes, for every monster of content/config/monsters.json, from its own voxel document:
//   content/models/monsters/<Name>.vox.json   a display model (cells of a few voxels each)
//   content/sprites/monsters/<Name>.png       a 128×128 thumbnail, front view
//   content/templates/meta/monsters/<Name>.json  the progression screen's display of it (the model on
//                                              an animated root that the screen's "death" fall turns)
// and the progression screen (content/templates/meta/monster_progression.json: the layout of
// progression.skeleton.json beside this file, with "@MONSTERS@" and "@NAMES@" replaced by the lists).
// Usage: monsterart [content folder] [skeleton] (defaults: content, tools/monsterart/progression.skeleton.json).
#include "DisplayModel.h"

#include "engine/storage/JsonReader.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using monsterart::DisplayModel;
using monsterart::Voxel;

namespace {

constexpr float kVoxelPitch = 0.88f;  // the documents' voxel size
constexpr int kMaxEdge = 40;          // display cells along the longest side
// Used for the picture's width, height and row stride alike, so the thumbnail stays square.
constexpr int kThumbnail = 128;
constexpr float kDisplayHeight = 230; // canvas units the display stands tall on the screen

// A file that can't be opened comes back as an empty string, so the caller notices it later, when
// parsing the text or looking for a placeholder in it.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool writeFile(const fs::path& path, const std::string& text) {
    // An ofstream doesn't create missing folders, so they are made before it opens the file.
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// "ReefGolem" -> "Reef Golem".
std::string displayName(const std::string& name) {
    std::string shown;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // The cast matters because isupper is undefined for negative char values. A run of
        // capitals is split letter by letter: "ABC" becomes "A B C".
        if (i > 0 && std::isupper(static_cast<unsigned char>(name[i]))) shown += ' ';
        shown += name[i];
    }
    return shown;
}

// The palette picture held in memory, four bytes per pixel. The sizes and rgba must be filled
// together before at() is called, since it indexes without checking the buffer.
struct Palette {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    monsterart::Rgb at(float u, float v) const {
        // v runs up the picture; the file stores rows top first.
        const int x = std::clamp(static_cast<int>(u * width), 0, width - 1);
        // With 256 rows, v = 0 gives row 255, the bottom one, and v = 1 gives -1, which the clamp
        // brings back to row 0.
        const int y = std::clamp(height - 1 - static_cast<int>(v * height), 0, height - 1);
        const unsigned char* p = &rgba[static_cast<std::size_t>((y * width + x) * 4)];
        return {p[0], p[1], p[2]};
    }
};

// A missing key or a value that isn't a number counts as 0, so a voxel lacking one axis is still
// placed, at 0 on that axis.
float number(const engine::JsonValue& object, const char* key) {
    const engine::JsonValue* value = object.find(key);
    return value && value->isNumber() ? value->asFloat() : 0.0f;
}

// Walks two nested arrays that share the key "voxelData": the outer one lists chunks, the inner
// one a chunk's voxels. Entries lacking a needed part are skipped, and an unusable document gives
// an empty list, from which Reduce makes an empty model.
std::vector<Voxel> readVoxels(const engine::JsonValue& document, const Palette& palette) {
    std::vector<Voxel> voxels;
    const engine::JsonValue* chunks = document.find("voxelData");
    if (!chunks || !chunks->isArray()) return voxels;
    for (const engine::JsonValue& chunk : chunks->asArray()) {
        const engine::JsonValue* inChunk = chunk.find("voxelData");
        if (!inChunk || !inChunk->isArray()) continue;
        for (const engine::JsonValue& voxel : inChunk->asArray()) {
            const engine::JsonValue* parent = voxel.find("ParentPosition");
            const engine::JsonValue* position = voxel.find("Position");
            const engine::JsonValue* uv = voxel.find("UV");
            if (!parent || !position || !uv || !uv->isArray() || uv->asArray().empty()) continue;
            Voxel made;
            const char* axes[3] = {"x", "y", "z"};
            // Chunk offset and voxel offset add up to a position, and dividing by the pitch gives
            // a grid index: 8.8 + 1.76 = 10.56, which over 0.88 is 12. Rounding matters, as float
            // error could leave 11.9999 and truncation would make that 11. Negative cells are
            // fine, because Reduce subtracts the lowest one.
            for (int axis = 0; axis < 3; ++axis)
                made.cell[static_cast<std::size_t>(axis)] = static_cast<int>(
                    std::lround((number(*parent, axes[axis]) + number(*position, axes[axis])) / kVoxelPitch));
            // The first UV entry alone decides the voxel's colour.
            made.color = palette.at(number(uv->asArray().front(), "x"), number(uv->asArray().front(), "y"));
            voxels.push_back(made);
        }
    }
    return voxels;
}

std::string displayTemplate(const std::string& name, const DisplayModel& model) {
    // The larger of height and width is fitted to the display size: 40 cells give 230 / 40 = 5.75.
    // The inner max with 1 avoids dividing by zero for an empty model.
    const float scale = kDisplayHeight / static_cast<float>(std::max(1, std::max(model.height, model.width)));
    std::ostringstream out;
    // Rotation and scale sit on the child, which leaves the root's own transform to its Animator.
    // The "@models/monsters/" path has to match where main writes the model.
    out << "{\n \"root\": {\n  \"name\": \"" << name << "Display\",\n  \"layer\": 16,\n"
        << "  \"components\": [{\"type\": \"Animator\"}],\n  \"children\": [\n   {\n    \"name\": \"Model\",\n"
        << "    \"layer\": 16,\n    \"rotation\": [0, 180, 0],\n    \"scale\": " << scale << ",\n"
        << "    \"components\": [{\"type\": \"MeshFilter\"}, {\"type\": \"MeshRenderer\"}, {\"type\": \"VoxelModel\", "
           "\"model\": \"@models/monsters/"
        << name << ".vox.json\", \"createPoints\": false}]\n   }\n  ]\n }\n}\n";
    return out.str();
}

} // namespace

int main(int argc, char** argv) {
    const fs::path content = argc > 1 ? argv[1] : "content";
    std::string error;
    const auto table = engine::JsonReader::parse(readFile(content / "config/monsters.json"), &error);
    if (!table) {
        std::fprintf(stderr, "monsterart: config/monsters.json: %s\n", error.c_str());
        return 1;
    }
    Palette palette;
    int channels = 0;
    // The last argument makes stb_image deliver four bytes per pixel whatever the file holds;
    // channels receives the file's own count and isn't used further. Palette::at depends on those
    // four bytes.
    unsigned char* pixels = stbi_load((content / "templates/monster/palette.png").string().c_str(), &palette.width,
                                      &palette.height, &channels, 4);
    if (!pixels) {
        std::fprintf(stderr, "monsterart: cannot read templates/monster/palette.png\n");
        return 1;
    }
    // The pixels are copied into the palette, so stb's buffer can be released straight away.
    palette.rgba.assign(pixels, pixels + palette.width * palette.height * 4);
    stbi_image_free(pixels);

    std::vector<std::string> names;
    const engine::JsonValue* monsters = table->find("monsters");
    // If the list is missing or not an array, the loop runs over an empty one and the screen is
    // still written, with two empty lists.
    for (const engine::JsonValue& monster : monsters && monsters->isArray() ? monsters->asArray() : engine::JsonValue::Array{}) {
        const engine::JsonValue* file = monster.find("jsonFile");
        if (!file || !file->isString()) continue;
        std::string path = file->asString();
        if (path.starts_with("@")) path.erase(0, 1);
        // The stem names the model, picture and template, so "@monsters/ReefGolem.json" gives
        // "ReefGolem". Two entries with the same stem would write to the same files.
        const std::string name = fs::path(path).stem().string();
        const auto document = engine::JsonReader::parse(readFile(content / path), &error);
        // One unreadable document ends the whole run; files of the monsters before it are already
        // written and stay.
        if (!document) {
            std::fprintf(stderr, "monsterart: %s: %s\n", path.c_str(), error.c_str());
            return 1;
        }
        const DisplayModel model = monsterart::Reduce(readVoxels(*document, palette), kMaxEdge);
        const std::vector<std::uint8_t> thumbnail = monsterart::Thumbnail(model, kThumbnail);
        const fs::path picture = content / "sprites/monsters" / (name + ".png");
        // writeFile makes its own folders but stbi_write_png doesn't, so the picture's folder is
        // made here.
        fs::create_directories(picture.parent_path());
        if (!writeFile(content / "models/monsters" / (name + ".vox.json"), monsterart::ToVoxelDocument(model, name)) ||
            !writeFile(content / "templates/meta/monsters" / (name + ".json"), displayTemplate(name, model)) ||
            !stbi_write_png(picture.string().c_str(), kThumbnail, kThumbnail, 4, thumbnail.data(), kThumbnail * 4)) {
            std::fprintf(stderr, "monsterart: cannot write the files of %s\n", name.c_str());
            return 1;
        }
        names.push_back(name);
    }
    // The progression screen's lists, in game order.
    std::string monstersList, namesList;
    // Both lists are built from the same index, so entry i of the names belongs to entry i of the
    // templates.
    for (std::size_t i = 0; i < names.size(); ++i) {
        monstersList += (i ? ", \"" : "\"") + ("@templates/meta/monsters/" + names[i] + ".json\"");
        namesList += (i ? ", \"" : "\"") + displayName(names[i]) + "\"";
    }
    const fs::path skeletonPath = argc > 2 ? argv[2] : "tools/monsterart/progression.skeleton.json";
    std::string screen = readFile(skeletonPath);
    // The quotes belong to the key, so a whole JSON string is swapped for an array: "@NAMES@" in
    // its quotes becomes ["Reef Golem", ...]. The first occurrence alone is replaced. A missing
    // placeholder ends the run before the screen is written, and a skeleton that couldn't be read
    // shows up here too.
    for (auto [key, value] : {std::pair{std::string("\"@MONSTERS@\""), monstersList}, std::pair{std::string("\"@NAMES@\""), namesList}}) {
        const std::size_t at = screen.find(key);
        if (at == std::string::npos) {
            std::fprintf(stderr, "monsterart: %s has no %s\n", skeletonPath.string().c_str(), key.c_str());
            return 1;
        }
        screen.replace(at, key.size(), "[" + value + "]");
    }
    return writeFile(content / "templates/meta/monster_progression.json", screen) ? 0 : 1;
}
