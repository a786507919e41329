#pragma once
// Reads a course description (format: content/courses/README.md).
#include "tools/coursegen/Course.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace coursegen {

struct ParseResult {
    Course course;
    std::vector<std::string> errors; // "line 12: ..." for every problem found
    bool ok() const { return errors.empty(); }
};

class CourseParser {
public:
    static ParseResult parse(std::string_view text);
    static ParseResult parseFile(const std::filesystem::path& path);
};

} // namespace coursegen
