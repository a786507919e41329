/*
 * Turns the text of a course into a Course and a list of messages, without stopping at the first
 * problem. parse feeds numbered lines to one Reader, which strips comments and hands what is left
 * to row or header; row cuts its text at the bars and has item read each piece. finish has to come
 * after the last line, because its checks need all the rows and the length, which may stand below
 * them. Course and errors share one result, so a caller looks at ok() before using the course.
 */
#include "tools/coursegen/CourseParser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace coursegen {
namespace {

constexpr float kLaneLimit = 4.0f;      // items stand within the boat's reach, clear of the banks
constexpr float kGateRowSpacing = 3.0f; // gates side by side pair up; rows closer than this would too
// A bucket brings gates of its own this far past its row, and checkRows counts them in the
// spacing.
constexpr float kBucketGateDistance = 8.0f;

// The carriage return counts as blank because parseFile reads in binary, so lines ending in CR LF
// still carry it after getline. Text of blanks alone gives an empty string, which line and row
// test for.
std::string trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

// "#" starts a comment at the start of a line or after a space.
std::string withoutComment(const std::string& line) {
    // A "#" inside a word stays: "course Bay#2" keeps its name, while "money 50 # easy" loses its
    // tail.
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
    return line;
}

std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    std::istringstream in{std::string(text)};
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

// "2000", "+2000", "-2.5", "3K" (thousands).
std::optional<float> number(std::string_view text) {
    // from_chars takes a minus but not a plus, so the plus goes first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float scale = 1;
    if (!text.empty() && (text.back() == 'K' || text.back() == 'k')) {
        scale = 1000;
        text.remove_suffix(1);
    }
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be used up: "12x" stops at the x and is refused, and a bare "K" leaves
    // nothing to read. Zero is a value like others, so callers test the optional, not the number.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value * scale;
}

// The kinds that checkRows holds to the gate spacing and allows behind a wall. Double is not among
// them, and a new kind gives false until it is listed here.
bool isGate(ItemKind kind) {
    switch (kind) {
    case ItemKind::Money: case ItemKind::Obstacle: case ItemKind::Coin: case ItemKind::Rate: case ItemKind::Range:
    case ItemKind::Upgrade: case ItemKind::PaidUpgrade: return true;
    default: return false;
    }
}

// The writer puts these at x 0 whatever their place in the row, so checkRows refuses them any
// company.
bool standsAlone(ItemKind kind) {
    return kind == ItemKind::Bucket || kind == ItemKind::TutorialBucket || kind == ItemKind::Barrier || kind == ItemKind::Fork;
}

constexpr float kShortestStretch = 5.0f; // mud and forks
constexpr float kLongestStretch = 60.0f;

// Holds the state of one parse. line is called in the order of the text, then finish once; a
// second finish would repeat its messages.
class Reader {
public:
    ParseResult result;

    void line(int number, const std::string& raw) {
        line_ = number;
        const std::string text = trim(withoutComment(raw));
        if (text.empty()) return;
        const auto colon = text.find(':');
        // A colon makes a row only when a number stands before it, so "course Bay: North" still
        // reaches header with its colon.
        if (colon != std::string::npos && number_(text.substr(0, colon))) {
            row(*number_(text.substr(0, colon)), text.substr(colon + 1));
            return;
        }
        header(text);
    }

    void finish() {
        Course& course = result.course;
        if (course.name.empty()) fail(0, "the course has no name (a line \"course NAME\")");
        if (course.length <= 0) fail(0, "the course has no length (a line \"length Z\")");
        checkRows();
    }

private:
    static std::optional<float> number_(std::string_view text) { return number(trim(text)); }

    void fail(int line, const std::string& message) {
        result.errors.push_back((line > 0 ? "line " + std::to_string(line) + ": " : std::string()) + message);
    }

    void header(const std::string& text) {
        const auto space = text.find(' ');
        const std::string key = text.substr(0, space);
        const std::string value = space == std::string::npos ? "" : trim(text.substr(space));
        if (key == "course") {
            if (value.empty()) fail(line_, "\"course\" needs a name");
            result.course.name = value;
        } else if (key == "length") {
            const auto length = number(value);
            // A refused length leaves the course's length as it was. While that is 0, finish
            // reports it as missing and checkRows leaves out the tests against the end.
            if (!length || *length < 40) fail(line_, "\"length\" needs a distance of 40 or more");
            else result.course.length = *length;
        } else if (key == "seed") {
            const auto seed = number(value);
            if (!seed || *seed < 0) fail(line_, "\"seed\" needs a whole number");
            else result.course.seed = static_cast<unsigned>(*seed);
        } else {
            fail(line_, "\"" + key + "\" is neither a header (course, length, seed) nor a row (\"Z: ...\")");
        }
    }

