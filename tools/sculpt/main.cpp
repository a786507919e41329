// sculpt [--check] [--content DIR] RECIPES...: bakes monster recipes into the game's content.
// Each recipe (a *.sculpt.json file, or every one in a folder) writes
//   content/resources/Monsters/<name>.json   the stock voxel document
//   content/templates/monster/<name>.json    the monster's set-up template
// and the shared palette content/templates/monster/palette.png. With --check nothing is written:
// the tool exits 1, naming the file, when what is on disk is not what the recipes bake to.
#include "tools/sculpt/MonsterBake.h"
#include "tools/sculpt/Palette.h"
#include "tools/sculpt/Recipe.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes (or, checking, compares) one output; false when checking finds it differs.
bool emit(const fs::path& path, const std::string& bytes, bool check) {
    if (check) {
        if (!fs::exists(path) || readFile(path) != bytes) {
            std::fprintf(stderr, "sculpt: %s is not what its recipe bakes to; run tools/sculpt again\n", path.c_str());
            return false;
        }
        return true;
    }
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return true;
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Bakes monster sculpt recipes into voxel documents and set-up templates"};
    bool check = false;
    std::string content = "content";
    std::vector<std::string> inputs;
    app.add_flag("--check", check, "Compare with the files on disk instead of writing them");
    app.add_option("--content", content, "The content folder");
    app.add_option("recipes", inputs, "Recipe files or folders of *.sculpt.json")->required();
    CLI11_PARSE(app, argc, argv);

    std::vector<fs::path> recipes;
    for (const std::string& input : inputs) {
        if (fs::is_directory(input)) {
            for (const auto& entry : fs::directory_iterator(input))
                if (entry.path().string().ends_with(".sculpt.json")) recipes.push_back(entry.path());
        } else {
            recipes.emplace_back(input);
        }
    }
    std::sort(recipes.begin(), recipes.end());
    bool ok = true;
    for (const fs::path& path : recipes) {
        std::string error;
        const auto recipe = sculpt::parseRecipe(readFile(path), &error);
        if (!recipe) {
            std::fprintf(stderr, "sculpt: %s: %s\n", path.c_str(), error.c_str());
            return 1;
        }
        try {
            const sculpt::BakedMonster baked = sculpt::bake(*recipe);
            ok = emit(fs::path(content) / "resources/Monsters" / (recipe->name + ".json"), baked.document, check) && ok;
            ok = emit(fs::path(content) / "templates/monster" / (lower(recipe->name) + ".json"), baked.setupTemplate, check) && ok;
            for (const sculpt::BakedShield& shield : baked.shields) {
                ok = emit(fs::path(content) / "resources/Monsters" / (shield.name + ".json"), shield.document, check) && ok;
                std::printf("%s, a shield of %d voxels in %d chunks\n", shield.name.c_str(), shield.voxels, shield.chunks);
            }
            std::printf("%s: %d voxels in %d chunks, %.1f × %.1f × %.1f units\n", recipe->name.c_str(), baked.voxels,
                        baked.chunks, baked.high.x - baked.low.x, baked.high.y - baked.low.y, baked.high.z - baked.low.z);
        } catch (const std::exception& failure) {
            std::fprintf(stderr, "sculpt: %s: %s\n", path.c_str(), failure.what());
            return 1;
        }
    }
    const std::vector<unsigned char> png = sculpt::Palette::png();
    ok = emit(fs::path(content) / "templates/monster/palette.png", std::string(png.begin(), png.end()), check) && ok;
    return ok ? 0 : 1;
}
