/*
 * Builds the JSON text of a course by joining strings. write makes one group per row through
 * RowWriter, adds the pieces at the end, and sets the banks before them. Items become Placements,
 * which instance turns into one object each, while a line of coins or a fork gives several. Pack
 * sizes, lengths and row sizes are not checked here, so the course should be one that parsed
 * without errors. One wall counter runs through all rows and one seeded generator through the
 * banks, so the output depends on the order of the calls.
 */
#include "tools/coursegen/CourseWriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <vector>

namespace coursegen {
namespace {

constexpr const char* kParts = "@templates/runner/";
constexpr float kCoinSpacing = 3.5f;
constexpr float kWallOffset = 1.6f; // a wall stands this far in front of its gate
constexpr float kFinishStripLength = 36.0f; // the numbered cubes between the course and its end
constexpr float kStretchPartLength = 10.0f; // the mud and fork rock parts are this long unscaled
constexpr float kForkArmsAfter = 3.0f;      // where the arms begin past the fork's start
constexpr float kForkRockAfter = 6.0f;      // where the rock begins

// Whole numbers plainly, others to the millimetre at most ("188.5", "-3.4").
std::string num(float value) {
    const float rounded = std::round(value * 1000.0f) / 1000.0f;
    // Whole numbers go through to_string because the shortest form to_chars picks for 100000 is
    // "1e+05". A tiny negative such as -0.0001 also ends here and comes out as "0", without a
    // sign.
    if (rounded == std::round(rounded)) return std::to_string(static_cast<long>(std::lround(rounded)));
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, rounded);
    return error == std::errc() ? std::string(text, end) : std::string("0");
}

std::string vec(float x, float y, float z) { return "[" + num(x) + ", " + num(y) + ", " + num(z) + "]"; }

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // The backslash needs escaping as well as the quote, or a name ending in one would swallow
        // the closing quote.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// One line of the template: an instance of a part, with optional name, rotation and field values.
struct Placement {
    std::string part;
    float x = 0, y = 0, z = 0;
    float yaw = 0;
    std::string id;
    std::string set; // the inside of "set": { ... }
    float lengthScale = 1; // stretches the part along the course
};

// Fields still at their defaults are left out. set goes in as it is, so it must already be valid
// JSON members without braces; the id is quoted here.
std::string instance(const Placement& p) {
    std::string out = "{\"template\": \"" + std::string(kParts) + p.part + ".json\"";
    if (!p.id.empty()) out += ", \"id\": " + quoted(p.id);
    out += ", \"position\": " + vec(p.x, p.y, p.z);
    if (p.yaw != 0) out += ", \"rotation\": " + vec(0, p.yaw, 0);
    if (p.lengthScale != 1) out += ", \"scale\": " + vec(1, 1, p.lengthScale);
    if (!p.set.empty()) out += ", \"set\": {" + p.set + "}";
    return out + "}";
}

// indent is that of the line the group starts on; children go two spaces deeper. The first line
// gets no indent, since the caller has already placed it.
std::string group(const std::string& name, const std::vector<std::string>& children, const std::string& indent,
                  const std::string& extra = "") {
    std::string out = "{\"name\": " + quoted(name) + extra + ", \"children\": [\n";
    // JSON allows no comma after the last child, hence the test for one more.
    for (std::size_t i = 0; i < children.size(); ++i)
        out += indent + "  " + children[i] + (i + 1 < children.size() ? ",\n" : "\n");
    return out + indent + "]}";
}

// Lists three levels: the size asked for and the two after it. The repeated "xl" lets large sizes
// run on: "m" gives m, l, xl, "l" gives l, xl, xl, and "xl" gives three times xl. "t" has its own
// list.
std::string packList(const std::string& size) {
    static const std::vector<std::string> order{"s", "m", "l", "xl", "xl", "xl"};
    std::vector<std::string> levels;
    if (size == "t") {
        levels = {"t4", "t6", "t7"};
    } else {
        // The search stops only at a match, so size must be one that the parser accepts.
        std::size_t at = 0;
        while (order[at] != size) ++at;
        levels = {order[at], order[at + 1], order[at + 2]};
    }
    std::string out = "\"AmmoPackBase.ammoPacks\": [";
    for (std::size_t i = 0; i < levels.size(); ++i)
        out += (i ? ", " : "") + std::string("\"") + kParts + "pack_" + levels[i] + ".json\"";
    return out + "]";
}

class RowWriter {
public:
    // Keeps a reference, so the counter has to outlive the writer; sharing it over all rows keeps
    // the wall ids distinct within a course.
    explicit RowWriter(int& wallCount) : wallCount_(wallCount) {}

