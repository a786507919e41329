#include "GameRunner.h"

#include "autoplay/AutoplayBot.h"
#include "autoplay/RunReport.h"

#include "Quirn/Save/SaveFileJson.h"
#include "Quirn/Save/SaveFileReader.h"
#include "Quirn/Save/SaveFileWriter.h"
#include "engine/storage/FileSystem.h"

#include <algorithm>
#include <iostream>
#include <iterator>

#include "engine/app/HeadlessDriver.h"
#include "engine/input/InputScript.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/platform/RenderDemo.h"
#include "engine/platform/WindowedDriver.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/LocalPublishingSdk.h"
#include "engine/services/PublishingSdk.h"
#include "engine/services/ServicesSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/storage/DataFolder.h"

#include <cstdio>

namespace {

constexpr const char* kBootScene = "Boot";

std::unique_ptr<engine::FrameDriver> makeDriver(const engine::AppOptions& options, std::string& failure) {
    if (options.headless) return std::make_unique<engine::HeadlessDriver>(options);
    auto windowed = std::make_unique<engine::WindowedDriver>(options);
    if (!windowed->isOpen()) {
        failure = "cannot open a window (try --headless)";
        return nullptr;
    }
    return windowed;
}

// Timed touches from a file, fed like the platform's pointer (in a window or headless).
bool attachInputScript(const engine::AppOptions& options, engine::FrameDriver& driver) {
    if (options.inputFile.empty()) return true;
    std::string error;
    auto script = engine::InputScript::load(options.inputFile, &error);
    if (!script) {
        engine::log::error("Input script {}: {}", options.inputFile, error);
        return false;
    }
    auto shared = std::make_shared<engine::InputScript>(std::move(*script));
    driver.setTouchSource([shared](double time, engine::TouchFeed& feed) { shared->apply(time, feed); });
    return true;
}

bool loadFirstScene(const engine::AppOptions& options, engine::World& world) {
    if (options.demo) {
        engine::buildRenderDemo(world);
        return true;
    }
    return world.loadSceneNow(options.scene.empty() ? kBootScene : options.scene);
}

int finishedLevels(const RunReport& report) {
    return static_cast<int>(std::count_if(report.levels().begin(), report.levels().end(),
                                          [](const RunReport::Level& level) { return level.outcome != "running"; }));
}

} // namespace

int runGame(const engine::AppOptions& options) {
    if (!options.dataDir.empty()) engine::DataFolder::set(options.dataDir);
    engine::Random::seed(options.seed);
    engine::PublishingSdk::install(std::make_shared<engine::LocalPublishingSdk>(
        engine::LocalPublishingOptions::fromAppOptions(options)));

    engine::World world;
    world.setSceneSource(std::make_shared<engine::ContentSceneSource>());
    std::string failure;
    std::unique_ptr<engine::FrameDriver> driver = makeDriver(options, failure);
    if (!driver) {
        engine::log::error("{}", failure);
        return 1;
    }
    if (!attachInputScript(options, *driver)) return 2;
    driver->installSystems(world);
    if (!world.system<engine::ServicesSystem>()) world.addSystem(std::make_unique<engine::ServicesSystem>(world));

    AutoplayBot bot(options.seed);
    RunReport report;
    if (options.autoplay)
        driver->setTouchSource([&bot](double time, engine::TouchFeed& feed) { bot.drive(time, feed); });
    if (!loadFirstScene(options, world)) return 1;

    for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        if (!driver->beginFrame()) break;
        world.frame(driver->deltaSeconds());
        report.observeFrame(world);
        if (options.levels > 0 && finishedLevels(report) >= options.levels) break;
        if (frame + 1 == options.screenshotFrame && !options.screenshotFile.empty())
            engine::ScreenCapture::captureScreenshot(options.screenshotFile);
        driver->endFrame();
    }
    if (!options.reportFile.empty()) report.write(options.reportFile);
    engine::PublishingSdk::uninstall();
    return 0;
}

int showSaveFile(const std::string& path) {
    const std::optional<std::string> bytes = engine::FileSystem::readAll(path);
    if (!bytes) {
        std::fprintf(stderr, "save show: cannot read %s\n", path.c_str());
        return 1;
    }
    std::string error;
    const auto content = Quirn::Common::SaveFileReader::read(*bytes, &error);
    if (!content) {
        std::fprintf(stderr, "save show: %s is not a save file: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    if (const auto* player = content->player()) {
        std::cout << Quirn::Common::toJson(*player) << "\n";
        return 0;
    }
    if (const auto* grid = content->grid()) {
        std::cout << Quirn::Common::toJson(*grid) << "\n";
        return 0;
    }
    std::fprintf(stderr, "save show: %s holds a %s, not a player or grid record\n", path.c_str(),
                 content->other()->typeName.c_str());
    return 1;
}

int writeSaveFile(const std::string& path) {
    const std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    std::string playerError, gridError;
    std::string bytes;
    if (const auto player = Quirn::Common::playerFromJson(text, &playerError))
        bytes = Quirn::Common::SaveFileWriter::writePlayer(*player);
    else if (const auto grid = Quirn::Common::gridFromJson(text, &gridError))
        bytes = Quirn::Common::SaveFileWriter::writeGrid(*grid);
    else {
        std::fprintf(stderr, "save write: standard input is neither a player nor a grid record: %s\n",
                     playerError.c_str());
        return 1;
    }
    try {
        engine::FileSystem::replaceAtomically(path, bytes);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "save write: %s\n", failure.what());
        return 1;
    }
    return 0;
}
