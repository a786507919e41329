/*
 * Passes each message first to every living LogCapture and then to a coloured spdlog logger on
 * stderr. The minimum level filters only the logger, so captures also receive lines that the
 * console hides. Captures register and unregister themselves through their lifetime.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine {
namespace {

// Holds plain pointers without ownership; each stays valid because the capture's destructor takes
// it out.
std::vector<LogCapture*>& captures() {
    static std::vector<LogCapture*> active;
    return active;
}

spdlog::logger& logger() {
    // Built once on first use: spdlog registers loggers by name and throws if the same name is
    // created twice.
    static std::shared_ptr<spdlog::logger> instance = [] {
        auto made = spdlog::stderr_color_mt("wakefire");
        made->set_pattern("%^[%L]%$ %v");
        made->set_level(spdlog::level::info);
        return made;
    }();
    return *instance;
}

spdlog::level::level_enum toSpdlog(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

} // namespace

void log::write(LogLevel level, std::string_view message) {
    for (LogCapture* capture : captures()) capture->lines_.push_back({level, std::string(message)});
    // The message goes in as an argument, not as the format, so braces in its text are printed as
    // they are.
    logger().log(toSpdlog(level), "{}", message);
}

void log::setMinimumLevel(LogLevel level) { logger().set_level(toSpdlog(level)); }

LogCapture::LogCapture() { captures().push_back(this); }

LogCapture::~LogCapture() { std::erase(captures(), this); }

bool LogCapture::contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& line) { return line.text.find(fragment) != std::string::npos; });
}

// Level and text must match on the same line.
bool LogCapture::contains(LogLevel level, std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& line) {
        return line.level == level && line.text.find(fragment) != std::string::npos;
    });
}

int LogCapture::count(LogLevel level) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const LogLine& line) { return line.level == level; }));
}

} // namespace engine
