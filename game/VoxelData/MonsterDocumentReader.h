#pragma once
#include "VoxelData/MonsterData.h"
#include "VoxelData/MonsterDocumentError.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

namespace Quirn::Common {

// Reads the monster document format straight from the text, with no tree in between. Any valid JSON
// of the right shape reads: any whitespace, any number form, keys in any order; unknown keys are
// skipped (after checking they hold valid JSON), missing ones and `null` leave the default (zero
// vectors, no UV, inactive), and the last of repeated keys wins. Numbers become the 32-bit float
// nearest their double value, as other JSON readers give; one beyond the float range is an error.
class MonsterDocumentReader {
public:
    static constexpr int kMaxDepth = 1024;
    // Far above any monster (a 100k-voxel document is under 10 MB); a file past it is damaged and
    // is never read into memory.
    static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;
    // What the game builds into one monster within its frame budget. A chunk is an object with a
    // collider and a fracture piece, so chunks cost the frames of the build and of the collapse (a
    // document of 100k one-voxel chunks took minutes); voxels are built a slice a frame. At these
    // bounds (some five and eight times the largest shipped monster: under 900 chunks, 12k voxels) the
    // build's frames stay under 5 ms and the fight's near 20 ms at worst. Past either, the document
    // is refused.
    static constexpr std::size_t kMaxChunks = 4096;
    static constexpr std::size_t kMaxVoxels = 100'000;

    // Empty or whitespace-only text is no document: nullopt with an empty error. Anything else that
    // is not a document: nullopt and the first error with its byte offset.
    static std::optional<MonsterData> read(std::string_view text, MonsterDocumentError* error = nullptr);

    // The same reader a chunk at a time, so a large document can be spread over frames. The text
    // must outlive the stream. The chunks it gives are those read() gives, in order, except that a
    // document naming its chunk list twice restarts it (takeRestart() tells the caller to drop the
    // chunks so far); errors come where read() would find them.
    class Stream {
    public:
        enum class Step { Chunk, End, Failed };

        explicit Stream(std::string_view text);
        ~Stream();
        Stream(const Stream&) = delete;
        Stream& operator=(const Stream&) = delete;

        Step next(MonsterDataVoxel& chunk);
        bool takeRestart();
        // The text holds no document at all (empty or whitespace): the first step is End.
        bool empty() const { return empty_; }
        const MonsterDocumentError& error() const { return error_; }
        // Bytes of the text read so far.
        std::size_t position() const;

    private:
        struct State;
        std::unique_ptr<State> state_;
        MonsterDocumentError error_;
        bool empty_ = false;
        bool failed_ = false;
        bool restarted_ = false;
    };
};

} // namespace Quirn::Common
