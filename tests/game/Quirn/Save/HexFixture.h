#pragma once
// Loads the annotated hex dumps under content/test-data/save/: hex bytes, "quoted" raw text, and
// @offset marks that pin where each line starts, so a slip in transcription fails loudly.
#include <string>
#include <string_view>

namespace savetest {

// The bytes of content/test-data/save/<name>; records a test failure when an offset mark is off.
std::string loadHexFixture(std::string_view name);

std::string saveTestDataDir();

} // namespace savetest
