// coursegen: writes the course templates of content/templates/courses/ from the descriptions in
// content/courses/ (one NAME.course gives NAME.json).
#include "tools/coursegen/CourseParser.h"
#include "tools/coursegen/CourseWriter.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

namespace {

// Prints the errors of a description and writes nothing if there are any, so an output file from
// an earlier run stays as it was. "bay.course" becomes "bay.json".
bool generate(const std::filesystem::path& description, const std::filesystem::path& outputFolder) {
    const coursegen::ParseResult parsed = coursegen::CourseParser::parseFile(description);
    for (const std::string& error : parsed.errors) std::cerr << description.string() << ": " << error << "\n";
    if (!parsed.ok()) return false;
    const std::filesystem::path file = outputFolder / (description.stem().string() + ".json");
    std::ofstream out(file, std::ios::binary);
    out << coursegen::CourseWriter::write(parsed.course);
    // Tested after the write, so a file that could not be opened is caught here too.
    if (!out) {
        std::cerr << "cannot write " << file.string() << "\n";
        return false;
    }
    std::cout << file.string() << ": " << parsed.course.name << ", " << parsed.course.rows.size() << " rows\n";
    return true;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Writes course templates from course descriptions"};
    std::filesystem::path inputFolder = "content/courses";
    std::filesystem::path outputFolder = "content/templates/courses";
    app.add_option("input", inputFolder, "folder of .course descriptions")->check(CLI::ExistingDirectory);
    app.add_option("output", outputFolder, "folder for the course templates");
    // Returns from main on --help or bad arguments; the folders hold their final values after this
    // line.
    CLI11_PARSE(app, argc, argv);

    std::filesystem::create_directories(outputFolder);
    std::vector<std::filesystem::path> descriptions;
    for (const auto& entry : std::filesystem::directory_iterator(inputFolder))
        if (entry.path().extension() == ".course") descriptions.push_back(entry.path());
    // directory_iterator promises no order; sorting keeps the messages in the same order from run
    // to run.
    std::sort(descriptions.begin(), descriptions.end());
    // A folder without descriptions counts as a failure.
    bool ok = !descriptions.empty();
    // generate() stands left of && so that it still runs for files after one that failed.
    for (const auto& description : descriptions) ok = generate(description, outputFolder) && ok;
    return ok ? 0 : 1;
}
