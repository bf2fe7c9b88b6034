// What the story's debug panel does: the debug text, the movement states and the system line,
// and the panel's controls. How it is built: StoryDebugLayout.cpp.
//
// Sections: life | the debug text | buttons | showing.
#include "story/StoryDebugManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "debug_console/Console.h"
#include "debug_console/RuntimeConsole.h"
#include "dialogue/DialogueVars.h"
#include "dialogue/LoqVar.h"
#include "dialogue/LoquentManager.h"
#include "engine/Log.h"
#include "engine/Strings.h"
#include "engine/gui/GuiOverlay.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "story/Dramaturg.h"
#include "story/Hooks.h"
#include "story/NPC.h"
#include "story/StoryRun.h"
#include "story/StoryShell.h"

namespace SF {

namespace LoqVar = KX::Loquent::LoqVar;
using DramaturgTypes::StoryPhasePush;

namespace {

// Holds the reference that I() reads, Awake sets and OnDestroy clears. As a function-local static
// it is built at the first call, so no start-up order between source files matters.
Engine::Ref<StoryDebugManager>& Registered() {
    static Engine::Ref<StoryDebugManager> instance;
    return instance;
}

// Must follow the enum's value order, counting from 0: Start takes the parsed phase's numeric
// value as an index into this list. A phase out of place would make Start select a different phase
// from the story's, and QuestDone would then write that one.
constexpr StoryPhasePush kPhases[] = {StoryPhasePush::START,
                                      StoryPhasePush::TOWARDS_FIRST_MATCH,
                                      StoryPhasePush::PRETTY_BOY_STORY,
                                      StoryPhasePush::STOLEN_SKATES,
                                      StoryPhasePush::PRETTYBOY_JAIL,
                                      StoryPhasePush::DOPPELGANGER,
                                      StoryPhasePush::TRAITORS,
                                      StoryPhasePush::BETTING,
                                      StoryPhasePush::DUVODOS,
                                      StoryPhasePush::HYMN,
                                      StoryPhasePush::CRISIS,
                                      StoryPhasePush::END};

// The text as the panel's lines: every line break ends a line, and a line longer than the panel
// is cut into several (never inside a UTF-8 sequence).
std::vector<std::string> PanelLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        // The body runs once even for an empty line, so a blank line in the text stays a blank
        // line on the panel. A line of 130 plain characters gives pieces of 60, 60 and 10.
        do {
            std::size_t cut = std::min(line.size(), StoryDebugManager::kLineWidth);
            // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to that
            // character's first byte. If a two-byte character sits at bytes 59 and 60, the cut
            // goes from 60 to 59 and the whole character starts the next piece.
            while (cut < line.size() && cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
                --cut;
            lines.emplace_back(line.substr(0, cut));
            line.remove_prefix(cut);
        } while (!line.empty());
        // Steps over the line break. A break at the very end of the text therefore adds no empty
        // last line.
        start = end + 1;
    }
    return lines;
}

void ShowLines(const std::vector<Engine::Ref<Engine::WorldText>>& labels,
               const std::vector<std::string>& lines, std::size_t first) {
    // Goes through the labels, not the lines, so that labels past the end of the text are emptied
    // and show nothing left over from a longer text.
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (Engine::WorldText* label = labels[i].Get())
            label->SetText(first + i < lines.size() ? lines[first + i] : std::string());
}

} // namespace

std::string StoryPhaseValue(StoryPhasePush phase) {
    // The opening phase reads "INTRO" in STORY_PHASE: no quest asks for "START".
    return phase == StoryPhasePush::START ? std::string("INTRO")
                                          : std::string(DramaturgTypes::StoryPhaseName(phase));
}

// ---- life

StoryDebugManager* StoryDebugManager::I() {
    return Registered().Get();
}

// Asks the shell in use at run time, whereas BuildStoryDebugPanel decides at compile time. The
// operations below check this first, so they also hold still under a registered shell that reports
// Production.
bool StoryDebugManager::InProduction() {
    return Shell().Production();
}

