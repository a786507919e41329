#pragma once
// A test whose prerequisite is missing on this machine (a GL context, the fonts, a program of the build)
// skips on a developer's machine, but fails where WAKEFIRE_REQUIRE_PREREQUISITES is set: the test command
// sets it, so no test can pass there by skipping. Every skip goes through here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace wakefire::testing {

inline bool prerequisitesRequired() {
    const char* value = std::getenv("WAKEFIRE_REQUIRE_PREREQUISITES");
    return value && std::string_view(value) != "" && std::string_view(value) != "0";
}

} // namespace wakefire::testing

// WAKEFIRE_MISSING_PREREQUISITE("no GL context on this machine"); returns from the test like GTEST_SKIP().
#define WAKEFIRE_MISSING_PREREQUISITE(reason)                                                          \
    do {                                                                                                \
        if (::wakefire::testing::prerequisitesRequired())                                               \
            GTEST_FAIL() << reason << " (prerequisites are required: WAKEFIRE_REQUIRE_PREREQUISITES)";   \
        else                                                                                            \
            GTEST_SKIP() << reason;                                                                     \
    } while (false)
