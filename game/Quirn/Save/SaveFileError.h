#pragma once
// Why a save file could not be read; thrown inside the reader and turned into its error text.
#include <stdexcept>
#include <string>

namespace Quirn::Common {

class SaveFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Quirn::Common
