// libFuzzer target for the save-file reader. Beyond "never crash, hang or leak", whatever the reader
// accepts must write and read back to the same record, and every rejection must say why.
#include "Quirn/Save/SaveFileReader.h"
#include "Quirn/Save/SaveFileWriter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The abort is what makes libFuzzer report the input as a failure and keep it; a plain return
// would count as a pass.
[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "save file fuzz: %s\n", what);
    std::abort();
}

// A player is compared by its text, written a second time, and a grid by its value. Content that
// holds neither passes unchecked.
void checkRewrite(const Quirn::Common::SaveFileContent& content) {
    using Quirn::Common::SaveFileReader;
    using Quirn::Common::SaveFileWriter;
    std::string error;
    if (const auto* player = content.player()) {
        const std::string rewritten = SaveFileWriter::writePlayer(*player);
        const auto again = SaveFileReader::read(rewritten, &error);
        // The order matters: the result and its player must both exist before the player is
        // written again.
        if (!again || !again->player() || SaveFileWriter::writePlayer(*again->player()) != rewritten) {
            broken("a player read from the input does not survive being written again");
        }
    } else if (const auto* grid = content.grid()) {
        const std::string rewritten = SaveFileWriter::writeGrid(*grid);
        const auto again = SaveFileReader::read(rewritten, &error);
        if (!again || !again->grid() || !(*again->grid() == *grid)) {
            broken("a grid read from the input does not survive being written again");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The view does not copy the input, so it is good for this call alone.
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto content = Quirn::Common::SaveFileReader::read(bytes, &error);
    if (!content) {
        if (error.empty()) {
            broken("a rejection without a message");
        }
        // A refused input is a normal outcome for the fuzzer, as long as it came with a message.
        return 0;
    }
    checkRewrite(*content);
    return 0;
}
