#include "GameRunner.h"

#include "engine/app/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/storage/DataFolder.h"

#include <cstdio>

namespace {

bool prepareDataFolder(const engine::AppOptions& options) {
    if (!options.dataDir.empty()) engine::DataFolder::set(options.dataDir);
    return true;
}

} // namespace

int runGame(const engine::AppOptions& options) {
    prepareDataFolder(options);
    engine::Random::seed(options.seed);
    engine::World world;
    engine::HeadlessDriver driver(options);
    if (!options.inputFile.empty()) {
        std::string error;
        auto script = engine::InputScript::load(options.inputFile, &error);
        if (!script) {
            engine::log::error("Input script {}: {}", options.inputFile, error);
            return 2;
        }
        driver.setScript(std::move(*script));
    }
    driver.installSystems(world);
    for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        if (!driver.beginFrame()) break;
        world.frame(driver.deltaSeconds());
        driver.endFrame();
    }
    return 0;
}

int showSaveFile(const std::string& path) {
    std::fprintf(stderr, "save show: not available yet (%s)\n", path.c_str());
    return 1;
}

int writeSaveFile(const std::string& path) {
    std::fprintf(stderr, "save write: not available yet (%s)\n", path.c_str());
    return 1;
}
