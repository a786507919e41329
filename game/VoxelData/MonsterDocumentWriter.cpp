/*
 * Builds the JSON text of a monster by appending to one string, from the chunk list down to each
 * float. Commas go in front of every element but the first, since the reader refuses a trailing
 * one. The calls nest as the text does, so each method closes the brackets it opens.
 */
#include "VoxelData/MonsterDocumentWriter.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace Quirn::Common {
namespace {

// About what one voxel takes in the game's own form, to size the text once.
constexpr std::size_t kBytesPerVoxel = 150;

class Writer {
public:
    // Only an estimate, 150,032 bytes for 1,000 voxels; longer text still works and merely
    // reallocates.
    explicit Writer(std::size_t voxels) { out_.reserve(voxels * kBytesPerVoxel + 32); }

    std::string finish(const MonsterData& monster) {
        out_ += R"({"voxelData":[)";
        for (std::size_t c = 0; c < monster.voxelData.size(); ++c) {
            if (c) out_ += ',';
            writeChunk(monster.voxelData[c]);
        }
        out_ += "]}";
        // A member isn't moved by a plain return. Moving gives the text away, so a Writer serves
        // one finish() call.
        return std::move(out_);
    }

private:
    void writeChunk(const MonsterDataVoxel& chunk) {
        out_ += R"({"voxelData":[)";
        for (std::size_t v = 0; v < chunk.voxelData.size(); ++v) {
            if (v) out_ += ',';
            writeVoxel(chunk.voxelData[v]);
        }
        out_ += "]}";
    }

    void writeVoxel(const VoxelData& voxel) {
        out_ += R"({"ParentPosition":)";
        writeVector(voxel.ParentPosition);
        out_ += R"(,"Position":)";
        writeVector(voxel.Position);
        out_ += R"(,"UV":[)";
        for (std::size_t i = 0; i < voxel.UV.size(); ++i) {
            if (i) out_ += ',';
            out_ += R"({"x":)";
            writeFloat(voxel.UV[i].x);
            out_ += R"(,"y":)";
            writeFloat(voxel.UV[i].y);
            out_ += '}';
        }
        out_ += voxel.active ? R"(],"active":true})" : R"(],"active":false})";
    }

    void writeVector(const glm::vec3& value) {
        out_ += R"({"x":)";
        writeFloat(value.x);
        out_ += R"(,"y":)";
        writeFloat(value.y);
        out_ += R"(,"z":)";
        writeFloat(value.z);
        out_ += '}';
    }

    void writeFloat(float value) {
        if (!std::isfinite(value)) throw std::invalid_argument("a monster document cannot hold a NaN or infinite number");
        // The shortest form of a float fits well within 32 characters, so the result's error code
        // isn't consulted. to_chars adds no terminator, hence the append up to ptr.
        char text[32];
        const auto result = std::to_chars(text, text + sizeof text, value);
        out_.append(text, result.ptr);
    }

    std::string out_;
};

} // namespace

std::string MonsterDocumentWriter::write(const MonsterData& monster) { return Writer(monster.voxelCount()).finish(monster); }

} // namespace Quirn::Common
