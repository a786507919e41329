/*
 * Turns scene text into objects of a given world, in strict mode, and returns success and the
 * error text as plain values for tests to compare.
 */
#include "ContentTestSupport.h"

#include "engine/content/DocumentBuilder.h"
#include "engine/content/DocumentParser.h"

namespace contenttest {

BuildResult buildSceneText(engine::World& world, std::string_view text, const std::string& file) {
    engine::ErrorContext errors(engine::ReadMode::Strict, file);
    // Declared before the builder, so it is destroyed after it.
    engine::World::ActivationBatch batch(world);
    const auto document = engine::DocumentParser::parseScene(text, errors);
    if (!document) return {false, errors.message()};
    engine::DocumentBuilder builder(world, errors);
    const bool ok = builder.buildScene(*document) && builder.finish();
    return {ok, errors.message()};
}

} // namespace contenttest
