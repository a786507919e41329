// The include checker on a small tree of engine modules and game folders.
#include "tests/tools/includecheck/SourceTree.h"

#include "tools/includecheck/IncludeChecker.h"

#include <gtest/gtest.h>

#include <optional>

namespace includecheck {
namespace {

// Runs IncludeChecker over a small tree whose rules declare modules, their dependencies, the
// owners of two platform libraries and one exempt file. The fixture writes the headers that
// includes resolve to, and violationIn passes checkFile a path with source text, so the including
// file need not exist on disk. Two tables of cases go through that helper, one expecting the full
// text of a violation and the other expecting none. The last test instead writes sources into the
// tree and lets check() find them through the scan folders.
const std::string kRules = R"(# modules as the build declares them
include-root .
include-root game
scan engine game
module engine/core engine/core
module engine/storage engine/storage
module engine/content engine/content
module engine/tween engine/tween
module engine/physics engine/physics
module engine/platform engine/platform
module Quirn game/Quirn
module Quirn/Save game/Quirn/Save
module LevelEnd game/LevelEnd
depends engine/storage engine/core
depends engine/content engine/core engine/storage
depends engine/tween engine/core engine/content
depends Quirn engine/core
depends Quirn/Save engine/core
depends LevelEnd engine/core
depends LevelEnd Quirn
owns engine/physics bullet
owns engine/platform sdl
platform sdl SDL2/* SDL.h SDL_*.h
platform bullet bullet/* bt*.h LinearMath/* BulletCollision/* BulletDynamics/*
exempt engine/core/GlDriversStayLoaded.cpp
)";

class IncludeCheckerTest : public ::testing::Test {
protected:
    // Project includes are resolved against files on disk, so every header that a case expects to
    // be found is written here. tools/Helper.h lies outside the declared modules on purpose.
    void SetUp() override {
        for (const char* header : {"engine/core/Log.h", "engine/core/World.h", "engine/storage/Resources.h",
                                   "engine/storage/Json.h", "engine/content/Scene.h", "engine/physics/Body.h",
                                   "game/Quirn/Coins/CoinsManager.h", "game/Quirn/Save/SaveFile.h",
                                   "game/LevelEnd/Boss.h", "tools/Helper.h"})
            tree.write(header);
        // No case includes a header from these two modules, but their folders must still exist for
        // the module lines in kRules to parse.
        tree.folder("engine/tween");
        tree.folder("engine/platform");
    }

    // The one violation `source` at `path` has, or nothing.
    std::optional<std::string> violationIn(const std::string& path, const std::string& source) const {
        const Rules rules = tree.rules(kRules);
        const std::vector<Violation> found = IncludeChecker(rules).checkFile(path, source);
        // A fatal ASSERT cannot be used in a function that returns a value, so a second violation
        // is recorded as a failure and the first is still returned for comparison.
        EXPECT_LE(found.size(), 1u);
        if (found.empty()) return std::nullopt;
        return found.front().text();
    }

    SourceTree tree;
};

struct Case {
    const char* what;
    const char* path;
    const char* source;
};

// Aggregate initialization fills the base first, which is why the cases nest their braces: the
// inner pair holds the three Case fields and the string after it is `violation`.
struct FailingCase : Case {
    const char* violation;
};

TEST_F(IncludeCheckerTest, EachHoleInTheBuildsIncludeTreesIsAViolation) {
    // Dependencies are direct and a file belongs to the module with the longest matching folder.
    // "Quirn/Save/SaveFile.h" from LevelEnd is found through the include root `game` as
    // game/Quirn/Save/SaveFile.h, which belongs to Quirn/Save, so LevelEnd's dependency on Quirn
    // does not cover it. A message adds "(as ...)" when the spelling differs from the path under
    // the root. The searched list in the "Foo.h" case shows the lookup order: the file's own
    // folder, then the include roots as declared.
    const FailingCase cases[] = {
        {{"relative include into an undeclared module", "engine/core/World.cpp",
          "#include \"engine/core/World.h\"\n\n#include \"../storage/Resources.h\"\n"},
         "engine/core/World.cpp:3: engine/core includes engine/storage/Resources.h (as \"../storage/Resources.h\"), "
         "but engine/core does not depend on engine/storage (it depends on: nothing)"},
        {{"relative include into a declared module", "engine/content/Scene.cpp", "#include \"../storage/Json.h\"\n"},
         "engine/content/Scene.cpp:1: engine/content includes engine/storage/Json.h (as \"../storage/Json.h\"), a "
         "relative include that leaves engine/content: write \"engine/storage/Json.h\""},
        {{"a module reachable only through a declared one", "engine/tween/Tween.cpp",
          "#include \"engine/content/Scene.h\"\n#include \"engine/storage/Json.h\"\n"},
         "engine/tween/Tween.cpp:2: engine/tween includes engine/storage/Json.h, but engine/tween does not depend on "
         "engine/storage (it depends on: engine/core, engine/content)"},
        {{"an SDL sub-header outside its owner", "game/Quirn/Input/Haptics.cpp",
          "// rumble\n#  include <SDL2/SDL_haptic.h>\n"},
         "game/Quirn/Input/Haptics.cpp:2: Quirn includes <SDL2/SDL_haptic.h>, a header of sdl, which only "
         "engine/platform may include"},
        {{"an SDL header written bare", "engine/core/Clock.cpp", "#include <SDL_timer.h>\n"},
         "engine/core/Clock.cpp:1: engine/core includes <SDL_timer.h>, a header of sdl, which only engine/platform "
         "may include"},
        {{"a Bullet header under bullet/", "engine/core/Maths.cpp", "#include <bullet/LinearMath/btVector3.h>\n"},
         "engine/core/Maths.cpp:1: engine/core includes <bullet/LinearMath/btVector3.h>, a header of bullet, which "
         "only engine/physics may include"},
        {{"a Bullet header from its own include folder", "game/LevelEnd/Aim.cpp", "#include <LinearMath/btVector3.h>\n"},
         "game/LevelEnd/Aim.cpp:1: LevelEnd includes <LinearMath/btVector3.h>, a header of bullet, which only "
         "engine/physics may include"},
        {{"Bullet's umbrella header", "engine/tween/Tween.cpp", "#include <btBulletDynamicsCommon.h>\n"},
         "engine/tween/Tween.cpp:1: engine/tween includes <btBulletDynamicsCommon.h>, a header of bullet, which "
         "only engine/physics may include"},
        {{"a game folder including one it does not declare", "game/Quirn/Coins/CoinsManager.cpp",
          "#include \"Quirn/Coins/CoinsManager.h\"\n#include \"LevelEnd/Boss.h\"\n"},
         "game/Quirn/Coins/CoinsManager.cpp:2: Quirn includes game/LevelEnd/Boss.h (as \"LevelEnd/Boss.h\"), but "
         "Quirn does not depend on LevelEnd (it depends on: engine/core)"},
        {{"a sub-module is not its parent's", "game/LevelEnd/Boss.cpp", "#include \"Quirn/Save/SaveFile.h\"\n"},
         "game/LevelEnd/Boss.cpp:1: LevelEnd includes game/Quirn/Save/SaveFile.h (as \"Quirn/Save/SaveFile.h\"), "
         "but LevelEnd does not depend on Quirn/Save (it depends on: engine/core, Quirn)"},
        {{"nor the parent its sub-module's", "game/Quirn/Save/SaveFile.cpp", "#include \"Quirn/Coins/CoinsManager.h\"\n"},
         "game/Quirn/Save/SaveFile.cpp:1: Quirn/Save includes game/Quirn/Coins/CoinsManager.h (as "
         "\"Quirn/Coins/CoinsManager.h\"), but Quirn/Save does not depend on Quirn (it depends on: engine/core)"},
        {{"the engine including the game", "engine/core/World.cpp", "#include <Quirn/Coins/CoinsManager.h>\n"},
         "engine/core/World.cpp:1: engine/core includes game/Quirn/Coins/CoinsManager.h (as "
         "<Quirn/Coins/CoinsManager.h>), but engine/core does not depend on Quirn (it depends on: nothing)"},
        {{"a project file in no module", "engine/core/World.cpp", "#include \"tools/Helper.h\"\n"},
         "engine/core/World.cpp:1: engine/core includes tools/Helper.h, which is in no module"},
        {{"a quoted include that names no file", "game/LevelEnd/X.cpp", "#include <vector>\n\n\n#include \"Foo.h\"\n"},
         "game/LevelEnd/X.cpp:4: LevelEnd includes \"Foo.h\", which does not resolve to a file (searched "
         "game/LevelEnd, ., game)"},
        {{"a file in no module", "game/Orphan/X.cpp", "#include <vector>\n"},
         "game/Orphan/X.cpp:1: belongs to no module: no module's folder holds it"},
    };
    for (const FailingCase& c : cases) {
        // The cases share one expectation line, so without this trace a failure would not say
        // which case it came from.
        SCOPED_TRACE(c.what);
        // The helper returns an optional, so a case that yields no violation fails as nullopt
        // against the expected text.
        EXPECT_EQ(violationIn(c.path, c.source), std::optional<std::string>(c.violation));
    }
}

TEST_F(IncludeCheckerTest, WhatTheModulesMayIncludePasses) {
    // These mark the edges of the failing cases. "../core/Log.h" is relative but stays inside
    // engine/core, so it passes. <glm/glm.hpp> resolves to nothing and matches no platform glob,
    // which is accepted for angle brackets though not for quotes. The quoted "SDL.h" names no file
    // in the tree either, yet passes because it matches a glob of sdl and engine/platform owns
    // that library. In the commented-out case, any line wrongly taken for a directive would be a
    // violation for engine/core, so a scanning mistake shows up here.
    const Case cases[] = {
        {"its own module, from the root and beside the file", "engine/core/World.cpp",
         "#include \"engine/core/World.h\"\n#include \"Log.h\"\n#include \"../core/Log.h\"\n"},
        {"a declared dependency", "engine/content/Scene.cpp",
         "#include \"engine/storage/Json.h\"\n#include <engine/core/Log.h>\n"},
        {"the standard library and other libraries", "engine/core/World.cpp",
         "#include <vector>\n#include <glm/glm.hpp>\n#include <fmt/format.h>\n"},
        {"the owner of SDL", "engine/platform/Window.cpp",
         "#include <SDL2/SDL.h>\n#include <SDL2/SDL_haptic.h>\n#include \"SDL.h\"\n"},
        {"the owner of Bullet", "engine/physics/Body.cpp",
         "#include \"engine/physics/Body.h\"\n#include <btBulletDynamicsCommon.h>\n#include <LinearMath/btVector3.h>\n"
         "#include <bullet/BulletCollision/btBox.h>\n"},
        {"a sub-module's own files, beside it and through the game root", "game/Quirn/Save/SaveFile.cpp",
         "#include \"SaveFile.h\"\n#include \"Quirn/Save/SaveFile.h\"\n#include \"engine/core/Log.h\"\n"},
        {"the parent module's files, by the longest prefix", "game/Quirn/Coins/CoinsManager.cpp",
         "#include \"Quirn/Coins/CoinsManager.h\"\n#include \"CoinsManager.h\"\n"},
        {"a game folder's declared folder", "game/LevelEnd/Boss.cpp",
         "#include \"LevelEnd/Boss.h\"\n#include \"Quirn/Coins/CoinsManager.h\"\n"},
        {"includes that are commented out or quoted", "engine/core/World.cpp",
         "// #include \"../storage/Resources.h\"\n"
         "/* old:\n#include <SDL2/SDL.h>\n */\n"
         "const char* text = R\"(\n#include <btBulletDynamicsCommon.h>\n)\";\n"
         "int x; // #include \"Foo.h\"\n"},
        {"platform headers in an exempt file", "engine/core/GlDriversStayLoaded.cpp", "#include <SDL2/SDL.h>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(violationIn(c.path, c.source), std::nullopt);
    }
}

