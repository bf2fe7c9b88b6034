// Runs game code so that an exception is logged and the frame goes on.
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Log.h"

namespace Engine {

// Returns false when the call threw. `where` names the callback for the log line.
template <class F> bool Guarded(std::string_view where, F&& f) noexcept {
    try {
        std::forward<F>(f)();
        return true;
    } catch (const std::exception& e) {
        try {
            Log::Error(std::string(where) + ": " + e.what());
        } catch (...) {
        }
    } catch (...) {
        try {
            Log::Error(std::string(where) + ": unknown exception");
        } catch (...) {
        }
    }
    return false;
}

} // namespace Engine
