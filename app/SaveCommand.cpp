/*
 * Converts between save files and JSON for the two save commands. Showing reads the file under the
 * parser's size limit, decodes it and prints the player or grid record; writing takes JSON from
 * standard input, builds the record and replaces the file with its encoded bytes. The inner
 * functions do the work and may throw; the two public ones turn exceptions into the same one-line
 * message and exit code 1.
 */
#include "SaveCommand.h"

#include "Quirn/Save/RecordParser.h"
#include "Quirn/Save/SaveFileJson.h"
#include "Quirn/Save/SaveFileReader.h"
#include "Quirn/Save/SaveFileWriter.h"
#include "engine/storage/FileSystem.h"

#include <cstdio>
#include <iostream>
#include <string_view>

namespace {

using Quirn::Common::RecordParser;

// The largest save file in JSON, with room to spare: a million prices of a dozen characters each.
constexpr std::size_t maxJsonBytes = 64u << 20;

// Returns the exit code so that a caller can report and leave in one statement.
int fail(const char* command, const std::string& what) {
    std::fprintf(stderr, "save %s: %s\n", command, what.c_str());
    return 1;
}

int show(const std::string& path) {
    bool tooLarge = false;
    const std::optional<std::string> bytes = engine::FileSystem::readAll(path, RecordParser::maxInputBytes, &tooLarge);
    // Tested before the missing bytes, so that a file over the limit is not reported as
    // unreadable.
    if (tooLarge) {
        return fail("show", path + " is not a save file: it is larger than " +
                                std::to_string(RecordParser::maxInputBytes) + " bytes");
    }
    if (!bytes) {
        return fail("show", "cannot read " + path);
    }
    std::string error;
    const auto content = Quirn::Common::SaveFileReader::read(*bytes, &error);
    if (!content) {
        return fail("show", path + " is not a save file: " + error);
    }
    if (const auto* player = content->player()) {
        std::cout << Quirn::Common::toJson(*player) << "\n";
        return 0;
    }
    if (const auto* grid = content->grid()) {
        std::cout << Quirn::Common::toJson(*grid) << "\n";
        return 0;
    }
    // Reached only when the content is neither a player nor a grid, so the other record is the one
    // left to name.
    return fail("show", path + " holds a " + content->other()->typeName + ", not a player or grid record");
}

// Reads until fread gives 0. Returns nullopt for oversized input, while empty input gives an empty
// string and is left to the JSON parser.
std::optional<std::string> readStandardInput() {
    std::string text;
    char buffer[64 * 1024];
    while (std::size_t got = std::fread(buffer, 1, sizeof buffer, stdin)) {
        // Compares with the room left rather than adding to the size. The text never exceeds the
        // limit, so the subtraction cannot wrap; exactly 64 MiB is accepted.
        if (got > maxJsonBytes - text.size()) {
            return std::nullopt;
        }
        text.append(buffer, got);
    }
    return text;
}

// The target is touched last, after the input has been read, parsed and encoded, so bad JSON
// leaves an existing save as it was.
int write(const std::string& path) {
    const std::optional<std::string> text = readStandardInput();
    if (!text) {
        return fail("write", "standard input is larger than " + std::to_string(maxJsonBytes) + " bytes");
    }
    std::string error;
    const auto record = Quirn::Common::recordFromJson(*text, &error);
    if (!record) {
        return fail("write", "standard input is neither a player nor a grid record: " + error);
    }
    // The record is a variant: get_if gives null when it holds no player, and the grid is taken
    // instead.
    const auto* player = std::get_if<Quirn::Common::PlayerData>(&*record);
    const std::string bytes = player ? Quirn::Common::SaveFileWriter::writePlayer(*player)
                                     : Quirn::Common::SaveFileWriter::writeGrid(std::get<Quirn::Common::GridData>(*record));
    engine::FileSystem::replaceAtomically(path, bytes);
    return 0;
}

} // namespace

int showSaveFile(const std::string& path) {
    try {
        return show(path);
    } catch (const std::exception& failure) {
        return fail("show", failure.what());
    }
}

// This also catches a failed replacement of the file, which the inner function does not check for
// itself.
int writeSaveFile(const std::string& path) {
    try {
        return write(path);
    } catch (const std::exception& failure) {
        return fail("write", failure.what());
    }
}
