/*
 * Turns the JSON text of a voxel model into a palette, a filled grid, a pivot and named points, or
 * into one error message that says where in the document the problem is. Reading goes in two
 * stages: layers and shapes are first gathered as lists of cells and solids while the extent they
 * need is tracked, and then the grid is made at its final size and the lists are played into it.
 * Layers go in before shapes, so a shape paints over or carves what the layers put there. Helpers
 * at any depth report bad input by throwing, and the parse function at the end turns that into an
 * empty result.
 */
#include "engine/voxel/VoxelDocument.h"

#include "engine/storage/JsonReader.h"

#include <cmath>
#include <map>
#include <set>
#include <stdexcept>

namespace engine {
namespace {

// Own type, so that parse can catch document mistakes alone; other exceptions, such as running out
// of memory, pass through to the caller.
struct DocumentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An empty place means the document as a whole and leaves out the prefix. Being noreturn, it lets
// value-returning helpers end a branch with it.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw DocumentError(where.empty() ? what : where + ": " + what);
}

// One cell a layer sets, held back until the grid exists. The index is never 0 here, because
// readLayer drops empty marks.
struct Fill {
    glm::ivec3 cell;
    std::uint8_t index;
};

enum class ShapeKind { Box, Ellipsoid };

// A solid held back until the grid exists; kind decides how a and b are read.
struct Shape {
    ShapeKind kind;
    glm::vec3 a; // box: from cell; ellipsoid: centre
    glm::vec3 b; // box: to cell (inclusive); ellipsoid: radii
    std::uint8_t index; // 0 carves
};

float number(const JsonValue& value, const std::string& where) {
    if (!value.isNumber()) fail(where, "expected a number");
    return value.asFloat();
}

// The length is checked before the items are indexed, and a bad item is reported under the name of
// the whole array.
glm::vec3 vector3(const JsonValue& value, const std::string& where) {
    if (!value.isArray() || value.size() != 3) fail(where, "expected an array of 3 numbers");
    const auto& items = value.asArray();
    return {number(items[0], where), number(items[1], where), number(items[2], where)};
}

// Returns a reference into the JSON tree, so the result is good only while the tree lives; parse
// keeps the root until reading is done.
const JsonValue& member(const JsonValue& object, std::string_view key, const std::string& where) {
    const JsonValue* found = object.find(key);
    if (!found) fail(where, "missing \"" + std::string(key) + "\"");
    return *found;
}

// Refusing unknown keys makes a misspelt optional key, such as "repeats", an error instead of a
// setting that silently has no effect.
void checkKeys(const JsonValue& object, const std::set<std::string_view>& allowed, const std::string& where) {
    for (const auto& [key, value] : object.asObject())
        if (!allowed.contains(key)) fail(where, "unknown key \"" + key + "\"");
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Array channels are taken as written, neither scaled nor clamped, while hex pairs are divided by
// 255. An array of any other length falls through to the string check and fails there.
Color colour(const JsonValue& value, const std::string& where) {
    if (value.isArray() && (value.size() == 3 || value.size() == 4)) {
        const auto& items = value.asArray();
        Color made{number(items[0], where), number(items[1], where), number(items[2], where), 1.0f};
        if (items.size() == 4) made.a = number(items[3], where);
        return made;
    }
    if (!value.isString()) fail(where, "expected \"#rrggbb\" or [r, g, b]");
    const std::string& text = value.asString();
    if (text.size() != 7 && text.size() != 9) fail(where, "expected \"#rrggbb\" or \"#rrggbbaa\", got \"" + text + "\"");
    if (text[0] != '#') fail(where, "a colour starts with '#'");
    float channels[4] = {1, 1, 1, 1};
    // Starts after the '#' and takes two digits per channel; the length check above ensures the
    // second digit exists. "#ff8000" gives 255, 128 and 0, so 1.0, about 0.502 and 0.0, and alpha
    // keeps its 1 because the loop ends after three channels.
    for (std::size_t i = 1, channel = 0; i < text.size(); i += 2, ++channel) {
        const int high = hexDigit(text[i]), low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0) fail(where, "bad hex digit in \"" + text + "\"");
        channels[channel] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

bool isEmptyMark(char c) { return c == '.' || c == ' '; }

// Good for one document: the members collect state across the read steps, and read moves the model
// out at the end.
class Reader {
public:
    VoxelModelData read(const JsonValue& root) {
        if (!root.isObject()) fail("", "a voxel document is a JSON object");
        checkKeys(root, {"name", "voxelSize", "pivot", "size", "palette", "layers", "shapes", "points"}, "");
        if (const JsonValue* name = root.find("name")) {
            if (!name->isString()) fail("name", "expected a string");
            model_.name = name->asString();
        }
        if (const JsonValue* size = root.find("voxelSize")) {
            model_.voxelSize = number(*size, "voxelSize");
            // Written as a negated comparison so that NaN fails as well; infinity needs the
            // separate test.
            if (!(model_.voxelSize > 0.0f) || !std::isfinite(model_.voxelSize)) fail("voxelSize", "must be above 0");
        }
        // Has to come before layers and shapes, whose marks are looked up in the finished palette.
        readPalette(member(root, "palette", ""));
        if (const JsonValue* layers = root.find("layers")) readLayers(*layers);
        if (const JsonValue* shapes = root.find("shapes")) readShapes(*shapes);
        // Needs the extent left by both layers and shapes, and has to succeed before a grid of
        // that size is made.
        const glm::ivec3 size = chooseSize(root.find("size"));
        model_.grid = VoxelGrid(size);
        // List order matters from here on: a later shape overwrites an earlier one where they
        // overlap, and a shape with index 0 empties the cells it covers.
        for (const Fill& fill : fills_) model_.grid.set(fill.cell, fill.index);
        for (const Shape& shape : shapes_) apply(shape);
        // Without a pivot, the middle of the floor is used: a 5 × 3 × 4 grid gets (2.5, 0, 2).
        model_.pivot = root.find("pivot") ? vector3(*root.find("pivot"), "pivot")
                                          : glm::vec3(size.x * 0.5f, 0.0f, size.z * 0.5f);
        if (const JsonValue* points = root.find("points")) readPoints(*points);
        // The explicit move is needed because model_ is a member, which a plain return would copy.
        return std::move(model_);
    }

private:
    void readPalette(const JsonValue& palette) {
        if (!palette.isObject()) fail("palette", "expected an object of one-character keys");
        for (const auto& [key, value] : palette.asObject()) {
            const std::string where = "palette \"" + key + "\"";
            if (key.size() != 1) fail(where, "keys are single characters");
            if (isEmptyMark(key[0])) fail(where, "'.' and ' ' mean empty");
            if (indices_.contains(key[0])) fail(where, "given twice");
            // Checked before adding, so the highest index is 255 and still fits the 8 bits of a
            // cell.
            if (model_.palette.size() >= 255) fail(where, "at most 255 colours");
            model_.palette.push_back(colour(value, where));
            // Taken after the push, so indices are one above the position in the palette: the
            // first colour is 1, and 0 stays free for empty.
            indices_[key[0]] = static_cast<std::uint8_t>(model_.palette.size());
        }
    }

    std::uint8_t indexOf(char mark, const std::string& where) const {
        if (isEmptyMark(mark)) return 0;
        const auto found = indices_.find(mark);
        if (found == indices_.end()) fail(where, std::string("'") + mark + "' is not in the palette");
        return found->second;
    }

    void readLayers(const JsonValue& layers) {
        if (!layers.isArray()) fail("layers", "expected an array");
        int y = 0;
        for (std::size_t i = 0; i < layers.size(); ++i) {
            const std::string where = "layers[" + std::to_string(i) + "]";
            const JsonValue& layer = layers.asArray()[i];
            const JsonValue* rows = &layer;
            int repeat = 1;
            if (layer.isObject()) {
                checkKeys(layer, {"rows", "repeat"}, where);
                rows = &member(layer, "rows", where);
                if (const JsonValue* times = layer.find("repeat")) {
                    // The cast drops fractions before the range test: 2.7 repeats twice, and 0.5
                    // becomes 0 and is refused.
                    repeat = static_cast<int>(number(*times, where + " repeat"));
                    if (repeat < 1 || repeat > VoxelDocument::kMaxEdge) fail(where, "repeat must be 1 or more");
                }
            }
            if (!rows->isArray()) fail(where, "expected an array of row strings");
            // The height carries on across copies and layers: a layer with repeat 3 that starts at
            // y = 2 fills 2, 3 and 4, and the next one starts at 5.
            for (int copy = 0; copy < repeat; ++copy, ++y) readLayer(*rows, y, where);
        }
        extent_.y = std::max(extent_.y, y);
    }

    void readLayer(const JsonValue& rows, int y, const std::string& where) {
        const int rowCount = static_cast<int>(rows.size());
        extent_.z = std::max(extent_.z, rowCount);
        for (int r = 0; r < rowCount; ++r) {
            const JsonValue& row = rows.asArray()[static_cast<std::size_t>(r)];
            const std::string rowWhere = where + " row " + std::to_string(r);
            if (!row.isString()) fail(rowWhere, "expected a string");
            const std::string& marks = row.asString();
            // Counts empty marks too, so a row of "..." still makes the model at least 3 wide.
            extent_.x = std::max(extent_.x, static_cast<int>(marks.size()));
            // The first row written is the farthest along z and the last is z = 0: of three rows,
            // row 0 lands on z = 2. Layers with fewer rows therefore line up at z = 0.
            const int z = rowCount - 1 - r;
            for (std::size_t x = 0; x < marks.size(); ++x) {
                const std::uint8_t index = indexOf(marks[x], rowWhere + " column " + std::to_string(x));
                if (index != 0) fills_.push_back({{static_cast<int>(x), y, z}, index});
            }
        }
    }

    void readShapes(const JsonValue& shapes) {
        if (!shapes.isArray()) fail("shapes", "expected an array");
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            const std::string where = "shapes[" + std::to_string(i) + "]";
            const JsonValue& json = shapes.asArray()[i];
            if (!json.isObject()) fail(where, "expected an object");
            const JsonValue& type = member(json, "type", where);
            const JsonValue& mark = member(json, "color", where);
            if (!mark.isString() || mark.asString().size() != 1) fail(where, "\"color\" is one palette character or \".\"");
            Shape shape{};
            shape.index = indexOf(mark.asString()[0], where);
            if (type.isString() && type.asString() == "box") {
                // Keys are checked only once the type is known, since each type allows a different
                // set.
                checkKeys(json, {"type", "from", "to", "color"}, where);
                shape.kind = ShapeKind::Box;
                shape.a = vector3(member(json, "from", where), where + " from");
                shape.b = vector3(member(json, "to", where), where + " to");
                if (glm::any(glm::lessThan(shape.b, shape.a))) fail(where, "\"to\" must not be below \"from\"");
                // "to" is inclusive, so a box that ends at cell 3 reaches up to 4 and needs 4
                // cells.
                noteExtent(shape, shape.b + 1.0f, where);
            } else if (type.isString() && type.asString() == "ellipsoid") {
                checkKeys(json, {"type", "center", "radii", "color"}, where);
                shape.kind = ShapeKind::Ellipsoid;
                shape.a = vector3(member(json, "center", where), where + " center");
                shape.b = vector3(member(json, "radii", where), where + " radii");
                if (glm::any(glm::lessThanEqual(shape.b, glm::vec3(0.0f)))) fail(where, "radii must be above 0");
                noteExtent(shape, shape.a + shape.b, where);
            } else {
                fail(where, "\"type\" is \"box\" or \"ellipsoid\"");
            }
            shapes_.push_back(shape);
        }
    }

    // Cells below 0 are cut off (a sphere centred on the floor is a dome), so only the top reach counts.
    void noteExtent(const Shape& shape, glm::vec3 high, const std::string& where) {
        // Tested before the carving exit, so carving shapes must keep to this limit too, and
        // before the conversion to int below.
        if (glm::any(glm::greaterThan(high, glm::vec3(static_cast<float>(VoxelDocument::kMaxEdge)))))
            fail(where, "reaches beyond " + std::to_string(VoxelDocument::kMaxEdge) + " voxels");
        if (shape.index == 0) return; // carving never grows the model
        // Rounded up so that a partly reached cell gets room: centre 4 with radius 2.5 reaches 6.5
        // and needs 7 cells.
        extent_ = glm::max(extent_, glm::ivec3(glm::ceil(high)));
    }

    glm::ivec3 chooseSize(const JsonValue* given) const {
        glm::ivec3 size = extent_;
        if (given) {
            const glm::vec3 read = vector3(*given, "size");
            size = glm::ivec3(read);
            // Converting back and comparing catches fractions: 4.5 becomes 4, which no longer
            // matches.
            if (glm::vec3(size) != read || glm::any(glm::lessThan(size, glm::ivec3(1))))
                fail("size", "expected whole numbers of 1 or more");
            // A given size may leave empty room above the contents but never cuts them.
            if (glm::any(glm::lessThan(size, extent_))) fail("size", "smaller than the layers and shapes it holds");
        }
        // Also limits the extent when no size is given; the number of layers and the row lengths
        // are not limited while reading.
        if (glm::any(glm::greaterThan(size, glm::ivec3(VoxelDocument::kMaxEdge))))
            fail("size", "an edge is longer than " + std::to_string(VoxelDocument::kMaxEdge) + " voxels");
        // Widening the first factor makes the whole product 64-bit, so it cannot overflow an int
        // before the comparison.
        if (static_cast<long long>(size.x) * size.y * size.z > VoxelDocument::kMaxVoxels) fail("size", "too many voxels");
        return size;
    }

    void apply(const Shape& shape) {
        VoxelGrid& grid = model_.grid;
        if (shape.kind == ShapeKind::Box) {
            // Floor, not a plain cast, because a cast rounds towards zero and would pull -0.5 into
            // cell 0 instead of -1. The loops do not clip to the grid themselves.
            const glm::ivec3 from = glm::ivec3(glm::floor(shape.a)), to = glm::ivec3(glm::floor(shape.b));
            for (int y = from.y; y <= to.y; ++y)
                for (int z = from.z; z <= to.z; ++z)
                    for (int x = from.x; x <= to.x; ++x) grid.set({x, y, z}, shape.index);
            return;
        }
        const glm::ivec3 low = glm::ivec3(glm::floor(shape.a - shape.b));
        // An exclusive end, unlike the box's inclusive "to".
        const glm::ivec3 high = glm::ivec3(glm::ceil(shape.a + shape.b));
        for (int y = low.y; y < high.y; ++y)
            for (int z = low.z; z < high.z; ++z)
                for (int x = low.x; x < high.x; ++x) {
                    // Tests the cell's centre, with each axis scaled by its radius so that the
                    // surface lies at length 1. With centre 2 and radius 2 on every axis, cell (0,
                    // 1, 1) gives (-0.75, -0.25, -0.25), squared length 0.6875, and is filled; the
                    // corner cell (0, 0, 0) gives 1.6875 and is left alone.
                    const glm::vec3 offset = (glm::vec3(x, y, z) + 0.5f - shape.a) / shape.b;
                    if (glm::dot(offset, offset) <= 1.0f) grid.set({x, y, z}, shape.index);
                }
    }

    void readPoints(const JsonValue& points) {
        if (!points.isArray()) fail("points", "expected an array");
        for (std::size_t i = 0; i < points.size(); ++i) {
            const std::string where = "points[" + std::to_string(i) + "]";
            const JsonValue& json = points.asArray()[i];
            if (!json.isObject()) fail(where, "expected an object");
            checkKeys(json, {"name", "position", "tag"}, where);
            VoxelPoint point;
            const JsonValue& name = member(json, "name", where);
            if (!name.isString() || name.asString().empty()) fail(where, "\"name\" is a non-empty string");
            point.name = name.asString();
            point.position = vector3(member(json, "position", where), where + " position");
            if (const JsonValue* tag = json.find("tag")) {
                if (!tag->isString()) fail(where, "\"tag\" is a string");
                point.tag = tag->asString();
            }
            // Compared with the points read so far, so the error names the later of the two.
            if (model_.findPoint(point.name)) fail(where, "a second point named \"" + point.name + "\"");
            model_.points.push_back(std::move(point));
        }
    }

    VoxelModelData model_;
    // From palette character to cell index; filled by readPalette and only looked up afterwards.
    std::map<char, std::uint8_t> indices_;
    std::vector<Fill> fills_;
    std::vector<Shape> shapes_;
    // The smallest grid that holds what was read so far, as a cell count per axis; it only ever
    // grows.
    glm::ivec3 extent_{0};
};

} // namespace

// The error pointer may be null, and its string is written only on failure, so a caller must go by
// the returned optional.
std::optional<VoxelModelData> VoxelDocument::parse(std::string_view text, std::string* error) {
    std::string jsonError;
    const std::optional<JsonValue> root = JsonReader::parse(text, &jsonError);
    if (!root) {
        // The reader can fail without leaving a message, so a fallback text keeps the error from
        // being blank.
        if (error) *error = jsonError.empty() ? "empty document" : jsonError;
        return std::nullopt;
    }
    try {
        return Reader().read(*root);
    } catch (const DocumentError& failure) {
        if (error) *error = failure.what();
        return std::nullopt;
    }
}

} // namespace engine
