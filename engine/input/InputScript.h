#pragma once
#include "engine/input/TouchFeed.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A file of timed touches replayed into a TouchFeed (format in docs/input-script.md):
//   # comment
//   <seconds> down <finger> <x> <y>
//   <seconds> move <finger> <x> <y>
//   <seconds> up   <finger> [<x> <y>]
// Times are unscaled seconds since the run began; x and y are pixels from the bottom-left, or
// fractions of the screen when written with a trailing '%' (e.g. 50% 20%).
class InputScript {
public:
    enum class Action { Down, Move, Up };
    struct Step {
        double time;
        Action action;
        int finger;
        glm::vec2 position;
        bool relativeX;
        bool relativeY;
    };

    static std::optional<InputScript> parse(std::string_view text, std::string* error = nullptr);
    static std::optional<InputScript> load(const std::string& path, std::string* error = nullptr);

    // Applies every step due by `time` to the feed.
    void apply(double time, TouchFeed& feed);
    bool finished() const { return next_ >= steps_.size(); }
    const std::vector<Step>& steps() const { return steps_; }

private:
    std::vector<Step> steps_;
    std::size_t next_ = 0;
};

} // namespace engine
