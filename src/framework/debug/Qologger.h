// The rich-text logger game code writes its diagnostics through. It filters by verbosity,
// decorates the line with colour and size tags the log window renders (or strips them), and
// hands it to the engine log as a normal line, a warning or an error.
//
//   Qologger::Log("Dramaturg", "Updating mental state meter");
//   -> <color=#6b854a>Dramaturg</color> ► Updating mental state meter
#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Engine {
class GameObject;
}

namespace KX::Debugging {

enum class Verbosity { None = 0, Verbose = 1, Normal = 2, Errors = 3, ErrorsAndWarnings = 4 };
enum class LogType { Normal = 0, Warning = 1, Error = 2 };

// The text form of a sender or message: any string, number or bool, or null.
class LogText {
  public:
    LogText() = default;
    LogText(std::nullptr_t) {}
    LogText(const char* s) {
        if (s) text_ = s;
    }
    LogText(std::string_view s) : text_(std::string(s)) {}
    LogText(const std::string& s) : text_(s) {}
    LogText(std::string&& s) : text_(std::move(s)) {}
    LogText(bool b) : text_(b ? "True" : "False") {}
    template <class N>
    requires(std::is_arithmetic_v<N> && !std::same_as<N, bool> && !std::same_as<N, char>) LogText(N n) {
        if constexpr (std::same_as<N, float>)
            text_ = FormatFloat(n);
        else if constexpr (std::is_floating_point_v<N>)
            text_ = FormatDouble(static_cast<double>(n));
        else if constexpr (std::is_signed_v<N>)
            text_ = FormatInteger(static_cast<long long>(n));
        else
            text_ = FormatUnsigned(static_cast<unsigned long long>(n));
    }

    bool IsNull() const { return !text_.has_value(); }
    const std::string& Text() const;

  private:
    static std::string FormatFloat(float value);
    static std::string FormatDouble(double value);
    static std::string FormatInteger(long long value);
    static std::string FormatUnsigned(unsigned long long value);
    std::optional<std::string> text_;
};

class Qologger {
  public:
    static inline Verbosity verbosity = Verbosity::Normal;
    static inline Verbosity editorVerbosity = Verbosity::Normal;
    static inline bool enabled = true;
    static inline bool stripHtmlTags = false;

    static void Log(LogText sender, LogText message, const Engine::GameObject* context = nullptr,
                    std::string_view hexColor = {});
    static void LogWarning(LogText sender, LogText message, const Engine::GameObject* context = nullptr);

    // The full form behind both; game code uses the two above (importance -1, not editor, not
    // verbose, not forced). Public for the debug console and tests.
    static void Log(int importance, bool isEditorLog, LogType logType, LogText sender, LogText message,
                    const Engine::GameObject* context, bool isVerbose, std::string_view hexColor, bool force);

    // Whether a line passes the level filter (enabled, level, type, verbose, force).
    static bool Passes(bool isEditorLog, LogType logType, bool isVerbose, bool force);
    // The decorated line, before any stripping.
    static std::string BuildLine(int importance, bool isEditorLog, const LogText& sender,
                                 const LogText& message, bool isVerbose, std::string_view hexColor);
    // Removes every "<...>" tag, as the pattern <[^>]*> does.
    static std::string StripTags(std::string_view text);

    // Back to the first values (tests).
    static void ResetSettings();
};

} // namespace KX::Debugging
