/*
 * Saves a numbered screenshot whenever a touch ends. TouchEnded calls Capture, which makes the
 * folder, asks NextFreeName for a name and hands the full path to the screen capture. The folder
 * is scanned again for each photo, so numbering carries on across runs without a saved counter.
 */
#include "Quirn/Cameras/PhotoCamera.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/ScreenCapture.h"
#include "engine/storage/DataFolder.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <system_error>

namespace Quirn::Common {

void PhotoCamera::describe(engine::Fields<PhotoCamera>& f) {
    f.field("mobileControls", &PhotoCamera::mobileControls);
    f.field("fileFormat", &PhotoCamera::fileFormat);
}

std::filesystem::path PhotoCamera::Folder() { return engine::DataFolder::path() / "photos"; }

void PhotoCamera::onCreate() {
    if (!mobileControls) mobileControls = gameObject().getComponent<MobileControls>();
    MobileControls::EndedTouch.add(this, &PhotoCamera::TouchEnded);
}

void PhotoCamera::TouchEnded(engine::Ray) { Capture(); }

// The pictures are PNG whatever the content says; a format that is not a plain word could name a path.
std::string PhotoCamera::Extension() const {
    // Taking unsigned char matters: std::isalnum is undefined for negative values, which a plain
    // char can hold for non-ASCII text.
    const bool plain = !fileFormat.empty() && std::ranges::all_of(fileFormat, [](unsigned char c) { return std::isalnum(c); });
    if (!plain || fileFormat != "png") {
        engine::log::warn("PhotoCamera: photos are written as png, not '{}'", fileFormat);
        return "png";
    }
    return fileFormat;
}

// Past the highest number in the folder, and past any name taken meanwhile.
std::string PhotoCamera::NextFreeName() {
    // With the error code, a folder that cannot be opened yields an empty iteration instead of an
    // exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(Folder(), error)) {
        const std::string stem = entry.path().stem().string();
        int number = 0;
        const auto [end, problem] = std::from_chars(stem.data(), stem.data() + stem.size(), number);
        // The whole stem must be a number: "7.png" moves an index of 1 to 8, while "7b.png" is
        // ignored. The extension plays no part, so "9.jpg" would move it to 10.
        if (problem == std::errc() && end == stem.data() + stem.size() && number >= _fileIndex) _fileIndex = number + 1;
    }
    const std::string extension = Extension();
    while (std::filesystem::exists(Folder() / (std::to_string(_fileIndex) + "." + extension), error)) ++_fileIndex;
    return std::to_string(_fileIndex) + "." + extension;
}

std::string PhotoCamera::Capture() {
    std::error_code error;
    std::filesystem::create_directories(Folder(), error);
    // The error is tested, not the return value, because create_directories also returns false
    // when the folder already exists.
    if (error) {
        engine::log::warn("PhotoCamera: cannot make the photo folder {}: {}", Folder().string(), error.message());
        return {};
    }
    const std::string name = NextFreeName();
    if (!engine::ScreenCapture::captureScreenshot((Folder() / name).string(), kSuperSize)) {
        engine::log::info("PhotoCamera: no picture for {}: nothing is drawn in this run", name);
        return {};
    }
    engine::log::info("Captured {}", name);
    // Advances only after a successful capture, so a failed one does not use up its number. It
    // also keeps the next photo off this name even if the file is not yet visible on disk.
    ++_fileIndex;
    return name;
}

} // namespace Quirn::Common

ENGINE_COMPONENT(Quirn::Common::PhotoCamera, "PhotoCamera");
