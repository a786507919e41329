/*
 * Reads a monster file under a size limit, parses it, and walks its voxels once to count them and
 * grow a bounding box around the active ones. The result goes to stdout as one JSON object, while
 * failures go to stderr and return 1, so the output can be piped into a JSON reader.
 */
#include "MonsterCommand.h"

#include "VoxelData/MonsterDocumentReader.h"
#include "VoxelData/VoxelStaticData.h"
#include "engine/storage/FileSystem.h"

#include <fmt/format.h>
#include <glm/glm.hpp>

#include <cstdio>
#include <iostream>
#include <limits>

int showMonsterFile(const std::string& path) {
    bool tooLarge = false;
    const std::optional<std::string> text =
        engine::FileSystem::readAll(path, Quirn::Common::MonsterDocumentReader::kMaxFileBytes, &tooLarge);
    if (!text) {
        if (tooLarge)
            std::fprintf(stderr, "monster show: %s is not a monster document: it is larger than %zu bytes\n",
                         path.c_str(), Quirn::Common::MonsterDocumentReader::kMaxFileBytes);
        else
            std::fprintf(stderr, "monster show: cannot read %s\n", path.c_str());
        return 1;
    }
    Quirn::Common::MonsterDocumentError error;
    const auto monster = Quirn::Common::MonsterDocumentReader::read(*text, &error);
    if (!monster) {
        // An empty error after a failed read is reported as a file without a document; otherwise
        // the reader's own description is shown.
        const std::string why = error.empty() ? "it holds no document (empty text)" : error.describe();
        std::fprintf(stderr, "monster show: %s is not a monster document: %s\n", path.c_str(), why.c_str());
        return 1;
    }
    std::size_t voxels = 0, active = 0;
    // Starting from the opposite extremes lets the first active voxel replace both corners without
    // a special case.
    glm::vec3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const auto& chunk : monster->voxelData)
        for (const auto& voxel : chunk.voxelData) {
            ++voxels;
            // Inactive voxels are in the total but do not stretch the bounds.
            if (!voxel.active) continue;
            ++active;
            // The chunk stands at its first voxel's ParentPosition; a voxel is a cube around its centre.
            const glm::vec3 centre = chunk.voxelData.front().ParentPosition + voxel.Position;
            low = glm::min(low, centre - VoxelStaticData::kHalfSize);
            high = glm::max(high, centre + VoxelStaticData::kHalfSize);
        }
    std::string bounds = "null";
    // With nothing active the corners still hold their starting extremes, so the bounds stay null.
    if (active > 0)
        bounds = fmt::format(R"({{"min":{{"x":{},"y":{},"z":{}}},"max":{{"x":{},"y":{},"z":{}}}}})", low.x, low.y, low.z,
                             high.x, high.y, high.z);
    std::cout << fmt::format(R"({{"chunks":{},"voxels":{},"activeVoxels":{},"bounds":{}}})", monster->voxelData.size(),
                             voxels, active, bounds)
              << "\n";
    return 0;
}
