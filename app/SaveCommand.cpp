#include "SaveCommand.h"

#include "Quirn/Save/SaveFileJson.h"
#include "Quirn/Save/SaveFileReader.h"
#include "Quirn/Save/SaveFileWriter.h"
#include "engine/storage/FileSystem.h"

#include <cstdio>
#include <iostream>
#include <iterator>

int showSaveFile(const std::string& path) {
    const std::optional<std::string> bytes = engine::FileSystem::readAll(path);
    if (!bytes) {
        std::fprintf(stderr, "save show: cannot read %s\n", path.c_str());
        return 1;
    }
    std::string error;
    const auto content = Quirn::Common::SaveFileReader::read(*bytes, &error);
    if (!content) {
        std::fprintf(stderr, "save show: %s is not a save file: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    if (const auto* player = content->player()) {
        std::cout << Quirn::Common::toJson(*player) << "\n";
        return 0;
    }
    if (const auto* grid = content->grid()) {
        std::cout << Quirn::Common::toJson(*grid) << "\n";
        return 0;
    }
    std::fprintf(stderr, "save show: %s holds a %s, not a player or grid record\n", path.c_str(),
                 content->other()->typeName.c_str());
    return 1;
}

int writeSaveFile(const std::string& path) {
    const std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    std::string playerError, gridError;
    std::string bytes;
    if (const auto player = Quirn::Common::playerFromJson(text, &playerError))
        bytes = Quirn::Common::SaveFileWriter::writePlayer(*player);
    else if (const auto grid = Quirn::Common::gridFromJson(text, &gridError))
        bytes = Quirn::Common::SaveFileWriter::writeGrid(*grid);
    else {
        std::fprintf(stderr, "save write: standard input is neither a player nor a grid record: %s\n",
                     playerError.c_str());
        return 1;
    }
    try {
        engine::FileSystem::replaceAtomically(path, bytes);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "save write: %s\n", failure.what());
        return 1;
    }
    return 0;
}
