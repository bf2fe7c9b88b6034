#include "dialogue/Loqlogger.h"

#include <fmt/format.h>

#include "dialogue/FileManager.h"
#include "dialogue/LoquentData.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace KX::Loquent {
namespace {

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
    if (Shows(LogType::Normal, false, false, false)) DoLog(true, LogType::Normal, sender, message, false, false, {});
}
void Loqlogger::IntLog(std::string_view sender, std::string_view message, bool isEditorLog, std::string_view senderColor) {
    if (Shows(LogType::Normal, false, false, false)) DoLog(false, LogType::Normal, sender, message, false, isEditorLog, senderColor);
}
void Loqlogger::IntLogVerbose(std::string_view sender, std::string_view message, bool isEditorLog, std::string_view senderColor) {
    if (Shows(LogType::Normal, true, false, false)) DoLog(false, LogType::Normal, sender, message, true, isEditorLog, senderColor);
}
void Loqlogger::IntLogDebug(std::string_view sender, std::string_view message, bool isEditorLog) {
    if (Shows(LogType::Normal, false, true, false)) DoLog(false, LogType::Normal, sender, message, true, isEditorLog, {});
}
void Loqlogger::IntLogDebugVerbose(std::string_view sender, std::string_view message, bool isEditorLog) {
    if (Shows(LogType::Normal, false, false, true)) DoLog(false, LogType::Normal, sender, message, true, isEditorLog, {});
}
void Loqlogger::IntLogWarning(std::string_view sender, std::string_view message, bool isEditorLog) {
    if (Shows(LogType::Warning, false, false, false)) DoLog(false, LogType::Warning, sender, message, false, isEditorLog, {});
}
void Loqlogger::IntLogError(std::string_view sender, std::string_view message, bool isEditorLog) {
    if (Shows(LogType::Error, false, false, false)) DoLog(false, LogType::Error, sender, message, false, isEditorLog, {});
}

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

void Loqlogger::DoLog(bool isExternalCall, LogType logType, std::string_view sender, std::string_view message, bool isVerbose,
                      bool isEditorLog, std::string_view senderColor) {
    FrameColour& fc = Frames();
    const int frame = Engine::MainClock().FrameCount();
    if (frame != fc.lastFrameLogged) {
        fc.lastFrameLogged = frame;
        fc.index = (fc.index + 1) % 2;
    }
    const bool plainNormal = logType == LogType::Normal && !isVerbose;
    std::string& b = Buffer();
    b.clear();
    b += isExternalCall ? std::string_view("<color=#cccccc>") : _FrameColors[fc.index];
    b += isVerbose ? "■ " : "█ ";
    if (!plainNormal) b += "</color>";
    if (isVerbose) b += _VerboseColor;
    fmt::format_to(std::back_inserter(b), "{} : ", frame); // the game is always playing here
    if (!isExternalCall) b += isEditorLog ? _EditorPrefix : _Prefix;
    if (senderColor.empty()) b += _SenderColor;
    else fmt::format_to(std::back_inserter(b), "<color=#{}>", senderColor);
    b += sender;
    b += "</color> ► ";
    b += message;
    if (plainNormal) b += "</color>";
    if (isVerbose) b += "</color>";

    const std::string plain = stripHtmlTags ? StripTags(b) : std::string();
    const std::string& out = stripHtmlTags ? plain : b;
    switch (logType) {
    case LogType::Error: Engine::Log::Error(out); break;
    case LogType::Warning: Engine::Log::Warning(out); break;
    default: Engine::Log::Info(out); break;
    }
    const LoquentData* data = LoquentData::I();
    if (data && data->options.consoleAllowed()) {
        // The console keeps its colours whatever the engine log gets.
        if (logType == LogType::Error) LoqConsole::AddLine("<color=#e31741>" + b + "</color>");
        else if (logType == LogType::Warning) LoqConsole::AddLine("<color=#fbb519>" + b + "</color>");
        else LoqConsole::AddLine(b);
    }
}

void Loqlogger::Reset() {
    enabled = true;
    logLevel = LogLevel::Normal;
    logFlowIfVerbose = false;
    logWebRequestsIfVerbose = false;
    stripHtmlTags = false;
    Frames() = {};
}

// ---- console

void LoqConsole::Open() {
    const LoquentData* data = LoquentData::I();
    if (!data || !data->options.consoleAllowed()) {
        Loqlogger::IntLogWarning("LoquentConsole.Open", "Console not allowed (disabled from Loquent options)");
        return;
    }
    isOpen_ = true;
    if (refreshOnNextOpen_) DORefresh();
}

void LoqConsole::Close() { isOpen_ = false; }

void LoqConsole::Refresh() {
    if (isOpen_) DORefresh();
    else refreshOnNextOpen_ = true;
}

void LoqConsole::DORefresh() {
    refreshOnNextOpen_ = false;
    shown_ = log_;
}

void LoqConsole::ClearLogs() {
    log_.clear();
    Refresh();
}

void LoqConsole::Prepend(std::string_view block) {
    log_.insert(0, block);
    if (log_.size() > MaxLogBytes) {
        // Cut at a line break so no line is shown half.
        std::size_t cut = log_.rfind('\n', MaxLogBytes);
        log_.resize(cut == std::string::npos ? MaxLogBytes : cut);
    }
    Refresh();
}

void LoqConsole::AddLine(std::string_view line) {
    std::string block(line);
    if (!log_.empty()) block += '\n';
    Prepend(block);
}

void LoqConsole::OnLogAllAudioClips() {
    std::string block = "\n";
    if (const ProjectReferences* refs = FileManager::projectRefs(); refs && FileManager::currProjectIndex()) {
        block += fmt::format("Total audioClips: {}", refs->audioClips.size());
        for (const auto& clip : refs->audioClips) block += "\n   - " + (clip.asset.empty() ? std::string("NULL") : clip.asset);
    } else {
        block += "No dialogue project loaded";
    }
    if (!log_.empty()) block += "\n\n";
    Prepend(block);
}

void LoqConsole::Reset() {
    log_.clear();
    shown_.clear();
    isOpen_ = false;
    refreshOnNextOpen_ = true;
}

} // namespace KX::Loquent
