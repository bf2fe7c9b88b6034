// The dialogue engine's console: the log, newest line first, that a panel (the debug overlay)
// shows as `shownText()` while open. The text is rebuilt only when it can be seen, and the log is
// bounded so a long session stays small. The dialogue engine's logger feeds it through its
// ConsoleLine hook; whether it may open is the dialogue engine's setting (Hooks.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace DebugConsole {

class LoqConsole {
  public:
    static constexpr std::string_view _ResourceId = "LoquentConsole";
    // The log keeps at most this many bytes; the oldest lines go first.
    static constexpr std::size_t MaxLogBytes = 256 * 1024;

    static bool isOpen() { return isOpen_; }
    // Refused, with a warning, while the dialogue engine's settings do not allow the console.
    static void Open();
    static void Close();
    static void Toggle() { isOpen_ ? Close() : Open(); }
    static void Refresh();
    static void ClearLogs();
    // Lists the dialogue project's audio clips at the top of the log.
    static void OnLogAllAudioClips();

    static const std::string& Log() { return log_; }
    static const std::string& shownText() { return shown_; }
    // One logger line, newest first.
    static void AddLine(std::string_view line);
    static void Reset();

  private:
    static void DORefresh();
    static void Prepend(std::string_view block);
    static inline std::string log_;
    static inline std::string shown_;
    static inline bool isOpen_ = false;
    static inline bool refreshOnNextOpen_ = true;
};

} // namespace DebugConsole
