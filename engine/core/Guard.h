#pragma once
#include "engine/core/Log.h"

#include <exception>
#include <string_view>
#include <utility>

namespace engine {

// Runs one call into game code; an error is logged and ends that call only.
template <class F> bool guardedCall(std::string_view what, F&& call) {
    try {
        std::forward<F>(call)();
        return true;
    } catch (const std::exception& error) {
        log::error("{}: {}", what, error.what());
    } catch (...) {
        log::error("{}: unknown error", what);
    }
    return false;
}

} // namespace engine
