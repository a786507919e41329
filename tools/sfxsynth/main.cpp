// sfxsynth: renders the sound-effect recipes into WAV files for content/sounds/.
#include "engine/core/Log.h"
#include "tools/sfxsynth/RecipeParser.h"
#include "tools/sfxsynth/Synthesiser.h"
#include "tools/sfxsynth/WavFile.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

// An empty list selects every recipe; otherwise the name must match one entry exactly, including
// case.
bool wanted(const sfxsynth::Recipe& recipe, const std::vector<std::string>& only) {
    return only.empty() || std::find(only.begin(), only.end(), recipe.name) != only.end();
}

// Returns the process exit code: 0 once at least one sound is written, 1 on any failure.
int renderAll(const std::filesystem::path& recipeFile, const std::filesystem::path& outputFolder,
              const std::vector<std::string>& only) {
    const sfxsynth::ParseResult parsed = sfxsynth::RecipeParser::parseFile(recipeFile);
    // Every parse error is logged before giving up, so one run shows them all, and nothing has
    // been created on disk yet.
    for (const std::string& error : parsed.errors) engine::log::error("{}: {}", recipeFile.string(), error);
    if (!parsed.ok()) return 1;

    std::error_code error;
    // The error_code overload reports failure through `error` instead of throwing, and a folder
    // that already exists is not an error.
    std::filesystem::create_directories(outputFolder, error);
    if (error) {
        engine::log::error("cannot create '{}': {}", outputFolder.string(), error.message());
        return 1;
    }

    std::size_t totalBytes = 0;
    int written = 0;
    for (const sfxsynth::Recipe& recipe : parsed.recipes) {
        if (!wanted(recipe, only)) continue;
        const std::vector<float> samples = sfxsynth::Synthesiser::render(recipe);
        const std::filesystem::path file = outputFolder / (recipe.name + ".wav");
        // The first failed write ends the run; sounds saved earlier in the loop stay in the
        // folder.
        if (!sfxsynth::WavFile::save(file, samples, sfxsynth::sampleRate)) {
            engine::log::error("cannot write '{}'", file.string());
            return 1;
        }
        // Worked out from the sample count, not read back from disk: 44100 samples give 88244
        // bytes. The 2 must stay in step with the 16-bit mono frame that the encoder writes.
        const std::size_t bytes = sfxsynth::WavFile::headerSize + samples.size() * 2;
        totalBytes += bytes;
        ++written;
        engine::log::info("{}: {:.3f} s, {} bytes", file.string(),
                          static_cast<double>(samples.size()) / sfxsynth::sampleRate, bytes);
    }
    // Reached with zero both when the file holds no recipes and when no name given to --only
    // matches.
    if (written == 0) {
        engine::log::error("no recipe matched");
        return 1;
    }
    engine::log::info("{} sounds, {:.1f} KiB in all", written, static_cast<double>(totalBytes) / 1024.0);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Renders sound-effect recipes to 16-bit mono 44.1 kHz WAV files."};
    std::filesystem::path recipeFile;
    std::filesystem::path outputFolder;
    std::vector<std::string> only;
    app.add_option("recipes", recipeFile, "Recipe file")->required()->check(CLI::ExistingFile);
    app.add_option("output", outputFolder, "Folder for the WAV files")->required();
    app.add_option("--only", only, "Render only these sounds (by name)");
    // On a bad argument or --help this macro prints the message and returns from main, so
    // rendering starts only with both paths set and an existing recipe file.
    CLI11_PARSE(app, argc, argv);
    return renderAll(recipeFile, outputFolder, only);
}
