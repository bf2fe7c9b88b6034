// How the in-match settings panel is laid out: its PAUSE button under the match's settings button
// in the top-left corner, and the panel in the middle of the screen over the jam (a title, four
// buttons one under the other, the version line), above the strategy screen and under the
// shell's panels. What it does: MatchSettings.cpp.
#include "app/ui/Layout.h"
#include "match/ui/AlphaGroup.h"
#include "match/ui/MatchButtons.h"
#include "match/ui/MatchControls.h"
#include "match/ui/MatchSettings.h"
#include "match/ui/MatchStyle.h"

namespace SF {

namespace {

using Engine::GameObject;
using Engine::TextAlignment;
using Engine::Vec2;
namespace S = MatchStyle;

constexpr int kBack = S::kStrategy + 8;
constexpr Vec2 kPanelSize{6.2f, 5.2f};
constexpr Vec2 kButton{4.2f, 0.66f};

} // namespace

MatchSettings& BuildMatchSettings(GameObject& parent, MatchControls& controls) {
    GameObject& root = Layout::Group(&parent, "MatchSettings");
    auto* m = root.AddComponent<MatchSettings>();
    Engine::Ref<MatchSettings> self(m);
    auto call = [self](void (MatchSettings::*fn)()) {
        return [self, fn] {
            if (MatchSettings* s = self.Get()) (s->*fn)();
        };
    };

    GameObject& open = Layout::Group(&root, "MatchSettingsOpen", {-8.85f, 4.38f});
    auto openButton = MatchButtons::Make(open, "MatchSettingsButton", {0, 0}, {1.3f, 0.55f}, "", 1, "", "",
                                         call(&MatchSettings::ShowSettingsPanel), S::kHud + 20);
    openButton.label->SetFontSize(0.18f);
    m->OpenButton = openButton.button;
    for (const auto* panel : {&controls.RealTimeController, &controls.BlockerController})
        if (BW::InputReactionConfig* ring = panel->Get())
            MatchButtons::Bind(*ring, BW::InputTypeEvent::CANCEL, openButton.button);
    m->Labels.push_back({openButton.label, "MATCH_SETTINGS_OPEN"});

    GameObject& panel = Layout::Group(&root, "MatchSettingsPanel", {0, 0.3f});
    m->Settings = &panel;
    // The dark over the whole screen takes the clicks meant for the jam under it.
    Engine::SpriteRenderer& dim =
        Layout::Card(panel, "MatchSettingsDim", {0, -0.3f}, {19.6f, 11.2f}, S::Hex(0x1E1B24, 0.55f), kBack);
    dim.gameObject().AddComponent<Engine::BoxCollider2D>()->size = {19.6f, 11.2f};
    Layout::Card(panel, "MatchSettingsShadow", {0, -0.08f}, kPanelSize, S::Shadow, kBack + 1);
    Layout::Card(panel, "MatchSettingsCard", {0, 0}, kPanelSize, S::Panel, kBack + 2);
    Layout::Card(panel, "MatchSettingsBand", {0, kPanelSize.y / 2 - 0.06f}, {kPanelSize.x, 0.12f}, S::Accent,
                 kBack + 3);
    Engine::WorldText& title = Layout::Label(panel, "MatchSettingsTitle", "", {0, 1.95f}, 0.4f,
                                             kPanelSize.x - 0.6f, TextAlignment::Center, kBack + 3);
    title.color = S::Ink;
    m->Title = &title;

    struct Entry {
        const char* name;
        const char* key;
        void (MatchSettings::*fn)();
    };
    const Entry entries[] = {
        {"MatchSettingsResume", "MATCH_SETTINGS_RESUME", &MatchSettings::HideSettingsPanel},
        {"MatchSettingsRestart", "MATCH_SETTINGS_RESTART", &MatchSettings::PlayMatch},
        {"MatchSettingsToTitle", "MATCH_SETTINGS_TO_TITLE", &MatchSettings::Play},
        {"MatchSettingsQuit", "MATCH_SETTINGS_QUIT", &MatchSettings::Quit},
    };
    std::vector<SpriteButton*> ring;
    float y = 1.05f;
    for (const Entry& e : entries) {
        Layout::ButtonParts b = Layout::Button(panel, e.name, "", {0, y}, kButton, call(e.fn), kBack + 4);
        b.label->SetFontSize(0.28f);
        m->Labels.push_back({b.label, e.key});
        ring.push_back(b.button);
        y -= 0.85f;
    }
    m->CloseSettings = ring[0];
    m->RestartButton = ring[1];
    m->TitleButton = ring[2];
    m->QuitButton = ring[3];
    Engine::WorldText& version = Layout::Label(panel, "MatchSettingsVersion", "", {0, -2.2f}, 0.18f,
                                               kPanelSize.x - 0.6f, TextAlignment::Center, kBack + 3);
    version.color = S::Gray;
    m->Version = &version;

    m->SettingsPanel = &AlphaOf(panel);
    // Up and down move along the four; Cancel goes on with the match.
    m->Ring = &Layout::FocusRing(panel, ring, ring[0]);
    panel.SetActive(false);
    return *m;
}

} // namespace SF
