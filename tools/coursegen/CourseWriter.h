#pragma once
// Writes a course as a course template: the banks along both sides, one group per row with what
// stands there, the level-end line and the course end. The same course always gives the same text.
#include "tools/coursegen/Course.h"

#include <string>

namespace coursegen {

class CourseWriter {
public:
    // Half the course width the boat's centre may reach, and half its hull: nothing at the edges
    // may stand closer to the middle than their sum.
    static constexpr float kBoatReach = 5.0f;
    static constexpr float kHullHalfWidth = 1.2f;

    static std::string write(const Course& course);

    // Where a row's items stand when they do not say: one in the middle, two side by side, three across.
    static float laneX(std::size_t index, std::size_t count);
};

} // namespace coursegen