    std::vector<std::string> write(const Row& row) {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < row.items.size(); ++i) {
            const Item& item = row.items[i];
            // The lane comes from the item's place among all items of the row, including those
            // with an x of their own: in "coin 1 @0 | coin 2" the second still stands at 2.5.
            const float x = item.x.value_or(CourseWriter::laneX(i, row.items.size()));
            for (std::string& line : itemLines(item, x, row.z)) out.push_back(std::move(line));
        }
        return out;
    }

private:
    std::vector<std::string> itemLines(const Item& item, float x, float z) {
        if (item.kind == ItemKind::Fork) return forkLines(item, z);
        if (item.kind == ItemKind::Coins) {
            std::vector<std::string> coins;
            // The first coin stands on the row itself: five coins at 100 run to 114, 3.5 apart. A
            // count of 0 gives no lines.
            for (int i = 0; i < static_cast<int>(item.value); ++i)
                coins.push_back(instance({"coin_pickup", x, 0, z + kCoinSpacing * static_cast<float>(i)}));
            return coins;
        }
        std::vector<std::string> lines;
        Placement placement = place(item, x, z);
        if (item.wallBricks > 0) {
            // Counted up before use, so the first is "wall1". The gate names its wall by this id
            // in Gate.gateBlock, so both must use the same string.
            const std::string id = "wall" + std::to_string(++wallCount_);
            lines.push_back(instance({"block_wall_" + std::to_string(item.wallBricks), x, 0, z - kWallOffset, 0, id, ""}));
            // Added to what place already wrote, such as the gate's money, so the comma is needed
            // only when set holds something.
            placement.set += std::string(placement.set.empty() ? "" : ", ") + "\"Gate.gateBlock\": \"#" + id + "/GateBlock\"";
        }
        if (!item.slideTo) {
            lines.push_back(instance(placement));
            return lines;
        }
        // The slider carries the item; "POS", its sibling, is the far end of the swing.
        placement.x = placement.z = 0;
        const std::string slider = "{\"name\": \"Slider\", \"position\": " + vec(x, 0, z) +
                                   ", \"components\": [{\"type\": \"MovingGate\"}], \"children\": [" + instance(placement) + "]}";
        const std::string pos = "{\"name\": \"POS\", \"position\": " + vec(*item.slideTo, 0, z) +
                                ", \"components\": [{\"type\": \"MovingGatePOS\", \"moveTime\": " + num(item.slideSeconds) + "}]}";
        lines.push_back("{\"name\": \"Slide\", \"children\": [" + slider + ", " + pos + "]}");
        return lines;
    }

    // The fork's start (the lane marker and its two arms), the rock between the arms, and where the
    // arms meet again.
    static std::vector<std::string> forkLines(const Item& item, float z) {
        Placement rock{"fork_rock", 0, 0, z + kForkRockAfter};
        // The rock runs from 6 past the start to where the arms meet, 3 past the fork's length. A
        // fork of 20 has its rock from 6 to 23, which is 17 long and gives a scale of 1.7.
        rock.lengthScale = (item.value - kForkRockAfter + kForkArmsAfter) / kStretchPartLength;
        return {instance({"fork_start", 0, 0, z}), instance(rock), instance({"fork_merge", 0, 0, z + item.value + kForkArmsAfter})};
    }

    static Placement place(const Item& item, float x, float z) {
        auto valued = [&](const char* part) { return Placement{part, x, 0, z, 0, "", "\"Gate.money\": " + num(item.value)}; };
        switch (item.kind) {
        case ItemKind::Money: return valued("money_gate");
        case ItemKind::Obstacle: return valued("obstacle_gate");
        case ItemKind::Coin: return valued("coin_gate");
        case ItemKind::Rate: return valued("fire_rate_gate");
        case ItemKind::Range: return valued("fire_range_gate");
        // With value 0 no Gate.money is written at all, rather than a money of 0.
        case ItemKind::Upgrade: return item.value != 0 ? valued("upgrade_gate") : Placement{"upgrade_gate", x, 0, z};
        case ItemKind::PaidUpgrade:
            return item.value != 0 ? valued("upgrade_gate_paid") : Placement{"upgrade_gate_paid", x, 0, z};
        case ItemKind::Double: return {"double_fire_gate", x, 0, z};
        case ItemKind::Pack: return {"pack_place", x, 0, z, 0, "", packList(item.packSize)};
        case ItemKind::Bucket: return {"bucket", 0, 0, z};
        case ItemKind::TutorialBucket: return {"bucket_tutorial", 0, 0, z};
        case ItemKind::Barrier: return {"barrier_pair", 0, 0, z};
        case ItemKind::Turret: return {"turret", x, 0, z};
        case ItemKind::Mud: {
            Placement mud{"mud", x, 0, z};
            // Mud of length 25 gets scale 2.5.
            mud.lengthScale = item.value / kStretchPartLength;
            return mud;
        }
        // itemLines deals with coins and forks before it calls place, as they need more than one
        // Placement.
        case ItemKind::Coins: case ItemKind::Fork: break;
        }
        return {};
    }

