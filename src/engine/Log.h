// The engine log: three levels, listeners, safe to call from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

enum class LogType { Info, Warning, Error };

struct LogEntry {
    LogType type = LogType::Info;
    std::string message;
    std::string context; // name of the object the line is about, may be empty
    std::string stack;   // a backtrace where one was captured, else empty
    int frame = 0;
};

namespace Log {

void Info(std::string_view message, std::string_view context = {});
void Warning(std::string_view message, std::string_view context = {});
void Error(std::string_view message, std::string_view context = {});
void Write(LogType type, std::string_view message, std::string_view context = {},
           std::string_view stack = {});

using Listener = std::function<void(const LogEntry&)>;
// Listeners run on the thread that logged; they must not log themselves.
int AddListener(Listener listener);
void RemoveListener(int id);

// Lines also go to standard error at or above this level (Info by default; tests raise it).
void SetEchoLevel(LogType minimum, bool enabled = true);

// The frame loop tells the log which frame it is in (read from any thread).
void SetFrame(int frame);

} // namespace Log
} // namespace Engine
