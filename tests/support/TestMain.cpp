#include "engine/core/Log.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests check the log through LogCapture; keep the console for real failures.
    engine::log::setMinimumLevel(engine::LogLevel::Error);
    return RUN_ALL_TESTS();
}
