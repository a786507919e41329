#pragma once
// The engine log. Every module and the game write through it; tests capture it with LogCapture.
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

namespace log {

void write(LogLevel level, std::string_view message);
void setMinimumLevel(LogLevel level);

template <class... Args> void debug(fmt::format_string<Args...> format, Args&&... args) {
    write(LogLevel::Debug, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args> void info(fmt::format_string<Args...> format, Args&&... args) {
    write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args> void warn(fmt::format_string<Args...> format, Args&&... args) {
    write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args> void error(fmt::format_string<Args...> format, Args&&... args) {
    write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
}

} // namespace log

struct LogLine {
    LogLevel level;
    std::string text;
};

// Collects every line logged while it lives (lines still reach the normal sink too).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    bool contains(LogLevel level, std::string_view fragment) const;
    int count(LogLevel level) const;
    void clear() { lines_.clear(); }

private:
    friend void log::write(LogLevel, std::string_view);
    std::vector<LogLine> lines_;
};

} // namespace engine