    int& wallCount_;
};

// Ropes, buoys, sand banks, palms and rocks along both sides, arranged from the course's seed.
std::vector<std::string> banks(const Course& course) {
    // Everything stands clear of the widest the hull reaches (centre 5 plus half the hull 1.2).
    const float clear = CourseWriter::kBoatReach + CourseWriter::kHullHalfWidth;
    // With clear at 6.2, ropes stand at 6.6, buoys at 7.3 and sand at 8.6 on both sides.
    const float rope = clear + 0.4f, buoy = clear + 1.1f, sand = clear + 2.4f;
    // Palms and decor share this generator, so one more or one fewer draw shifts everything drawn
    // after it. A longer course can mean more palms, and so other places for the decor.
    std::mt19937 random(course.seed);
    auto between = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
    std::vector<std::string> out;
    const float end = course.length + 60;
    for (float z = -20; z < end; z += 60) {
        out.push_back(instance({"lane_rope", -rope, 0, z}));
        out.push_back(instance({"lane_rope", rope, 0, z}));
    }
    for (float z = 10; z < end; z += 40) {
        out.push_back(instance({"buoy_red", -buoy, 0, z}));
        out.push_back(instance({"buoy_green", buoy, 0, z}));
    }
    bool flip = false;
    // flip swaps the two parts at each step, so a and b face each other across the water and
    // alternate along each side. The left one is turned by 180.
    for (float z = -20; z < end + 20; z += 40, flip = !flip) {
        out.push_back(instance({flip ? "sandbank_b" : "sandbank_a", sand, 0, z}));
        out.push_back(instance({flip ? "sandbank_a" : "sandbank_b", -sand, 0, z, 180}));
    }
    for (float z = 20; z < end; z += between(22, 32)) {
        const bool right = random() % 2 == 0;
        // Braced values are evaluated left to right, so x is drawn before the yaw; swapping draws
        // would change the layout for a given seed.
        out.push_back(instance({"palm", (right ? 1 : -1) * between(10.4f, 12.5f), 1, z, std::round(between(-60, 60))}));
    }
    for (float z = 36; z < end; z += between(50, 80)) {
        const bool right = random() % 2 == 0;
        // The nearest decor can come is 9.6, which must stay beyond clear, as must the 10.4 of the
        // palms.
        out.push_back(instance({"bank_decor", (right ? 1 : -1) * between(9.6f, 15.0f), 0, z, std::round(between(0, 300))}));
    }
    out.push_back(instance({"lighthouse", clear + 5.3f, 1, course.length + 20}));
    return out;
}

} // namespace

// Two items stand at -2.5 and 2.5, three at -3.4, 0 and 3.4. Other counts give the middle for each
// index; the parser reports rows of more than three.
float CourseWriter::laneX(std::size_t index, std::size_t count) {
    if (count == 2) return index == 0 ? -2.5f : 2.5f;
    if (count == 3) return -3.4f + 3.4f * static_cast<float>(index);
    return 0.0f;
}

std::string CourseWriter::write(const Course& course) {
    // Starts at 0 for each course, so writing the same course twice gives the same wall ids.
    int walls = 0;
    RowWriter rows(walls);
    std::vector<std::string> rowGroups;
    for (const Row& row : course.rows) rowGroups.push_back(group("z " + num(row.z), rows.write(row), "    "));
    // The end pieces join the Rows group after the last row. For a length of 200 they stand at
    // 190, 200 and 236.
    rowGroups.push_back(instance({"level_end", 0, 0, course.length - 10}));
    // Written by hand because instance puts the runner folder before each part, and this one lies
    // in another.
    rowGroups.push_back("{\"template\": \"@templates/finish/finish_strip.json\", \"position\": " +
                        vec(0, 0, course.length) + "}");
    rowGroups.push_back(instance({"course_end", 0, 0, course.length + kFinishStripLength}));

    std::ostringstream out;
    out << "{\"root\": " << "{\"name\": " << quoted(course.name) << ", \"children\": [\n";
    out << "  " << group("Banks", banks(course), "  ") << ",\n";
    out << "  " << group("Rows", rowGroups, "  ") << "\n";
    out << "]}}\n";
    return out.str();
}

} // namespace coursegen
