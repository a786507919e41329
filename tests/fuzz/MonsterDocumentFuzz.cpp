// libFuzzer target for the monster document reader. Beyond "never crash, hang or leak": whatever the
// reader accepts must write and read back to the same bits and the same text, every refusal must say
// why and where, and only a text of nothing but whitespace may be no document without a reason.
#include "VoxelData/MonsterDocumentReader.h"
#include "VoxelData/MonsterDocumentWriter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

using Quirn::Common::MonsterData;
using Quirn::Common::MonsterDocumentError;
using Quirn::Common::MonsterDocumentReader;
using Quirn::Common::MonsterDocumentWriter;

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "monster document fuzz: %s\n", what);
    std::abort();
}

bool sameBits(const MonsterData& a, const MonsterData& b) {
    if (a.voxelData.size() != b.voxelData.size()) return false;
    for (std::size_t c = 0; c < a.voxelData.size(); ++c) {
        const auto& left = a.voxelData[c].voxelData;
        const auto& right = b.voxelData[c].voxelData;
        if (left.size() != right.size()) return false;
        for (std::size_t v = 0; v < left.size(); ++v) {
            if (std::memcmp(&left[v].ParentPosition, &right[v].ParentPosition, sizeof(glm::vec3)) != 0 ||
                std::memcmp(&left[v].Position, &right[v].Position, sizeof(glm::vec3)) != 0 ||
                left[v].active != right[v].active || left[v].UV.size() != right[v].UV.size())
                return false;
            if (!left[v].UV.empty() &&
                std::memcmp(left[v].UV.data(), right[v].UV.data(), left[v].UV.size() * sizeof(glm::vec2)) != 0)
                return false;
        }
    }
    return true;
}

bool onlySpace(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return false;
    return true;
}

} // namespace

// Reading a chunk at a time ends as reading at once does: the same chunks or the same error.
void checkStream(std::string_view text, const std::optional<MonsterData>& whole, const MonsterDocumentError& error) {
    MonsterDocumentReader::Stream stream(text);
    MonsterData streamed;
    Quirn::Common::MonsterDataVoxel chunk;
    for (;;) {
        const auto step = stream.next(chunk);
        if (stream.takeRestart()) streamed.voxelData.clear();
        if (step == MonsterDocumentReader::Stream::Step::Failed) {
            if (whole || stream.error().offset != error.offset || stream.error().message != error.message)
                broken("the stream fails where the reader does not, or elsewhere");
            return;
        }
        if (step == MonsterDocumentReader::Stream::Step::End) break;
        streamed.voxelData.push_back(chunk);
    }
    if (stream.empty() != !whole.has_value() || (whole && !sameBits(*whole, streamed)))
        broken("the stream gives other chunks than the reader");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    MonsterDocumentError error;
    const auto monster = MonsterDocumentReader::read(text, &error);
    checkStream(text, monster, error);
    if (!monster) {
        if (error.empty() && !onlySpace(text)) broken("a refusal without a reason");
        if (error.offset > size) broken("a refusal that points past the text");
        return 0;
    }
    const std::string written = MonsterDocumentWriter::write(*monster);
    const auto again = MonsterDocumentReader::read(written, &error);
    if (!again || !sameBits(*monster, *again)) broken("a document does not survive being written and read again");
    if (MonsterDocumentWriter::write(*again) != written) broken("writing a document twice gives two texts");
    return 0;
}
