// See EntranceParade.h.
#include "match/ui/EntranceParade.h"

#include "app/scenes/AutoPlayer.h"
#include "app/settings/SettingsManager.h"
#include "app/ui/Layout.h"
#include "engine/Log.h"
#include "match/sim/MatchManager.h"
#include "match/sim/Parade.h"
#include "match/ui/ControlsTutorial.h"
#include "match/ui/MatchRoot.h"
#include "match/ui/MatchSettings.h"
#include "match/ui/MatchStyle.h"
#include "match/ui/TrackView.h"

namespace SF {

namespace {

using JS = JamStateAtTick::JamState;
namespace S = MatchStyle;

constexpr Engine::Vec2 kPlate{1.5f, 0.5f};
constexpr float kAbove = 0.62f; // over the figure's head

Engine::Ref<EntranceParade>& Instance() {
    static Engine::Ref<EntranceParade> instance;
    return instance;
}

} // namespace

EntranceParade* EntranceParade::I() {
    return Instance().Get();
}

// The first parade to wake keeps the place; a later one destroys its own object and returns before
// it registers.
void EntranceParade::Awake() {
    if (Instance() && Instance().Get() != this) {
        Engine::Log::Info("EnterExitManager DUPLICATED!");
        Engine::GameObject::Destroy(&gameObject());
        return;
    }
    Instance() = this;
}

void EntranceParade::OnDestroy() {
    if (Instance().Get() == this) Instance() = {};
}

// Without a nickname the plate has one line and no empty quotes. "Ann" with "Fox" gives Ann and,
// on the next line, "Fox".
std::string EntranceParade::PlateText(const std::string& shortName, const std::string& nick) {
    return nick.empty() ? shortName : shortName + "\n\"" + nick + "\"";
}

// The flag is kept beside the plates' active state because LateUpdate uses it to decide whether
// they need moving.
void EntranceParade::ShowNames(bool shown) {
    namesShown_ = shown;
    for (const NamePlate& n : Names)
        if (Engine::GameObject* g = n.plate.Get()) g->SetActive(shown);
}

// Compares the parade's running state with the one stored last frame, so the work of its start and
// its end is done once each, while the plates are moved every frame they are shown.
void EntranceParade::LateUpdate() {
    MatchRoot* root = MatchRoot::I();
    MatchManager* mm = root ? root->MM() : nullptr;
    if (!mm) return;
    const Parade* parade = mm->TheParade();
    const bool running = parade && parade->Running();
    if (running && !running_) {
        // The skaters come in: the settings close and stay shut until the jam starts.
        if (MatchSettings* m = MatchSettings::I(); m && m->Shown()) m->HideSettingsPanel();
        if (SettingsManager* s = SettingsManager::I()) {
            if (s->showing) s->CloseSettings();
            // Set after the panel is closed. InfosManager::EnteredField lifts it five seconds
            // after the skaters have landed.
            s->InhibitSettings = true;
        }
        // The index in Names is also the figure's id in the simulation. An id with no figure
        // leaves its plate's text as it was.
        for (std::size_t i = 0; i < Names.size(); ++i)
            if (const SlidingEntity* e = mm->ById(static_cast<int>(i)))
                if (Engine::WorldText* t = Names[i].text.Get())
                    t->SetText(PlateText(e->ShortName.empty() ? e->Name : e->ShortName, e->Nick));
        ShowNames(true);
    } else if (!running && running_) {
        // Counted on the change from running to stopped, so one parade adds one; the first
        // automatic step below waits for this.
        ++ParadesWatched;
    }
    // Must follow both comparisons above, which need last frame's value.
    running_ = running;
    // The end of the parade alone does not hide the names: they stay through ENTER and PREPARE and
    // go in the first frame with another jam state.
    if (namesShown_ && !running && mm->Jam.State != JS::ENTER && mm->Jam.State != JS::PREPARE)
        ShowNames(false);
    if (!namesShown_) return;
    const TrackView* track = TrackView::I();
    if (!track) return;
    for (std::size_t i = 0; i < Names.size(); ++i)
        if (Engine::GameObject* g = Names[i].plate.Get()) {
            // Read from the track view each frame, so the plate follows the figure as drawn. A
            // figure at y 2.0 has its plate at 2.62.
            const Engine::Vec2 at = track->DrawnPosition(static_cast<int>(i));
            g->transform().SetPosition({at.x, at.y + kAbove, 0});
        }
}

void EntranceParade::AddAutoPlaySteps(std::vector<AutoPlayStep>& road) {
    // The first match's parade comes after the story's road to it and the match day's pages.
    road.push_back({"watched the entrance parade", [] { return ParadesWatched > 0; }, nullptr, 900});
    // Both conditions read static counters, so they can be asked without a live parade or tutorial
    // object.
    road.push_back(
        {"played the controls tutorial", [] { return ControlsTutorial::ToursCompleted > 0; }, nullptr, 120});
}

EntranceParade& BuildEntranceParade(Engine::GameObject& parent) {
    Engine::GameObject& root = Layout::Group(&parent, "EntranceParade");
    auto* p = root.AddComponent<EntranceParade>();
    for (std::size_t i = 0; i < p->Names.size(); ++i) {
        Engine::GameObject& plate = Layout::Group(&root, "ParadeName" + std::to_string(i));
        Layout::Card(plate, "ParadeNameCard", {0, 0}, kPlate, S::Hex(0x1E1B24, 0.82f), S::kTrack + 17);
        // The band's centre is at -0.25 + 0.03 = -0.22, so with its height of 0.06 it ends flush
        // with the card's lower edge.
        Layout::Card(plate, "ParadeNameBand", {0, -kPlate.y / 2 + 0.03f}, {kPlate.x, 0.06f}, S::Home,
                     S::kTrack + 18);
        Engine::WorldText& text =
            Layout::Label(plate, "ParadeNameText", "", {0, 0.02f}, 0.16f, kPlate.x - 0.1f,
                          Engine::TextAlignment::Center, S::kTrack + 18);
        text.color = S::White;
        p->Names[i] = {&plate, &text};
        // Hidden from the start, to agree with namesShown_ being false.
        plate.SetActive(false);
    }
    return *p;
}

} // namespace SF
