#pragma once
#include "Quirn/Input/MobileControls.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"

#include <filesystem>
#include <string>

namespace Quirn::Common {

// A capture tool: every touch end saves a picture at 5 × the window size as "N.png" in the data
// folder's "photos/". Numbers go on from the highest photo already there and never replace a file;
// with no screen to capture (headless) it says so and the game goes on.
class PhotoCamera : public engine::Component {
public:
    static constexpr int kSuperSize = 5;

    engine::Ref<MobileControls> mobileControls;
    std::string fileFormat = "png";

    static void describe(engine::Fields<PhotoCamera>& f);

    // Where the photos go.
    static std::filesystem::path Folder();
    // Takes the next photo; the file name written, or empty when none could be.
    std::string Capture();
    int FileIndex() const { return _fileIndex; }

    std::string typeName() const override { return "PhotoCamera"; }

protected:
    void onCreate() override;

private:
    void TouchEnded(engine::Ray ray);
    std::string NextFreeName();
    std::string Extension() const;

    int _fileIndex = 1;
};

} // namespace Quirn::Common
