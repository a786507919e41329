#pragma once
// A rules file or command line the checker cannot work from (exit status 2), as opposed to a violation.
#include <stdexcept>
#include <string>

namespace includecheck {

class UsageError : public std::runtime_error {
public:
    explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace includecheck
