#pragma once
#include <string>

namespace engine::shaders {

// Bodies shared by desktop GL 3.3 and GLES 3.0; the version line is put in front at compile time.
extern const char* const standardVertex;
extern const char* const standardFragment;
extern const char* const waterVertex;
extern const char* const waterFragment;

std::string withHeader(const char* body, bool gles, bool fragment);

} // namespace engine::shaders
