/*
 * Filters log calls by level, builds one colour-tagged line from each call that passes, and hands
 * it to the engine log and, where allowed, to a console hook. The entry points ask Shows first and
 * DoLog does not ask again, so a new entry point must do the same. DoLog builds the line in one
 * static buffer and keeps the frame colour in another static, both without a lock, so one call has
 * to finish before the next begins. LoqWarnings sits on top and caps how many warnings one object
 * lets through.
 */
#include "dialogue/Loqlogger.h"

#include <fmt/format.h>

#include "dialogue/Hooks.h"
#include "dialogue/LoquentData.h"
#include "dialogue/Text.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace KX::Loquent {
namespace {

// The index moves only when a line is logged in a different frame from the last one, so lines of
// one frame share a colour and silent frames do not advance it. Starting at -1 makes a first line
// in frame 0 count as a new frame.
struct FrameColour {
    int lastFrameLogged = -1;
    int index = 0;
};
FrameColour& Frames() {
    static FrameColour f;
    return f;
}

std::string& Buffer() {
    static std::string b;
    return b;
}

// The levels are not cumulative: verbose, debug and debug-verbose lines each need exactly their
// own level, so at DebugVerbose a plain verbose line is dropped. Errors pass at every level, but
// not when logging is disabled.
bool Shows(LogType type, bool verbose, bool debug, bool debugVerbose) {
    if (!Loqlogger::enabled) return false;
    const LogLevel l = Loqlogger::logLevel;
    if (type == LogType::Error) return true;
    if (type == LogType::Warning) return l != LogLevel::ErrorsOnly;
    if (verbose) return l == LogLevel::Verbose;
    if (debug) return l == LogLevel::Debug;
    if (debugVerbose) return l == LogLevel::DebugVerbose;
    return l != LogLevel::ErrorsAndWarnings && l != LogLevel::ErrorsOnly;
}

} // namespace

void Loqlogger::Log(std::string_view sender, std::string_view message) {
    if (Shows(LogType::Normal, false, false, false))
        DoLog(true, LogType::Normal, sender, message, false, false, {});
}
void Loqlogger::IntLog(std::string_view sender, std::string_view message, bool isEditorLog,
                       std::string_view senderColor) {
    if (Shows(LogType::Normal, false, false, false))
        DoLog(false, LogType::Normal, sender, message, false, isEditorLog, senderColor);
}
void Loqlogger::IntLogVerbose(std::string_view sender, std::string_view message, bool isEditorLog,
                              std::string_view senderColor) {
    if (Shows(LogType::Normal, true, false, false))
        DoLog(false, LogType::Normal, sender, message, true, isEditorLog, senderColor);
}
// Passes true for DoLog's isVerbose, so debug lines take the verbose mark and colour; only the
// level check tells them apart.
void Loqlogger::IntLogDebug(std::string_view sender, std::string_view message, bool isEditorLog) {
    if (Shows(LogType::Normal, false, true, false))
        DoLog(false, LogType::Normal, sender, message, true, isEditorLog, {});
}
void Loqlogger::IntLogDebugVerbose(std::string_view sender, std::string_view message, bool isEditorLog) {
    if (Shows(LogType::Normal, false, false, true))
        DoLog(false, LogType::Normal, sender, message, true, isEditorLog, {});
}
void Loqlogger::IntLogWarning(std::string_view sender, std::string_view message, bool isEditorLog) {
    if (Shows(LogType::Warning, false, false, false))
        DoLog(false, LogType::Warning, sender, message, false, isEditorLog, {});
}
void Loqlogger::IntLogError(std::string_view sender, std::string_view message, bool isEditorLog) {
    if (Shows(LogType::Error, false, false, false))
        DoLog(false, LogType::Error, sender, message, false, isEditorLog, {});
}

// For example, "a<b>c<d" gives "ac<d". Message text between angle brackets goes too, not just
// colour tags.
std::string Loqlogger::StripTags(std::string_view text) {
    // "<[^>]*>" without a regular expression: an unclosed "<" stays as it is.
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                i = close;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

void Loqlogger::DoLog(bool isExternalCall, LogType logType, std::string_view sender, std::string_view message,
                      bool isVerbose, bool isEditorLog, std::string_view senderColor) {
    // Warnings and errors quote outside data; whatever a caller passes, a huge value never fills
    // the log (callers cut what they quote; this is the last line of defence).
    constexpr std::size_t kLongest = 2000;
    // Declared outside the if because message may point into it until the line is built.
    std::string cut;
    if (logType != LogType::Normal && message.size() > kLongest) {
        cut = Text::Excerpt(message, kLongest);
        message = cut;
    }
    FrameColour& fc = Frames();
    const int frame = Engine::MainClock().FrameCount();
    if (frame != fc.lastFrameLogged) {
        fc.lastFrameLogged = frame;
        fc.index = (fc.index + 1) % 2;
    }
    // A plain normal line keeps the frame colour open to its end; otherwise the colour closes
    // right after the mark. The closing tags below depend on this same flag and must stay in step.
    const bool plainNormal = logType == LogType::Normal && !isVerbose;
    std::string& b = Buffer();
    b.clear();
    b += isExternalCall ? std::string_view("<color=#cccccc>") : _FrameColors[fc.index];
    b += isVerbose ? "■ " : "█ ";
    if (!plainNormal) b += "</color>";
    if (isVerbose) b += _VerboseColor;
    fmt::format_to(std::back_inserter(b), "{} : ", frame); // the game is always playing here
    if (!isExternalCall) b += isEditorLog ? _EditorPrefix : _Prefix;
    if (senderColor.empty())
        b += _SenderColor;
    else
        fmt::format_to(std::back_inserter(b), "<color=#{}>", senderColor);
    b += sender;
    b += "</color> ► ";
    b += message;
    if (plainNormal) b += "</color>";
    if (isVerbose) b += "</color>";

    const std::string plain = stripHtmlTags ? StripTags(b) : std::string();
    // Bound by reference so the unstripped case makes no copy.
    const std::string& out = stripHtmlTags ? plain : b;
    switch (logType) {
    case LogType::Error:
        Engine::Log::Error(out);
        break;
    case LogType::Warning:
        Engine::Log::Warning(out);
        break;
    default:
        Engine::Log::Info(out);
        break;
    }
    const LoquentData* data = LoquentData::I();
    if (const auto& console = Hooks().ConsoleLine; console && data && data->options.consoleAllowed()) {
        // The console keeps its colours whatever the engine log gets.
        if (logType == LogType::Error)
            console("<color=#e31741>" + b + "</color>");
        else if (logType == LogType::Warning)
            console("<color=#fbb519>" + b + "</color>");
        else
            console(b);
    }
}

// Counts every call, shown or not, because the destructor needs the total.
void LoqWarnings::Warn(std::string_view message) {
    if (count_++ < shown_) Loqlogger::IntLogWarning(sender_, message);
}

// With shown_ at 3 and five warnings, this reports 2 more and 5 in all; at exactly 3 it stays
// silent.
LoqWarnings::~LoqWarnings() {
    if (count_ > shown_)
        Loqlogger::IntLogWarning(
            sender_,
            fmt::format("{} more warnings like these were not shown ({} in all)", count_ - shown_, count_));
}

void Loqlogger::Reset() {
    enabled = true;
    logLevel = LogLevel::Normal;
    logFlowIfVerbose = false;
    logWebRequestsIfVerbose = false;
    stripHtmlTags = false;
    // The next logged line flips index from 0 to 1, so the colour order repeats after each reset.
    // The line buffer needs no reset, as DoLog clears it before use.
    Frames() = {};
}

} // namespace KX::Loquent
