/*
 * Turns a text script of timed touches into steps and plays them into a touch feed. Loading reads
 * a whole file and hands its text to parse, which checks each line and gives up at the first bad
 * one. Playback then calls apply with the current time, and a cursor into the steps makes sure
 * that each is sent once. That cursor relies on parse having refused times that go backwards.
 */
#include "engine/input/InputScript.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace engine {
namespace {

// The whole word as a finite number: "nan", "inf", "0.5s" and overflow are refused.
std::optional<double> finiteNumber(std::string_view word) {
    // from_chars takes no leading plus, so one is dropped here. In "+-5" it is kept, which makes
    // the parse fail instead of reading -5.
    if (word.size() > 1 && word.front() == '+' && word[1] != '-') word.remove_prefix(1);
    double value = 0;
    const char* end = word.data() + word.size();
    const auto [stop, status] = std::from_chars(word.data(), end, value);
    if (status != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<int> wholeNumber(std::string_view word) {
    int value = 0;
    const char* end = word.data() + word.size();
    const auto [stop, status] = std::from_chars(word.data(), end, value);
    // Requiring the parse to stop at the end refuses "1x" and "1.5"; a value too big for int is
    // refused through the status.
    if (status != std::errc() || stop != end) return std::nullopt;
    return value;
}

// A touch more than a screen's size beyond an edge means nothing, and a far larger one overflows
// once it is scaled to pixels or moved through the game (a boat at NaN).
constexpr int kLowestPercent = -100;
constexpr int kHighestPercent = 200;
constexpr int kFarthestPixels = 100000;

std::string coordinateRule() {
    return "pixels up to " + std::to_string(kFarthestPixels) + " either way, or percentages from " +
           std::to_string(kLowestPercent) + "% to " + std::to_string(kHighestPercent) + "%";
}

// Percentages are stored as fractions of the screen, so "50%" gives 0.5 with relative set, while
// "50" stays 50 pixels. The range is checked on the number as written, before the division.
bool parseCoordinate(std::string_view word, float& value, bool& relative) {
    relative = !word.empty() && word.back() == '%';
    if (relative) word.remove_suffix(1);
    const std::optional<double> number = finiteNumber(word);
    if (!number) return false;
    if (relative ? *number < kLowestPercent || *number > kHighestPercent : std::abs(*number) > kFarthestPixels)
        return false;
    value = static_cast<float>(relative ? *number / 100.0 : *number);
    return true;
}

} // namespace

// One bad line rejects the whole script, so a caller never gets part of one. The error pointer may
// be null, and it is written only on failure.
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
        // Comments are cut before the words are split, so a line holding only a comment is skipped
        // like a blank one. Both still count towards the line number in messages.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string timeWord, actionWord, fingerWord, xWord, yWord, extraWord;
        if (!(words >> timeWord)) continue;
        if (!(words >> actionWord >> fingerWord)) return fail("expected '<seconds> down|move|up <finger> <x> <y>'");
        const std::optional<double> time = finiteNumber(timeWord);
        if (!time) return fail("bad time '" + timeWord + "' (seconds, a finite number)");
        const std::optional<int> finger = wholeNumber(fingerWord);
        if (!finger) return fail("bad finger '" + fingerWord + "'");
        Step step{};
        step.time = *time;
        step.finger = *finger;
        // Equal times are allowed and keep their order in the file. As lastTime starts at 0, a
        // negative first time is refused too.
        if (step.time < lastTime) return fail("times must not go backwards");
        lastTime = step.time;
        if (actionWord == "down") step.action = Action::Down;
        else if (actionWord == "move") step.action = Action::Move;
        else if (actionWord == "up") step.action = Action::Up;
        else return fail("unknown action '" + actionWord + "'");
        // An x without a y is an error for all actions, but leaving out both is accepted for "up".
        const bool hasX = static_cast<bool>(words >> xWord);
        const bool hasPosition = hasX && static_cast<bool>(words >> yWord);
        if (hasX && !hasPosition) return fail("missing y after '" + xWord + "'");
        if (!hasPosition && step.action != Action::Up) return fail("missing position");
        if (hasPosition && (!parseCoordinate(xWord, step.position.x, step.relativeX) ||
                            !parseCoordinate(yWord, step.position.y, step.relativeY)))
            return fail("bad position '" + xWord + " " + yWord + "' (" + coordinateRule() + ")");
        if (words >> extraWord) return fail("unexpected '" + extraWord + "' after the step");
        // The negative x marks "no position" for apply, and clearing the relative flags keeps it
        // from being scaled by the screen size.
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

// Sends all steps that have come due, so a long frame may deliver several at once. The cursor only
// moves forward: passing an earlier time later replays nothing.
void InputScript::apply(double time, TouchFeed& feed) {
    // The small slack absorbs rounding in summed frame times: ten steps of 0.1 add up to just
    // under 1, and a step at 1 still fires then.
    while (next_ < steps_.size() && steps_[next_].time <= time + 1e-9) {
        const Step& step = steps_[next_++];
        glm::vec2 position = step.position;
        // Fractions become pixels only now, using the screen size at playback: 0.5 on a 720 pixel
        // wide screen gives 360. The step itself is left unscaled.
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