TEST_F(IncludeCheckerTest, TheTreeIsReportedByPathThenLineWithItsCounts) {
    tree.write("engine/tween/Tween.cpp", "#include \"engine/storage/Json.h\"\n#include <SDL2/SDL.h>\n");
    tree.write("engine/core/World.cpp", "#include <vector>\n#include \"engine/core/World.h\"\n#include \"../storage/Json.h\"\n");
    tree.write("engine/core/notes.txt", "#include <SDL2/SDL.h>\n"); // not a source file
    tree.write("tools/Tool.cpp", "#include <SDL2/SDL.h>\n");       // not scanned
    const Rules rules = tree.rules(kRules);

    // Unlike checkFile, check() takes no source text: it reads the files under the scan folders,
    // here engine and game.
    const CheckReport report = IncludeChecker(rules).check();

    std::vector<std::string> lines;
    // Path and line are enough for the order; the wording of the messages is tested above.
    for (const Violation& violation : report.violations) lines.push_back(violation.path + ":" + std::to_string(violation.line));
    EXPECT_EQ(lines, (std::vector<std::string>{"engine/core/World.cpp:3", "engine/tween/Tween.cpp:1",
                                               "engine/tween/Tween.cpp:2"}));
    EXPECT_EQ(report.files, 11u); // the nine headers under engine/ and game/, and the two sources
    EXPECT_EQ(report.includes, 5u);
}

} // namespace
} // namespace includecheck
