#include "engine/input/InputScript.h"

#include <fstream>
#include <sstream>

namespace engine {
namespace {

bool parseCoordinate(const std::string& word, float& value, bool& relative) {
    relative = !word.empty() && word.back() == '%';
    const std::string number = relative ? word.substr(0, word.size() - 1) : word;
    try {
        std::size_t used = 0;
        value = std::stof(number, &used);
        if (used != number.size()) return false;
    } catch (...) {
        return false;
    }
    if (relative) value /= 100.0f;
    return true;
}

} // namespace

std::optional<InputScript> InputScript::parse(std::string_view text, std::string* error) {
    InputScript script;
    std::istringstream lines{std::string(text)};
    std::string line;
    int lineNumber = 0;
    double lastTime = 0;
    auto fail = [&](const std::string& why) -> std::optional<InputScript> {
        if (error) *error = "line " + std::to_string(lineNumber) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        if (const auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string timeWord, actionWord, fingerWord, xWord, yWord;
        if (!(words >> timeWord)) continue;
        if (!(words >> actionWord >> fingerWord)) return fail("expected '<seconds> down|move|up <finger> <x> <y>'");
        Step step{};
        try {
            step.time = std::stod(timeWord);
            step.finger = std::stoi(fingerWord);
        } catch (...) {
            return fail("bad time or finger");
        }
        if (step.time < lastTime) return fail("times must not go backwards");
        lastTime = step.time;
        if (actionWord == "down") step.action = Action::Down;
        else if (actionWord == "move") step.action = Action::Move;
        else if (actionWord == "up") step.action = Action::Up;
        else return fail("unknown action '" + actionWord + "'");
        const bool hasPosition = static_cast<bool>(words >> xWord >> yWord);
        if (!hasPosition && step.action != Action::Up) return fail("missing position");
        if (hasPosition && (!parseCoordinate(xWord, step.position.x, step.relativeX) ||
                            !parseCoordinate(yWord, step.position.y, step.relativeY)))
            return fail("bad position");
        if (!hasPosition) step.relativeX = step.relativeY = false, step.position = glm::vec2(-1.0f);
        script.steps_.push_back(step);
    }
    return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string* error) {
    std::ifstream file(path);
    if (!file) {
        if (error) *error = "cannot open " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << file.rdbuf();
    return parse(text.str(), error);
}

void InputScript::apply(double time, TouchFeed& feed) {
    while (next_ < steps_.size() && steps_[next_].time <= time + 1e-9) {
        const Step& step = steps_[next_++];
        glm::vec2 position = step.position;
        if (step.relativeX) position.x *= static_cast<float>(Input::screenWidth());
        if (step.relativeY) position.y *= static_cast<float>(Input::screenHeight());
        switch (step.action) {
        case Action::Down: feed.press(step.finger, position); break;
        case Action::Move: feed.move(step.finger, position); break;
        case Action::Up:
            // An "up" without a position lifts the finger where it is.
            if (step.position.x < 0) feed.release(step.finger);
            else feed.release(step.finger, position);
            break;
        }
    }
}

} // namespace engine
