// The one exception type the framework throws on misuse (a latch used before its factory, a play
// state run before set-up, a clock paused before it started). The message is fixed text that
// callers and tests compare.
#pragma once

#include <stdexcept>
#include <string>

namespace BW {

class FrameworkError : public std::logic_error {
  public:
    explicit FrameworkError(const std::string& message) : std::logic_error(message) {}
};

} // namespace BW
