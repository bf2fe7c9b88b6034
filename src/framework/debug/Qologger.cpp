/*
 * Turns a sender and a message into one decorated line and hands it to the engine log at the level
 * of its type. The short Log and LogWarning fill in fixed arguments for the full Log, which runs
 * Passes, then BuildLine, then StripTags when stripHtmlTags is set. The settings are static and so
 * shared by all callers until ResetSettings restores them.
 */
#include "framework/debug/Qologger.h"

#include <charconv>

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace KX::Debugging {

const std::string& LogText::Text() const {
    // A static string keeps the returned reference valid for a null text. Null and an empty string
    // look alike here; IsNull tells them apart.
    static const std::string empty;
    return text_ ? *text_ : empty;
}

namespace {
template <class V> std::string Chars(V value) {
    // 64 characters hold the shortest form of any float or double and any 64-bit integer, so the
    // result code needs no test. to_chars writes no terminator, hence the end pointer.
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}
} // namespace

// Shortest text that reads back to the same value, in the invariant culture.
std::string LogText::FormatFloat(float value) {
    return Chars(value);
}
std::string LogText::FormatDouble(double value) {
    return Chars(value);
}
std::string LogText::FormatInteger(long long value) {
    return Chars(value);
}
std::string LogText::FormatUnsigned(unsigned long long value) {
    return Chars(value);
}

bool Qologger::Passes(bool isEditorLog, LogType logType, bool isVerbose, bool force) {
    if (!enabled) return false;
    switch (isEditorLog ? editorVerbosity : verbosity) {
    case Verbosity::None:
        return force;
    case Verbosity::Normal:
        return !isVerbose; // forcing does not bring a verbose line back here
    case Verbosity::Errors:
        // isVerbose plays no part here or in the next case. An unforced warning is dropped under
        // Errors but passes under ErrorsAndWarnings.
        return logType == LogType::Error || force;
    case Verbosity::ErrorsAndWarnings:
        return logType != LogType::Normal || force;
    case Verbosity::Verbose:
        return true;
    }
    return false;
}

std::string Qologger::BuildLine(int importance, bool isEditorLog, const LogText& sender,
                                const LogText& message, bool isVerbose, std::string_view hexColor) {
    // A local buffer: the text form of a sender may itself log, and a shared one would be clobbered.
    std::string line;
    line.reserve(64 + sender.Text().size() + message.Text().size());
    // A negative importance means a plain line. 1 gives bold text at normal size, while 0 or
    // anything above 1 also enlarges the whole line.
    const bool important = importance >= 0;
    if (important) {
        line += "<b><color=#f4c560><size=14>\u2605 </size></color></b>";
        line += importance == 1 ? "<b>" : "<size=14><b>";
    }
    // Remembers whether a colour tag was opened, so that it is closed exactly once. Verbose grey
    // takes precedence over hexColor.
    bool coloured = false;
    if (isVerbose) {
        line += "<color=#666666>";
        coloured = true;
    } else if (!hexColor.empty()) {
        line += "<color=";
        // Both "ff0000" and "#ff0000" end up as <color=#ff0000>.
        if (hexColor.front() != '#') line += '#';
        line += hexColor;
        line += '>';
        coloured = true;
    }
    if (isEditorLog) line += "[Editor] ";
    // A null sender drops the arrow as well; an empty but non-null one still gets it.
    if (!sender.IsNull()) {
        line += important && !isVerbose ? "<color=#785814>" : "<color=#6b854a>";
        line += sender.Text();
        line += "</color> \u25BA ";
    }
    line += message.Text();
    // Tags close in the reverse order of opening: colour, then bold, then size.
    if (coloured) line += "</color>";
    if (important) line += importance == 1 ? "</b>" : "</b></size>";
    return line;
}

std::string Qologger::StripTags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i + 1);
            // A '<' with no '>' after it is kept as ordinary text, so "a < b" survives, while
            // "<b>hi</b>" becomes "hi". Angle brackets in the message itself count as tags too.
            if (close != std::string_view::npos) {
                i = close + 1;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

void Qologger::Log(int importance, bool isEditorLog, LogType logType, LogText sender, LogText message,
                   const Engine::GameObject* context, bool isVerbose, std::string_view hexColor, bool force) {
    // Filtering comes before building, so a dropped line costs no decoration, though its arguments
    // were already converted to LogText.
    if (!Passes(isEditorLog, logType, isVerbose, force)) return;
    std::string line = BuildLine(importance, isEditorLog, sender, message, isVerbose, hexColor);
    if (stripHtmlTags) line = StripTags(line);
    const std::string_view where = context ? std::string_view(context->name()) : std::string_view();
    switch (logType) {
    case LogType::Error:
        Engine::Log::Error(line, where);
        break;
    case LogType::Warning:
        Engine::Log::Warning(line, where);
        break;
    case LogType::Normal:
        Engine::Log::Info(line, where);
        break;
    }
}

void Qologger::Log(LogText sender, LogText message, const Engine::GameObject* context,
                   std::string_view hexColor) {
    Log(-1, false, LogType::Normal, std::move(sender), std::move(message), context, false, hexColor, false);
}

void Qologger::LogWarning(LogText sender, LogText message, const Engine::GameObject* context) {
    Log(-1, false, LogType::Warning, std::move(sender), std::move(message), context, false, {}, false);
}

void Qologger::ResetSettings() {
    verbosity = Verbosity::Normal;
    editorVerbosity = Verbosity::Normal;
    enabled = true;
    stripHtmlTags = false;
}

} // namespace KX::Debugging