    void row(float z, const std::string& text) {
        Row row{line_, z, {}};
        std::size_t start = 0;
        // Runs once even without a bar. A bar at either end, or two together, leaves an empty
        // part, which is reported while the other parts are still read.
        for (;;) {
            const auto bar = text.find('|', start);
            const std::string part = trim(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
            if (part.empty()) fail(line_, "an empty place in the row");
            else if (auto parsed = item(part)) row.items.push_back(*parsed);
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
        // The row is kept even when some of its items were refused, so its distance still takes
        // part in the order check.
        result.course.rows.push_back(std::move(row));
    }

    std::optional<Item> item(const std::string& text) {
        // PaidUpgrade and TutorialBucket are missing here because a second word, "paid" or
        // "tutorial", turns the plain kind into them below.
        static const std::map<std::string, ItemKind> kinds{
            {"money", ItemKind::Money},   {"obstacle", ItemKind::Obstacle}, {"coin", ItemKind::Coin},
            {"rate", ItemKind::Rate},     {"range", ItemKind::Range},       {"upgrade", ItemKind::Upgrade},
            {"double", ItemKind::Double}, {"pack", ItemKind::Pack},         {"bucket", ItemKind::Bucket},
            {"barrier", ItemKind::Barrier}, {"coins", ItemKind::Coins},     {"turret", ItemKind::Turret},
            {"mud", ItemKind::Mud},       {"fork", ItemKind::Fork}};
        const std::vector<std::string> w = words(text);
        const auto kind = kinds.find(w.front());
        if (kind == kinds.end()) {
            fail(line_, "unknown item \"" + w.front() + "\"");
            return std::nullopt;
        }
        Item item;
        item.kind = kind->second;
        std::size_t next = 1;
        // Hands out the next word and moves past it, or gives null when none is left. The pointer
        // looks into w, so w must not change while it is in use.
        auto take = [&]() -> const std::string* { return next < w.size() ? &w[next++] : nullptr; };
        // What belongs to the kind is read first, in fixed order; the loop after it takes places,
        // walls and slides in any order. "money 2K @-2.5 slide 3 2" gives value 2000, x -2.5,
        // slideTo 3 and slideSeconds 2.
        switch (item.kind) {
        case ItemKind::Money: case ItemKind::Obstacle: case ItemKind::Coin: case ItemKind::Rate: case ItemKind::Range:
        case ItemKind::Coins: {
            const std::string* word = take();
            const auto value = word ? number(*word) : std::nullopt;
            if (!value) {
                fail(line_, "\"" + w.front() + "\" needs a number");
                return std::nullopt;
            }
            item.value = *value;
            break;
        }
        case ItemKind::Mud: case ItemKind::Fork: {
            const std::string* word = take();
            const auto length = word ? number(*word) : std::nullopt;
            if (!length || *length < kShortestStretch || *length > kLongestStretch) {
                fail(line_, "\"" + w.front() + "\" needs a length from 5 to 60");
                return std::nullopt;
            }
            item.value = *length;
            break;
        }
        case ItemKind::Upgrade:
            if (next < w.size() && w[next] == "paid") {
                item.kind = ItemKind::PaidUpgrade;
                ++next;
            }
            // Without an amount, value stays 0, which the writer takes as none given. The word is
            // tested before it is consumed, so "@2" or "wall" is left for the loop below.
            if (next < w.size() && number(w[next])) item.value = *number(w[next++]);
            break;
        case ItemKind::Pack: {
            const std::string* size = take();
            static const std::vector<std::string> sizes{"s", "m", "l", "xl", "t"};
            if (!size || std::find(sizes.begin(), sizes.end(), *size) == sizes.end()) {
                fail(line_, "\"pack\" needs a size: s, m, l, xl or t (tutorial)");
                return std::nullopt;
            }
            item.packSize = *size;
            break;
        }
        case ItemKind::Bucket:
            if (next < w.size() && w[next] == "tutorial") {
                item.kind = ItemKind::TutorialBucket;
                ++next;
            }
            break;
        default: break;
        }
        // A bad word here costs a message but not the item, unlike a bad value above, so several
        // mistakes in one item come out in one pass.
        while (next < w.size()) {
            const std::string& word = w[next++];
            if (word.size() > 1 && word.front() == '@') {
                const auto x = number(std::string_view(word).substr(1));
                if (!x) fail(line_, "\"" + word + "\" is not a place (\"@-2.5\")");
                else item.x = *x;
            } else if (word == "wall") {
                const std::string* bricks = take();
                const auto count = bricks ? number(*bricks) : std::nullopt;
                if (!count || (*count != 8 && *count != 12)) fail(line_, "\"wall\" needs 8 or 12 bricks");
                else item.wallBricks = static_cast<int>(*count);
            } else if (word == "slide") {
                const std::string* to = take();
                const auto x = to ? number(*to) : std::nullopt;
                if (!x) {
                    fail(line_, "\"slide\" needs the x to swing to");
                    continue;
                }
                item.slideTo = *x;
                // A number right after the target is the time of the swing; another word is left
                // for the next turn and the default of 1.5 holds.
                if (next < w.size() && number(w[next])) item.slideSeconds = *number(w[next++]);
            } else {
                fail(line_, "\"" + word + "\" means nothing after \"" + w.front() + "\"");
            }
        }
        return item;
    }

    void checkRows() {
        const Course& course = result.course;
        std::vector<std::pair<float, int>> gateRows; // z of every row holding gates, and its line
        float previous = -1e9f;
        for (const Row& row : course.rows) {
            // previous follows a failed row too, so rows at 50, 40 and 45 give one message, for
            // 40. Equal distances also fail.
            if (row.z <= previous) fail(row.line, "rows go forward: this one is not past the one before");
            previous = row.z;
            // On a course of 200, rows may stand from 5 to 185, both included.
            if (course.length > 0 && (row.z < 5 || row.z > course.length - 15))
                fail(row.line, "rows stand between 5 and 15 before the end (" + std::to_string(static_cast<int>(course.length - 15)) + ")");
            bool gates = false;
            for (const Item& item : row.items) {
                gates = gates || isGate(item.kind);
                if (standsAlone(item.kind) && row.items.size() > 1) fail(row.line, "buckets, barriers and forks take the whole row");
                // Mud and forks reach past their row, so their far end is tested too: on a course
                // of 200, mud of length 30 can start at 155 at the latest.
                if ((item.kind == ItemKind::Mud || item.kind == ItemKind::Fork) && course.length > 0 &&
                    row.z + item.value > course.length - 15) {
                    std::string message = item.kind == ItemKind::Mud ? "\"mud\"" : "\"fork\"";
                    message += " runs past 15 before the end";
                    fail(row.line, message);
                }
                // Entered with the distance of its gates, not its own: a bucket at 100 counts as
                // gates at 108, so a gate row at 110 is refused and one at 111 passes.
                if (item.kind == ItemKind::Bucket || item.kind == ItemKind::TutorialBucket)
                    gateRows.emplace_back(row.z + kBucketGateDistance, row.line);
                if (item.x && std::abs(*item.x) > kLaneLimit) fail(row.line, "items stand within 4 of the middle");
                if (item.slideTo && std::abs(*item.slideTo) > kLaneLimit) fail(row.line, "a slide stays within 4 of the middle");
                if (item.wallBricks && !isGate(item.kind)) fail(row.line, "only gates stand behind walls");
                if (item.kind == ItemKind::Obstacle && item.value >= 0) fail(row.line, "an obstacle starts below zero");
            }
            if (row.items.size() > 3) fail(row.line, "at most three things stand side by side");
            // One entry for the row, however many gates it holds; an entry per gate would report
            // gates side by side as too close.
            if (gates) gateRows.emplace_back(row.z, row.line);
        }
        // Bucket entries lie ahead of their rows, so the list need not be in order yet. Once it is
        // sorted, comparing neighbours is enough, and the message goes to the farther of the two.
        std::sort(gateRows.begin(), gateRows.end());
        for (std::size_t i = 1; i < gateRows.size(); ++i)
            if (gateRows[i].first - gateRows[i - 1].first < kGateRowSpacing)
                fail(gateRows[i].second, "gates stand at least 3 apart from other gates (a bucket's gates stand 8 past it)");
    }

    int line_ = 0;
};

} // namespace

ParseResult CourseParser::parse(std::string_view text) {
    Reader reader;
    std::istringstream in{std::string(text)};
    int number = 0;
    for (std::string line; std::getline(in, line);) reader.line(++number, line);
    reader.finish();
    // Returning a member of a local would copy it without the move; reader is not used again.
    return std::move(reader.result);
}

ParseResult CourseParser::parseFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // An unreadable file gives a result with an empty course and one error, so callers test ok()
    // just as they do for bad text.
    if (!in) {
        ParseResult result;
        result.errors.push_back("cannot read " + path.string());
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str());
}

} // namespace coursegen
