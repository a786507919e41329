#pragma once
// Reads a voxel model document (.vox.json):
//   {
//     "name": "speedboat",
//     "voxelSize": 0.2,                       world units per voxel (default 0.25)
//     "pivot": [8, 0, 10],                    voxel-space local origin (default: centre of x and z, y = 0)
//     "size": [16, 8, 20],                    optional; else the extent of layers and shapes
//     "palette": { "w": "#ffffff", "r": [0.9, 0.2, 0.2] },
//     "layers": [ ["..ww..", ".wrrw."], { "rows": [...], "repeat": 2 } ],
//     "shapes": [ { "type": "box", "from": [0,0,0], "to": [3,1,7], "color": "r" },
//                 { "type": "ellipsoid", "center": [8,4,10], "radii": [3,2,5], "color": "." } ],
//     "points": [ { "name": "ShootingPosition", "position": [8, 6, 18], "tag": "ShootingPosition" } ]
//   }
// Layers stack upwards from y = 0. Each is a top view: a row's characters run along +x, and the rows
// run towards the back, so the first row is the bow and the last row of every layer is z = 0.
// '.' and ' ' are empty. Shapes are applied after the layers, in order; colour "." carves voxels out.
// Box bounds are inclusive cells; an ellipsoid fills the cells whose centres lie inside it. Cells a
// shape reaches below 0 are cut off, so a sphere centred on the floor makes a dome.
#include "engine/voxel/VoxelModelData.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class VoxelDocument {
public:
    static constexpr int kMaxEdge = 512;
    static constexpr long long kMaxVoxels = 16'000'000;

    // nullopt when the text is not a valid document; *error names the place ("layers[2] row 3: ...").
    static std::optional<VoxelModelData> parse(std::string_view text, std::string* error = nullptr);
};

} // namespace engine
