#pragma once
#include <stdexcept>

namespace engine {

// A content document or asset that cannot be used; the message names the file, object and field.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace engine