void StoryDebugManager::Awake() {
    // The first live panel keeps the registration. A second one destroys its own game object and
    // returns before it can replace the first.
    if (StoryDebugManager* other = I(); other && other != this) {
        Engine::Log::Warning("StoryDebugManager DUPLICATED!");
        Engine::GameObject::Destroy(&gameObject());
        return;
    }
    Registered() = this;
}

void StoryDebugManager::OnDestroy() {
    // A duplicate destroyed by Awake also comes through here; the check keeps it from clearing the
    // registration of the panel that stays.
    if (I() == this) Registered().Reset();
}

void StoryDebugManager::Start() {
    if (InProduction()) {
        if (Engine::GameObject* panel = DebugPanel.Get()) panel->SetActive(false);
        if (SpriteButton* tab = Tab.Get()) tab->gameObject().SetActive(false);
        return;
    }
    if (Shell().OnHandheldOrPhone()) EnableConsoleOnce();
    UpdateTickStateName();
    // The layout leaves the panel inactive, and showDebug is static, so this is where a panel left
    // open in the previous scene opens again.
    if (Engine::GameObject* panel = DebugPanel.Get()) panel->SetActive(showDebug);
    Phase.clear();
    for (StoryPhasePush p : kPhases)
        Phase.emplace_back(DramaturgTypes::StoryPhaseName(p));
    // The list starts at the story's phase, so that completing a quest keeps the phase.
    const std::optional<StoryPhasePush> now = DramaturgTypes::ParseStoryPhase(LoqVar::STORY_PHASE.Get());
    // A STORY_PHASE that does not parse selects entry 0, START.
    PhaseSelected = now ? static_cast<int>(*now) : 0;
    ShowPhase();
    Refresh();
}

// Keeps running while the panel is hidden, because this component sits on the root object and only
// the DebugPanel child is deactivated. Otherwise the key could hide the panel but not bring it
// back.
void StoryDebugManager::Update() {
    if (InProduction()) return;
    if (Engine::TheInput().ButtonDown(Engine::InputAction::META)) OpenCloseDebugPanel();
}

// console_ is kept as a plain Component reference, since the header only forward-declares
// RuntimeConsole; the cast gives the type back. Null when another panel enabled the console, as
// EnableConsoleOnce then leaves console_ unset.
DebugConsole::RuntimeConsole* StoryDebugManager::console() const {
    return dynamic_cast<DebugConsole::RuntimeConsole*>(console_.Get());
}

DebugConsole::RuntimeConsole* StoryDebugManager::EnableConsoleOnce() {
    // Every scene's panel asks again; only the first may enable it, or each logs a warning.
    if (DebugConsole::Console::isConsoleActive()) return DebugConsole::RuntimeConsole::Instance();
    if (!Engine::GuiBackend()) {
        Engine::Log::Warning("StoryDebugManager: no window to show the debug console in");
        return nullptr;
    }
    DebugConsole::RuntimeConsole* enabled = DebugConsole::Console::EnableConsole();
    console_ = enabled;
    return enabled;
}

// ---- the debug text

std::optional<std::string> StoryDebugManager::StoryText(const Quest* currentQuest,
                                                        const std::string& debugFilter) {
    if (InProduction()) return std::nullopt;
    std::string text = "PHASE: " + LoqVar::STORY_PHASE.Get() + "\n";
    text += currentQuest ? currentQuest->DebugInfo() + " \n" : std::string("NO QUEST\n");
    if (SpecialEvents* events = SpecialEvents::I())
        if (const std::string latest = events->LatestSpecialEventDebug(); !latest.empty())
            text += "LatestSpecialEvent: " + latest;
    text += "\nLoqVar:\n";
    std::vector<std::string> lines;
    const std::string filter = Engine::Strings::Upper(debugFilter);
    if (const KX::Loquent::LoquentVars* vars = KX::Loquent::LoquentManager::currVars()) {
        for (const KX::Loquent::DialogueVar& def : vars->globalVars) {
            const std::string value = KX::Loquent::LoquentVars::GetString(def.id);
            if (value.empty()) continue;
            if (!filter.empty() && Engine::Strings::Upper(def.id).find(filter) == std::string::npos) continue;
            // A "+" id heads a group of the variable list.
            lines.push_back(def.id.starts_with('+') ? std::string("\n-------------\n")
                                                    : def.id + "=" + value + "\n");
        }
    }
    std::sort(lines.begin(), lines.end());
    for (const std::string& line : lines)
        text += line;
    return text;
}

