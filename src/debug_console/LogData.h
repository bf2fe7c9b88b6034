// One captured log line and what it can say about itself: its report text (for the clipboard
// and for mail) and its stack trace formatted for the details pane.
//
// The record is a value: the store keeps it, the window keeps a copy of the selected one. Its
// stack is either the text the line came with or the call stack taken at the log call, which
// is turned into text only when first shown (symbolising every line would cost far more than
// storing it). Records compare by id only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "debug_console/Styles.h"
#include "engine/StackTrace.h"
#include "engine/Time.h"

namespace DebugConsole {

// Lines of the call stack that belong to the logging facility itself start with this.
inline constexpr std::string_view kLoggerFrameMarker = "at Engine::Log::";
// What marks a file reference in a stack line.
inline constexpr std::string_view kSourceFileExtension = ".cpp";

class LogData {
  public:
    // Extra text appended to every report (from the options).
    static inline std::string extraReportInfo;

    // Time, frame and scene are read from the engine now. A blank `stackTrace` takes `captured`
    // (the stack at the log call), or the current call stack when nothing was captured.
    LogData(int id, LogType type, std::string message, std::string stackTrace,
            Engine::CapturedStack captured = {});

    int id = 0;
    LogType type = LogType::Log;
    std::string scene;
    std::string message;
    Engine::Micros timeMicros = 0; // real time since start-up at capture
    float time = 0;                // the same in seconds
    std::string timeStr;
    int frame = 0;
    std::string frameStr;

    // The stack text: as given, or the captured stack without the logging facility's frames.
    const std::string& stackTrace() const;

    // "HH:MM:SS.mmm", hours not wrapped at 24.
    static std::string ConvertToTimeString(std::int64_t millisecs);
    // The plain-text report: kind, time, scene, message, stack, extra info, device lines.
    std::string ConverToMailFormat() const;
    // The stack as rich text, a bullet per line and the file names in colour; none when blank.
    std::optional<std::string> GetFormattedStackTrace() const;

    friend bool operator==(const LogData& a, const LogData& b) { return a.id == b.id; }

  private:
    struct Stack {
        std::string text;
        Engine::CapturedStack captured;
        bool resolved = false;
    };
    // Shared between copies, so a copy resolves it once for all; main thread only.
    std::shared_ptr<Stack> stack_;
};

// "12,345": whole numbers with comma groups, the invariant "N0".
std::string FormatN0(long long value);
// Everything through the first run of logging-facility lines is dropped and two spaces put in
// front of the rest; the text unchanged when there is no such line or nothing follows it.
std::string StripLoggerFrames(std::string_view callStack);
// The formatting of one stack line: the file name through its extension in colour, then a bullet.
std::string FormatStackLine(std::string_view line);
bool IsBlank(std::string_view s);

} // namespace DebugConsole
