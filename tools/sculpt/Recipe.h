#pragma once
#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sculpt {

// One solid of a recipe, in voxel cells (a voxel's centre sits on whole numbers).
struct Primitive {
    enum class Kind { Ellipsoid, Box, Capsule, Cone };
    Kind kind = Kind::Ellipsoid;
    glm::vec3 a{0.0f};      // ellipsoid and box: centre / low corner; capsule: start; cone: base centre
    glm::vec3 b{0.0f};      // ellipsoid: radii; box: high corner; capsule: end; cone: tip
    float radius = 1.0f;    // capsule and cone
    float endRadius = -1.0f; // capsule: the radius at its end (a taper); negative: the same
    std::string colour;
    std::string limb = "body";
    bool carve = false; // empties the cells instead of filling them
};

// A limb: the group of primitives that swings about its pivot.
struct Limb {
    std::string group;
    glm::vec3 pivot{0.0f};
    std::string axis = "Z"; // "X", "Y" or "Z"
    std::string mode = "Rotation";
    float min = -10.0f, max = 10.0f, duration = 1.2f;
};

// A free-standing voxel wall in the monster's fight area, in the monster's cells: shots eat into
// it but it never breaks away.
struct ShieldRecipe {
    std::string name; // the shield's object and document name, after the monster's ("ReefGolemShield")
    std::vector<Primitive> primitives;
};

// A monster as it is authored: primitives painted in order, a hollow shell, where it stands.
struct Recipe {
    std::string name;        // the document's and the template's name ("Crabzilla")
    std::string monsterName; // the monster's name in the game ("Monster_Crabzilla")
    glm::vec3 origin{0.0f};  // world position of cell (0, 0, 0); the monster stands on y = 0
    int shell = 3;           // voxels kept under the surface; the innermost layer is the flesh colour
    std::string flesh;       // colour of that innermost layer
    float speckle = 0.08f;   // share of surface voxels drawn in their colour's speckle shade
    std::vector<Primitive> primitives;
    std::vector<Limb> limbs;
    glm::vec3 healthBar{0.0f}; // in cells
    // Where multiplier rings hover, as (x, y) cells: each floats in front of the monster's nearest
    // voxel there. Named "<name>_Mark<n>", unique across monsters.
    std::vector<glm::vec2> marks;
    std::vector<ShieldRecipe> shields;
};

// Reads a recipe document; nullopt and *error on a fault.
std::optional<Recipe> parseRecipe(std::string_view text, std::string* error);

} // namespace sculpt