std::optional<std::string> StoryDebugManager::DoDebug(const Quest* currentQuest,
                                                      const std::string& debugFilter) {
    // No text means Production, and the return below then leaves every label and stored text as it
    // was.
    std::optional<std::string> text = StoryText(currentQuest, debugFilter);
    if (!text) return text;

    HouseStaging* house = HouseStaging::I();
    if (Engine::GameObject* move = MovePanel.Get()) move->SetActive(house != nullptr);
    if (house) {
        const NPC* vido = NPC::Vido();
        MoveDebug = "Move debug\n";
        // Lists figures of the current quest, and Vido even outside it, but only those with a
        // state to show. Each entry starts with a line break, which leaves a blank line between
        // figures: the eight labels hold the heading and three figures when no line is cut.
        for (const HouseStaging::MovementState& m : house->MovementStates())
            if ((m.InCurrentQuest || (vido && m.Character == vido)) && !m.State.empty())
                MoveDebug += "\n" + m.ObjectName + ": " + m.State + "\n";
        ShowLines(MoveDebugLines, PanelLines(MoveDebug), 0);
    }

    DebugText = *text;
    // Keeps FirstLine, so a text renewed at each tick does not throw the reader back to the top.
    ShowText();
    if (Engine::WorldText* system = SystemContent.Get())
        system->SetText(fmt::format(
            "QualityLevel: {}\n{}\nResolution: {}x{}", Engine::RenderSettings::QualityLevel(),
            Engine::RenderSettings::QualityName(), Engine::Screen::width(), Engine::Screen::height()));
    return text;
}

std::optional<std::string> StoryDebugManager::Debug(const Quest* currentQuest,
                                                    const std::string& debugFilter) {
    if (StoryDebugManager* panel = I()) return panel->DoDebug(currentQuest, debugFilter);
    return StoryText(currentQuest, debugFilter);
}

// ---- buttons

void StoryDebugManager::TickByHand() {
    if (InProduction()) return;
    if (Dramaturg* d = Dramaturg::I()) {
        d->TickingByHand = !d->TickingByHand;
        // Clears a single tick requested earlier, so switching modes does not leave one pending.
        d->TickingByHandDoOne = false;
    }
    UpdateTickStateName();
}

void StoryDebugManager::OneTickByHand() {
    if (InProduction()) return;
    if (Dramaturg* d = Dramaturg::I()) {
        // Also switches to ticking by hand, so that after the one tick the story does not go on by
        // itself.
        d->TickingByHand = true;
        d->TickingByHandDoOne = true;
    }
    UpdateTickStateName();
}

// The label names what the next press does, not the present mode: "AUTO TICK" while ticking by
// hand. Without a director it reads "TICK BY HAND".
void StoryDebugManager::UpdateTickStateName() {
    const Dramaturg* d = Dramaturg::I();
    if (Engine::WorldText* label = TickByHandButtonText.Get())
        label->SetText(d && d->TickingByHand ? "AUTO TICK" : "TICK BY HAND");
}

void StoryDebugManager::OpenCloseDebugPanel() {
    if (InProduction()) return;
    showDebug = !showDebug;
    if (Engine::GameObject* panel = DebugPanel.Get()) panel->SetActive(showDebug);
    if (showDebug) Refresh();
}

void StoryDebugManager::QuestDone() {
    if (InProduction()) return;
    const int n = static_cast<int>(std::size(kPhases));
    // Set before the quest completes, so that whatever completion triggers already reads the
    // chosen phase. The clamp keeps the index inside kPhases, as PhaseSelected is a public field.
    LoqVar::STORY_PHASE.Set(StoryPhaseValue(kPhases[std::clamp(PhaseSelected, 0, n - 1)]));
    if (Dramaturg* d = Dramaturg::I()) d->QuestDoneByDebug();
    Refresh();
}

