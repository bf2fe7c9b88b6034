/*
 * Keeps the full log in one string and a copy for display in another. Adding or clearing lines
 * goes through Refresh, which copies at once while the console is open and otherwise only sets a
 * flag that Open acts on, so logging to a closed console costs no second copy.
 */
#include "debug_console/LoqConsole.h"

#include <fmt/format.h>

#include "debug_console/Hooks.h"
#include "engine/Log.h"

namespace DebugConsole {

void LoqConsole::Open() {
    // The slot is tested before the call, because calling an empty std::function throws.
    if (!Hooks().ConsoleAllowed || !Hooks().ConsoleAllowed()) {
        Engine::Log::Warning("LoquentConsole.Open ► Console not allowed (disabled from Loquent options)");
        return;
    }
    isOpen_ = true;
    if (refreshOnNextOpen_) DORefresh();
}

void LoqConsole::Close() {
    isOpen_ = false;
}

void LoqConsole::Refresh() {
    if (isOpen_)
        DORefresh();
    else
        refreshOnNextOpen_ = true;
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
        // The break was sought at or before MaxLogBytes, so the log ends within the limit; with no
        // break there, the text is cut at the limit itself.
        log_.resize(cut == std::string::npos ? MaxLogBytes : cut);
    }
    Refresh();
}

void LoqConsole::AddLine(std::string_view line) {
    std::string block(line);
    // The break separates the new line from the older text below it; the first line needs none.
    if (!log_.empty()) block += '\n';
    Prepend(block);
}

void LoqConsole::OnLogAllAudioClips() {
    std::string block = "\n";
    const auto clips = Hooks().AudioClips ? Hooks().AudioClips() : std::nullopt;
    if (clips) {
        block += fmt::format("Total audioClips: {}", clips->size());
        for (const std::string& clip : *clips)
            block += "\n   - " + (clip.empty() ? std::string("NULL") : clip);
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

} // namespace DebugConsole
