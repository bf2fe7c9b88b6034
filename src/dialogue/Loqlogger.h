// The dialogue engine's own logger.
//
// Every line is one rich-text line: a frame-coloured mark, the frame number, the engine prefix, the
// coloured sender and the message. Lines go to the engine log at their severity (tags stripped
// when asked) and, when the settings allow the console, to the ConsoleLine hook (Hooks.h), coloured
// by severity and never stripped.
#pragma once

#include <string>
#include <string_view>

namespace KX::Loquent {

enum class LogLevel {
    Normal = 0,
    Verbose = 1,
    ErrorsAndWarnings = 2,
    ErrorsOnly = 3,
    Debug = 4,
    DebugVerbose = 5
};
enum class LogType { Normal = 0, Warning = 1, Error = 2 };

class Loqlogger {
  public:
    static inline bool enabled = true;
    static inline LogLevel logLevel = LogLevel::Normal;
    static inline bool logFlowIfVerbose = false;
    static inline bool logWebRequestsIfVerbose = false;
    static inline bool stripHtmlTags = false;

    static constexpr std::string_view _Prefix = "Loquent :: ";
    static constexpr std::string_view _EditorPrefix = "Loquent Editor :: ";
    static constexpr std::string_view _VerboseColor = "<color=#666666>";
    static constexpr std::string_view _SenderColor = "<color=#6b854a>";
    static constexpr std::string_view _VerboseSenderColor = "<color=#6b854a>";
    static constexpr std::string_view _FrameColors[2] = {"<color=#19a5f6>", "<color=#a67bfa>"};

    // Callers test these before building costly verbose lines.
    static bool enabledAndVerbose() { return enabled && logLevel == LogLevel::Verbose; }
    static bool logFlow() { return enabledAndVerbose() && logFlowIfVerbose; }
    static bool logWebRequests() { return enabledAndVerbose() && logWebRequestsIfVerbose; }

    // A line from outside the engine: no prefix, light grey.
    static void Log(std::string_view sender, std::string_view message);
    static void IntLog(std::string_view sender, std::string_view message, bool isEditorLog = false,
                       std::string_view senderColor = {});
    static void IntLogVerbose(std::string_view sender, std::string_view message, bool isEditorLog = false,
                              std::string_view senderColor = {});
    static void IntLogDebug(std::string_view sender, std::string_view message, bool isEditorLog = false);
    static void IntLogDebugVerbose(std::string_view sender, std::string_view message,
                                   bool isEditorLog = false);
    static void IntLogWarning(std::string_view sender, std::string_view message, bool isEditorLog = false);
    static void IntLogError(std::string_view sender, std::string_view message, bool isEditorLog = false);

    // Every "<...>" tag removed.
    static std::string StripTags(std::string_view text);
    // Start values (tests; the set-up applies the settings afterwards).
    static void Reset();

  private:
    static void DoLog(bool isExternalCall, LogType logType, std::string_view sender, std::string_view message,
                      bool isVerbose, bool isEditorLog, std::string_view senderColor);
};

// Warnings of one pass over outside data (a save being restored): the first few are logged, the
// rest only counted, and the count is logged when the pass ends, so that a file with a million
// bad entries gives a handful of lines instead of a million.
class LoqWarnings {
  public:
    explicit LoqWarnings(std::string sender, std::size_t shown = 5)
        : sender_(std::move(sender)), shown_(shown) {}
    ~LoqWarnings();
    LoqWarnings(const LoqWarnings&) = delete;
    LoqWarnings& operator=(const LoqWarnings&) = delete;

    void Warn(std::string_view message);
    std::size_t count() const { return count_; }

  private:
    std::string sender_;
    std::size_t shown_;
    std::size_t count_ = 0;
};

} // namespace KX::Loquent