void StoryDebugManager::QuestDoneToMatch() {
    if (InProduction()) return;
    // Has to come before QuestDone, which completes the quest at once.
    LoqVar::QUEST_MATCH_STATE.Set("DIRECT");
    QuestDone();
}

void StoryDebugManager::NextTask() {
    if (InProduction()) return;
    if (Dramaturg* d = Dramaturg::I()) d->NextTaskByDebug();
    Refresh();
}

void StoryDebugManager::ClearDataPath() {
    if (InProduction()) return;
    Shell().ClearPersistence();
}

void StoryDebugManager::OpenConsole() {
    if (InProduction()) return;
    if (DebugConsole::RuntimeConsole* c = EnableConsoleOnce()) c->Open();
    // This is a toggle: pressed from the open panel, it hides the panel so that it does not stay
    // up behind the console. It runs even when no console could be enabled.
    OpenCloseDebugPanel();
}

void StoryDebugManager::SwitchSpeedUp() {
    if (InProduction()) return;
    DoSpeedUp = !DoSpeedUp;
}

void StoryDebugManager::FPSOpenClose() {
    if (InProduction()) return;
    Engine::RenderSettings::SetShowFrameRate(!Engine::RenderSettings::showFrameRate());
}

void StoryDebugManager::FillInventory() {
    if (InProduction()) return;
    StoryRun* run = StoryRun::Current();
    NPC* vido = NPC::Vido();
    // Both are needed: the run to look the objects up, and Vido to own them. An object the run
    // lacks is only skipped with a warning, and the others are still given.
    if (!run || !vido) {
        Engine::Log::Warning("StoryDebugManager: no story running, no inventory to fill");
        return;
    }
    for (const char* id : {"CAT", "ORB", "SKATES"}) {
        InventoryObject* object = run->FindObject(id);
        if (!object) {
            Engine::Log::Warning(
                fmt::format("StoryDebugManager: the story has no object {} to give Vido", id));
            continue;
        }
        object->Exists = true;
        // The object is now carried, so it is no longer placed anywhere in the world.
        object->CurrentLocation = WorldLocationName::NONE;
        object->SetInPossessionOf(vido);
        if (object->ID() == "SKATES") object->Hidden = false;
    }
    Refresh();
}

void StoryDebugManager::SelectPhase(int step) {
    if (InProduction() || Phase.empty()) return;
    const int n = static_cast<int>(Phase.size());
    // The remainder of a negative number is negative in C++, hence the added n. With 12 phases, a
    // step of -1 from 0 gives -1, then 11, the last phase.
    PhaseSelected = ((PhaseSelected + step) % n + n) % n;
    ShowPhase();
}

void StoryDebugManager::ScrollText(int pages) {
    if (InProduction()) return;
    // A page moves 20 of the 22 lines, so two stay in view for continuity. ShowText corrects a
    // move past either end.
    FirstLine += pages * (kTextLines - 2);
    ShowText();
}

// ---- showing

void StoryDebugManager::ShowText() {
    const std::vector<std::string> lines = PanelLines(DebugText);
    // The last start line that still fills the panel. With 50 lines it is 28, so paging down from
    // 0 goes to 20, then 40 is clamped to 28; a text of 22 lines or fewer stays at 0.
    const int last = std::max(0, static_cast<int>(lines.size()) - kTextLines);
    FirstLine = std::clamp(FirstLine, 0, last);
    ShowLines(DebugTextLines, lines, static_cast<std::size_t>(FirstLine));
}

void StoryDebugManager::ShowPhase() {
    if (Engine::WorldText* label = PhaseText.Get())
        label->SetText(PhaseSelected >= 0 && PhaseSelected < static_cast<int>(Phase.size())
                           ? Phase[static_cast<std::size_t>(PhaseSelected)]
                           : std::string());
}

// Also stores the text in the director's StoryDebug, so both show the same state. Without a
// director the text stays as it was and only the tick button's label is renewed.
void StoryDebugManager::Refresh() {
    if (Dramaturg* d = Dramaturg::I())
        if (std::optional<std::string> text = DoDebug(d->CurrentQuest, d->DebugFilter)) d->StoryDebug = *text;
    UpdateTickStateName();
}

} // namespace SF
