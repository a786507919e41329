#pragma once
// A course as the designer wrote it: a name, a length and rows of things by distance.
#include <optional>
#include <string>
#include <vector>

namespace coursegen {

enum class ItemKind { Money, Obstacle, Coin, Rate, Range, Upgrade, PaidUpgrade, Double, Pack, Bucket, TutorialBucket, Barrier, Coins, Turret, Mud, Fork };

struct Item {
    ItemKind kind = ItemKind::Money;
    float value = 0;              // gate value, coin count of a coin line, length of mud or a fork
    std::string packSize;         // "s", "m", "l", "xl", "t"
    std::optional<float> x;       // "@x": where it stands; otherwise by its place in the row
    int wallBricks = 0;           // "wall 8": a wall of bricks in front of it
    std::optional<float> slideTo; // "slide 3": swings between its x and this one
    float slideSeconds = 1.5f;
};

struct Row {
    int line = 0; // in the description, for messages
    float z = 0;
    std::vector<Item> items; // left to right
};

struct Course {
    std::string name;
    float length = 0; // where the course ends: the level-end line stands 10 before it
    unsigned seed = 1;
    std::vector<Row> rows;
};

} // namespace coursegen
