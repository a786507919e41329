#pragma once
#include "tools/includecheck/Glob.h"

#include <string>
#include <string_view>
#include <vector>

namespace includecheck {

// A platform library and the include texts that name its headers.
struct Platform {
    std::string library;
    std::vector<Glob> headers;

    bool covers(std::string_view includeText) const {
        for (const Glob& glob : headers)
            if (glob.matches(includeText)) return true;
        return false;
    }
};

} // namespace includecheck
