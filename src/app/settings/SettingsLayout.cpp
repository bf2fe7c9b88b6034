// How the settings screen is built: the panel with its button list and sub-panels, the control
// map and the language picker, all as world-space cards and sprite buttons. What they do is in
// SettingsManager.cpp.
#include <functional>
#include <string>

#include "app/root/RootServices.h"
#include "app/settings/SettingsManager.h"
#include "app/ui/Layout.h"
#include "engine/GameObject.h"
#include "framework/toolkit/TTScene.h"

namespace SF {

using Engine::GameObject;
using Engine::Ref;

namespace {

using Engine::Vec2;
namespace L = Layout;

// Each screen layer has a back and a front order: a veil goes at the back value, a window card at
// back + 1, and labels and buttons at back + 2. The picker pair also serves the control map. Keep
// the gap of two, or a window card would share its order with the text that belongs over it.
constexpr int kBack = L::kPanel;
constexpr int kFront = L::kPanel + 2;
constexpr int kPickBack = L::kPicker;
constexpr int kPickFront = L::kPicker + 2;
constexpr float kFont = 0.3f;
constexpr float kTitleFont = 0.42f;
// Partly transparent, so the scene stays visible under the settings and the picker. The control
// map passes its own colour with alpha 0.97 instead, as its lines have no window card behind them.
const Engine::Color kDim{0, 0, 0, 0.78f};
const Engine::Color kWindow{0.16f, 0.17f, 0.22f, 1};
const Engine::Color kMark{1, 0.62f, 0.2f, 1};
const Engine::Color kText{0.95f, 0.94f, 0.9f, 1};
const Engine::Color kSwitchOff{0.42f, 0.42f, 0.47f, 1};

using Action = void (SettingsManager::*)();

// The callback keeps a Ref and asks it at each click, so a button that outlives its manager does
// nothing instead of calling into a destroyed object. The reference `m` is used only while
// binding.
std::function<void()> Bind(SettingsManager& m, Action action) {
    return [self = Ref<SettingsManager>(&m), action] {
        if (SettingsManager* s = self.Get()) (s->*action)();
    };
}

// For actions that need an argument or a lambda. A pointer to a no-argument method could convert
// to this function type too, but the overload above needs no user-defined conversion and wins, so
// both kinds of call stay unambiguous.
std::function<void()> Bind(SettingsManager& m, std::function<void(SettingsManager&)> fn) {
    return [self = Ref<SettingsManager>(&m), fn = std::move(fn)] {
        if (SettingsManager* s = self.Get()) fn(*s);
    };
}

// The name is passed on for the text as well, so a new label starts with a placeholder. The real
// wording comes later from SettingsManager, through the pointers and keyed lists the builders
// fill; a label that is in neither keeps its placeholder.
Engine::WorldText& Text(GameObject& parent, const std::string& name, Vec2 at, float font = kFont,
                        float width = 0, Engine::TextAlignment align = Engine::TextAlignment::Center,
                        int order = kFront) {
    Engine::WorldText& t = L::Label(parent, name, name, at, font, width, align, order);
    t.color = kText;
    return t;
}

// A full-screen veil under a panel; its collider takes the clicks meant for the scene beneath.
void Veil(GameObject& parent, const std::string& name, Engine::Color color, int order) {
    Engine::SpriteRenderer& card = L::Card(parent, name, {0, 0}, {19.2f, 10.8f}, color, order);
    // The collider repeats the card's size. Change both together, or a strip of the veil would let
    // clicks through to what lies beneath.
    card.gameObject().AddComponent<Engine::BoxCollider2D>()->size = {19.2f, 10.8f};
}

// A mark tagged for the toggles and radio buttons, hidden until the setting shows it. It keeps
// its own colour when its button recolours (else it would take the button's and read as empty).
GameObject& Mark(GameObject& parent, const std::string& name, const std::string& tag, Vec2 at, int order,
                 Engine::Color color = kMark) {
    // Two above the order passed in. Callers pass the order of the button itself, so a mark given
    // kFront lands on kPanel + 4, over its button.
    Engine::SpriteRenderer& card = L::Card(parent, name, at, {0.26f, 0.26f}, color, order + 2);
    // The tag is how the mark is found again: ShowMark looks for the first node with it under the
    // button. Two marks with one tag under the same button would leave the second one hidden for
    // good.
    card.gameObject().SetTag(tag);
    card.gameObject().SetActive(false);
    // The exemption is entered only when `parent` already carries its SpriteButton, so a mark has
    // to be added after its button is built.
    if (auto* button = parent.GetComponent<SpriteButton>())
        button->DoNotRecolor.emplace_back(&card.gameObject());
    return card.gameObject();
}

// A switch: its mark is orange when on, grey when off, and its label says which.
void SwitchMarks(SpriteButton& button, const std::string& name, float x) {
    // Both marks sit at the same spot and carry different tags; ShowSwitch and ShowRelearnMark
    // show one and hide the other. `x` counts from the button's centre: for a button 6.1 wide the
    // left edge is at -3.05, so -2.75 puts the mark 0.3 inside it.
    Mark(button.gameObject(), name + "OnMark", BW::TT::FirstImage, {x, 0}, kFront);
    Mark(button.gameObject(), name + "OffMark", BW::TT::SecondImage, {x, 0}, kFront, kSwitchOff);
}

// Plain pointers for use while building. What has to last is copied into the manager's Ref fields.
struct Built {
    SpriteButton* button;
    Engine::WorldText* label;
};

// As with Text, the name doubles as the first label text; buttons with a fixed sign ("<", ">",
// "X") overwrite it right after this call.
Built Btn(GameObject& parent, const std::string& name, Vec2 at, Vec2 size, std::function<void()> onClick,
          int order = kFront) {
    L::ButtonParts parts = L::Button(parent, name, name, at, size, std::move(onClick), order);
    return {parts.button, parts.label};
}

// A radio button: its mark is the first-image child.
Built Radio(GameObject& parent, const std::string& name, Vec2 at, std::function<void()> onClick) {
    const Vec2 size{1.9f, 0.55f};
    Built b = Btn(parent, name, at, size, std::move(onClick));
    // Measured from the left edge: -1.9 / 2 + 0.2 gives x = -0.75. Only a first-image mark is
    // made, as a released radio button shows no mark, unlike a switch that is off.
    Mark(b.button->gameObject(), name + "Mark", BW::TT::FirstImage, {-size.x / 2 + 0.2f, 0}, kFront);
    return b;
}

GameObject& Panel(GameObject& parent, const std::string& name) {
    return L::Group(&parent, name);
}

// A titled row of three radio buttons, in a section of its own at height `y`.
struct RadioRow {
    // `buttons` keeps the order of the list given to Radios, and the callers rely on it when they
    // copy entries 0, 1 and 2 into named fields.
    GameObject* section = nullptr;
    Engine::WorldText* title = nullptr;
    std::array<Built, 3> buttons{};
};
RadioRow Radios(SettingsManager& m, GameObject& panel, const std::string& section, float y,
                const std::string& title, const std::array<std::pair<const char*, Action>, 3>& buttons) {
    RadioRow row;
    GameObject& host = Panel(panel, section);
    // The height is set on the section and its children stay at y 0, so a whole row can be moved
    // or hidden as one object. OpenGameSettings does this with the quality row.
    host.transform().localPosition = {0, y, 0};
    row.section = &host;
    row.title = &Text(host, title, {-4.6f, 0}, kFont, 2.4f, Engine::TextAlignment::Left);
    // Steps of 2.1 with buttons 1.9 wide leave gaps of 0.2. The row reaches from -1.2 - 0.95 =
    // -2.15 to 3.0 + 0.95 = 3.95, the same span as the switches, which are 6.1 wide around 0.9.
    // Change one and the columns no longer line up.
    const float xs[] = {-1.2f, 0.9f, 3.0f};
    for (std::size_t i = 0; i < buttons.size(); ++i)
        row.buttons[i] = Radio(host, buttons[i].first, {xs[i], 0}, Bind(m, buttons[i].second));
    return row;
}

// The panel's input context: becomes current when its panel shows, moves a focus ring over
// `ring` (left/right and up/down) and closes on CANCEL through `cancel`.
BW::InputReactionConfig& Context(GameObject& host, std::initializer_list<SpriteButton*> ring,
                                 SpriteButton* cancel, float delay = 0.1f) {
    return L::FocusRing(host, ring, cancel, delay);
}

// Gives a sub-panel its way back to the button list: ClosePanel leaves the settings screen open,
// unlike the X in the window's corner. The label is entered in CloseLabels, so
// TranslateKeyedLabels gives it its text.
SpriteButton* CloseButton(SettingsManager& m, GameObject& panel, const std::string& subPanel) {
    Built b = Btn(panel, "ClosePanelButton_" + subPanel, {0, -3.45f}, {3.0f, 0.55f},
                  Bind(m, &SettingsManager::ClosePanel));
    m.CloseLabels.push_back({b.label, "CLOSE"});
    return b.button;
}

// `closeAll` is made by the caller because it belongs to the window and stays in view over the
// sub-panels. It is needed here as the last stop of the focus ring and as the target of CANCEL.
void BuildButtonList(SettingsManager& m, GameObject& moved, SpriteButton* closeAll) {
    GameObject& list = Panel(moved, "ButtonList");
    m.ButtonList = &list;
    const Vec2 size{4.6f, 0.6f};
    float y = 2.5f;
    // Each call places a button and moves `y` down for the next, so the order of the calls is the
    // order on screen. The seven buttons run from 2.5 down to 2.5 - 6 * 0.82 = -2.42, with gaps of
    // 0.22 between them.
    auto next = [&](const std::string& name, Action action) {
        Built b = Btn(list, name, {0, y}, size, Bind(m, action));
        y -= 0.82f;
        return b;
    };
    Built settings = next("OpenGameSettingsButton", &SettingsManager::OpenGameSettings);
    Built gameplay = next("OpenGameplayButton", &SettingsManager::OpenGameplay);
    Built controls = next("OpenControlsButton", &SettingsManager::OpenControls);
    Built saveLoad = next("OpenSaveLoadButton", &SettingsManager::OpenSaveLoad);
    Built feedback = next("OpenFeedbackButton", &SettingsManager::OpenFeedback);
    Built about = next("OpenAboutButton", &SettingsManager::OpenAbout);
    Built quit = next("QuitButton", &SettingsManager::Quit);
    m.SettingsButtonText = settings.label;
    m.GameplayButtonText = gameplay.label;
    m.ControlsButtonText = controls.label;
    m.SaveLoadButton = saveLoad.button;
    m.SaveLoadButtonText = saveLoad.label;
    m.FeedbackButtonText = feedback.label;
    m.AboutButtonText = about.label;
    // Kept as an object and not as a button, because OpenSettings shows or hides it whole,
    // depending on the platform.
    m.QuitButton = &quit.button->gameObject();
    m.QuitButtonText = quit.label;
    // The ring follows the list from top to bottom. With `closeAll` as the cancel button, CANCEL
    // in the list leaves the settings altogether, while in a sub-panel it goes back to the list.
    m.ButtonListController = &Context(list,
                                      {settings.button, gameplay.button, controls.button, saveLoad.button,
                                       feedback.button, about.button, quit.button, closeAll},
                                      closeAll);
}

// Builds the audio, text-speed and video rows for all platforms at once. Quality and resolution on
// one side and mobile scaling on the other are alternatives; OpenGameSettings decides at each
// opening which of them show, so each needs a section of its own.
void BuildGameSettings(SettingsManager& m, GameObject& moved) {
    GameObject& panel = Panel(moved, "GameSettingsPanel");
    m.Settings = &panel;
    const float left = -4.6f;
    const auto leftAlign = Engine::TextAlignment::Left;
    m.AudioVideoTitle = &Text(panel, "AudioVideoTitle", {0, 3.0f}, kTitleFont);

    RadioRow audio = Radios(m, panel, "AudioSection", 2.2f, "AudioTitle",
                            {{{"AudioOffBtn", &SettingsManager::AudioMute},
                              {"Audio50Btn", &SettingsManager::Audio50},
                              {"AudioFullBtn", &SettingsManager::AudioFull}}});
    m.AudioTitle = audio.title;
    m.AudioOffBtn = audio.buttons[0].button;
    m.Audio50Btn = audio.buttons[1].button;
    m.AudioFullBtn = audio.buttons[2].button;
    m.AudioOff = audio.buttons[0].label;
    m.Audio50Text = audio.buttons[1].label;
    m.AudioFullText = audio.buttons[2].label;

    // The switches: the setting's name on the left, its state on the button.
    m.MusicTitle = &Text(panel, "MusicTitle", {left, 1.45f}, kFont, 2.4f, leftAlign);
    Built music = Btn(panel, "AudioMusicOnOffBtn", {0.9f, 1.45f}, {6.1f, 0.55f},
                      Bind(m, &SettingsManager::ChangeMusicOnOff));
    m.AudioMusicOnOffBtn = music.button;
    m.AudioMusicOnOff = music.label;
    SwitchMarks(*music.button, "Music", -2.75f);

    GameObject& textSpeed = Panel(panel, "TextSpeedSection");
    textSpeed.transform().localPosition = {0, 0.7f, 0};
    m.EnableSlowTextTitle = &Text(textSpeed, "EnableSlowTextTitle", {left, 0}, kFont, 2.4f, leftAlign);
    Built slow = Btn(textSpeed, "EnableSlowTextBtn", {0.9f, 0}, {6.1f, 0.55f},
                     Bind(m, &SettingsManager::ChangeTextSpeed));
    // The label is the handle to the whole switch: ShowSwitch goes from it to its parent, the
    // button, to find the two marks. It must therefore stay a direct child of the button that
    // SwitchMarks was given.
    m.EnableSlowText = slow.label;
    SwitchMarks(*slow.button, "SlowText", -2.75f);

    m.VideoTitle = &Text(panel, "VideoTitle", {0, -0.1f}, kTitleFont);

    RadioRow quality = Radios(m, panel, "RenderQualitySection", -0.85f, "QualityTitleTxt",
                              {{{"QualityLowBtn", &SettingsManager::SetQualityRender0},
                                {"QualityDefaultBtn", &SettingsManager::SetQualityRender1},
                                {"QualityHighBtn", &SettingsManager::SetQualityRender2}}});
    m.RenderQualitySection = quality.section;
    m.QualityTitleTxt = quality.title;
    m.QualityLowBtn = quality.buttons[0].button;
    m.QualityDefaultBtn = quality.buttons[1].button;
    m.QualityHighBtn = quality.buttons[2].button;
    m.QualityLowTxt = quality.buttons[0].label;
    m.QualityDefaultTxt = quality.buttons[1].label;
    m.QualityHighTxt = quality.buttons[2].label;

    GameObject& resolution = Panel(panel, "VideoResolutionSection");
    resolution.transform().localPosition = {0, -1.65f, 0};
    m.VideoResolutionSection = &resolution;
    // The arrows only step the choice in atRes and its text, with true for the previous entry. The
    // screen itself changes when VideoApplyButton is pressed.
    Built less = Btn(resolution, "ResolutionLessButton", {-2.4f, 0}, {0.6f, 0.55f},
                     Bind(m, [](SettingsManager& s) { s.NextResolution(true); }));
    less.label->SetText("<");
    m.VideoResolution = &Text(resolution, "VideoResolution", {0.1f, 0}, kFont, 4.2f);
    Built more = Btn(resolution, "ResolutionMoreButton", {2.6f, 0}, {0.6f, 0.55f},
                     Bind(m, [](SettingsManager& s) { s.NextResolution(false); }));
    more.label->SetText(">");
    Built apply = Btn(resolution, "VideoApplyButton", {4.3f, 0}, {2.0f, 0.55f},
                      Bind(m, &SettingsManager::ApplySettings));
    m.VideoApply = apply.label;

    GameObject& scaling = Panel(panel, "ScaleMobileSection");
    // Lies between the quality row at -0.85 and the resolution row at -1.65, whose place it takes,
    // so it would overlap them if they showed together.
    scaling.transform().localPosition = {0, -1.25f, 0};
    m.ScaleMobileSection = &scaling;
    m.ScaledForMobileText = &Text(scaling, "ScaledForMobileText", {left, 0}, kFont, 2.4f, leftAlign);
    Built scale = Btn(scaling, "ScaleForMobileBtn", {0.9f, 0}, {6.1f, 0.55f},
                      Bind(m, &SettingsManager::ChangeScaleForMobile));
    m.ScaledForMobileEnableText = scale.label;
    SwitchMarks(*scale.button, "Scaled", -2.75f);
    scaling.SetActive(false);

    SpriteButton* close = CloseButton(m, panel, "GameSettings");
    // The ring names the controls of both platform variants, though only one variant shows at a
    // time. A new control has to be added here as well, or keys and pad cannot reach it.
    Context(panel,
            {audio.buttons[0].button, audio.buttons[1].button, audio.buttons[2].button, music.button,
             slow.button, quality.buttons[0].button, quality.buttons[1].button, quality.buttons[2].button,
             less.button, more.button, apply.button, scale.button, close},
            close);
}

void BuildGameplay(SettingsManager& m, GameObject& moved) {
    GameObject& panel = Panel(moved, "GameplayPanel");
    m.Gameplay = &panel;
    m.DifficultyTitle = &Text(panel, "DifficultyTitle", {0, 2.7f}, kTitleFont);
    using D = SettingsConfig::MatchDifficulty;
    // Captures `m` by reference only for the calls below; the callback it returns holds a Ref
    // through Bind and its own copy of the difficulty.
    auto level = [&m](D d) {
        return Bind(m, [d](SettingsManager& s) { s.SetDifficultyLevel(static_cast<int>(d)); });
    };
    // On screen the order is by strength, story, default, hard, while the values are 1, 0 and 2.
    // The buttons are therefore bound by enum value and never by position. Their labels are not
    // stored; WriteOpeningLabels finds them through LabelOf.
    Built story = Radio(panel, "DifficultyStory", {-2.4f, 1.6f}, level(D::STORY));
    Built normal = Radio(panel, "DifficultyDefault", {0, 1.6f}, level(D::DEFAULT));
    Built hard = Radio(panel, "DifficultyHard", {2.4f, 1.6f}, level(D::HARD));
    m.DifficultyStory = story.button;
    m.DifficultyDefault = normal.button;
    m.DifficultyHard = hard.button;
    m.AILevel = &Text(panel, "AILevel", {0, 0.6f});
    SpriteButton* close = CloseButton(m, panel, "Gameplay");
    // This context is kept on the manager, since OpenGameplay uses it to put the focus on the
    // difficulty in use.
    m.GamePlayController = &Context(panel, {story.button, normal.button, hard.button, close}, close);
}

void BuildControls(SettingsManager& m, GameObject& moved) {
    GameObject& panel = Panel(moved, "ControlsPanel");
    m.Controls = &panel;
    m.ControllerTitle = &Text(panel, "ControllerTitle", {0, 3.0f}, kTitleFont);
    // Keys of the control lines; their texts live with the other UI strings.
    const std::pair<const char*, const char*> groups[] = {{"ControlsPCGroup", "CONTROLS_PC_"},
                                                          {"ControlsSwitchGroup", "CONTROLS_PAD_"}};
    // Both groups are laid out on the same lines, y 2.1 down to 0.45, because OpenControls shows
    // only one of them.
    for (const auto& [name, prefix] : groups) {
        GameObject& group = Panel(panel, name);
        float y = 2.1f;
        for (const char* line : {"MOVE", "CONFIRM", "BACK", "SETTINGS"}) {
            // Prefix and line make the string key, for example CONTROLS_PC_ and MOVE give
            // CONTROLS_PC_MOVE. A new line needs a string for both prefixes, and the same line in
            // the control map's list.
            const std::string key = std::string(prefix) + line;
            Engine::WorldText& t = Text(group, key, {0, y}, kFont, 9.0f);
            m.ControllerLables.push_back({&t, key});
            y -= 0.55f;
        }
        (std::string_view(name) == "ControlsPCGroup" ? m.ControlsPCGroup : m.ControlsSwitchGroup) = &group;
    }
    Built relearn = Btn(panel, "RelearnControlsButton", {0, -0.6f}, {6.0f, 0.55f},
                        Bind(m, &SettingsManager::DoRelearnControls));
    m.RelearnControls = relearn.button;
    m.RelearnControlsText = relearn.label;
    // Here the marks alone tell the state. The label keeps its wording, so ShowRelearnMark handles
    // this button and not ShowSwitch.
    SwitchMarks(*relearn.button, "Relearn", -2.7f);
    Built map = Btn(panel, "OpenControlsMapButton", {0, -1.5f}, {6.0f, 0.55f},
                    Bind(m, &SettingsManager::OpenControlMap));
    // Stored so that OpenControls can hide the whole button where the map is not offered.
    m.ControlsMapButton = &map.button->gameObject();
    m.ControlsMapText = map.label;
    SpriteButton* close = CloseButton(m, panel, "Controls");
    Context(panel, {relearn.button, map.button, close}, close);
}

void BuildSaveLoad(SettingsManager& m, GameObject& moved) {
    GameObject& panel = Panel(moved, "SaveLoadPanel");
    m.SaveLoad = &panel;
    m.SaveLoadTitle = &Text(panel, "SaveLoadTitle", {0, 2.7f}, kTitleFont);
    // Stays a placeholder until OpenSaveLoad writes the question, which depends on the match and
    // on the last save.
    m.BackToIntroSure = &Text(panel, "BackToIntroSure", {0, 1.5f}, kFont, 9.0f);
    Built back =
        Btn(panel, "BackToIntroButton", {0, 0.2f}, {5.0f, 0.6f}, Bind(m, &SettingsManager::BackToIntroScene));
    m.BackToIntro = &back.button->gameObject();
    // Written through the keyed list and also as SaveLoadButtonText's twin: both this button and
    // the list entry that leads here use the same key.
    m.SaveLoadLabels.push_back({back.label, "BACKTOINTRO_BUTTON"});
    SpriteButton* close = CloseButton(m, panel, "SaveLoad");
    Context(panel, {back.button, close}, close);
}

void BuildAbout(SettingsManager& m, GameObject& moved) {
    GameObject& panel = Panel(moved, "AboutPanel");
    m.About = &panel;
    m.AboutTitleText = &Text(panel, "AboutTitleText", {0, 3.0f}, kTitleFont);
    m.AboutText = &Text(panel, "AboutText", {0, 1.9f}, kFont, 10.5f);
    m.AboutCreditsText = &Text(panel, "AboutCreditsText", {0, 0.5f}, kFont, 10.5f);
    m.AboutTaxCreditText = &Text(panel, "AboutTaxCreditText", {0, -0.8f}, 0.22f, 10.5f);
    Built feedback =
        Btn(panel, "AboutFeedbackButton", {0, -2.2f}, {5.0f, 0.55f}, Bind(m, &SettingsManager::OpenFeedback));
    m.AboutFeedbackText = feedback.label;
    SpriteButton* close = CloseButton(m, panel, "About");
    Context(panel, {feedback.button, close}, close);
}

// The map hangs on a root of its own, not under the settings window. It can thus be opened while
// the settings are closed, and neither CloseAll nor the window's shift on mobile touches it.
void BuildControlMap(SettingsManager& m) {
    GameObject& canvas = L::Group(nullptr, "ControlsMapCanvas");
    m.ControlsMapCanvas = &canvas;
    GameObject& map = L::Group(&canvas, "ControlsMap");
    m.ControlsMap = &map;
    Veil(map, "ControlsMapBackground", {0.08f, 0.08f, 0.1f, 0.97f}, kPickBack);
    Engine::WorldText& title =
        Text(map, "ControlsMapTitle", {0, 4.4f}, kTitleFont, 0, Engine::TextAlignment::Center, kPickFront);
    // Entered with the control lines, so the map's texts are translated together with the Controls
    // panel's. The key is the one used for the button that opens the map.
    m.ControllerLables.push_back({&title, "OPEN_CONTROLS_MAP"});
    // Keyboard on the left, pad on the right, a line per action.
    const std::pair<const char*, float> columns[] = {{"CONTROLS_PC_", -4.6f}, {"CONTROLS_PAD_", 4.6f}};
    // Centred at -4.6 and 4.6 with a width of 8.2, the columns span -8.7 to -0.5 and 0.5 to 8.7,
    // inside the 19.2 wide veil and clear of each other.
    for (const auto& [prefix, x] : columns) {
        float y = 2.4f;
        for (const char* line : {"MOVE", "CONFIRM", "BACK", "SETTINGS"}) {
            const std::string key = std::string(prefix) + line;
            // The "Map_" prefix keeps the object's name apart from the line with the same key in
            // the Controls panel; the key itself is shared, so both read alike.
            Engine::WorldText& t =
                Text(map, "Map_" + key, {x, y}, kFont, 8.2f, Engine::TextAlignment::Center, kPickFront);
            m.ControllerLables.push_back({&t, key});
            y -= 0.9f;
        }
    }
    Built close = Btn(map, "CloseControlsMapButton", {0, -4.2f}, {3.0f, 0.6f},
                      Bind(m, &SettingsManager::CloseControlMap), kPickFront);
    m.CloseLabels.push_back({close.label, "CLOSE"});
    // Its own context on top while it shows: the keys and the pad reach its close button, and
    // back closes it.
    Context(map, {close.button}, close.button);
    // Map and canvas are both switched off, and OpenControlMap switches both on. Closing hides the
    // map alone.
    map.SetActive(false);
    canvas.SetActive(false);
}

// Also a root of its own. OpenLanguages shows it even when the settings panel refused to open,
// which a child of that panel could not do.
void BuildPicker(SettingsManager& m) {
    GameObject& picker = L::Group(nullptr, "LanguagePickPanel");
    m.LanguagePickPanel = &picker;
    Veil(picker, "LanguagePickDim", kDim, kPickBack);
    L::Card(picker, "LanguagePickWindow", {0, 0}, {8.4f, 7.4f}, kWindow, kPickBack + 1);
    m.LanguageTitle =
        &Text(picker, "LanguageTitle", {0, 3.1f}, kTitleFont, 0, Engine::TextAlignment::Center, kPickFront);
    // Each language under its own name, so that a player lost in a foreign one finds theirs;
    // Chinese and Japanese in Latin letters, as the bundled font has no glyphs for them.
    const char* names[] = {"English", "Italiano",  "Français", "Deutsch",
                           "Español", "Português", "Zhōngwén", "Nihongo"};
    // `names`, these slots and kLanguageCodes are read with one index, so adding or moving a
    // language means changing all three, and the button table in LanguageButton too.
    Ref<SpriteButton>* slots[] = {&m.EN, &m.IT, &m.FR, &m.DE, &m.ES, &m.PT, &m.CH, &m.JP};
    std::vector<SpriteButton*> ring;
    for (std::size_t i = 0; i < LanguageSettingsManager::kLanguageCodes.size(); ++i) {
        const std::string code(LanguageSettingsManager::kLanguageCodes[i]);
        // Two columns filled row by row: even indexes go left, odd ones right, and i / 2 is the
        // row. Index 5 lands at x 1.9, y 2.0 - 0.9 * 2 = 0.2.
        const Vec2 at{i % 2 == 0 ? -1.9f : 1.9f, 2.0f - 0.9f * static_cast<float>(i / 2)};
        Built b = Btn(picker, "Language_" + code, at, {3.4f, 0.65f},
                      Bind(m, [code](SettingsManager& s) { s.SetLanguage(code); }), kPickFront);
        // Set directly and entered in no keyed list, so a change of language leaves these names as
        // they are.
        b.label->SetText(names[i]);
        // The language in use is marked apart from the focus, which may move away from it.
        Mark(b.button->gameObject(), "Language_" + code + "Current", BW::TT::FirstImage, {-1.45f, 0},
             kPickFront);
        *slots[i] = b.button;
        ring.push_back(b.button);
    }
    Built close = Btn(picker, "CloseLanguagesButton", {0, -2.95f}, {3.0f, 0.6f},
                      Bind(m, &SettingsManager::CloseLanguages), kPickFront);
    close.label->SetText("X");
    // Starts with an empty ring; the reactions are added by hand below, the languages in the order
    // of their codes and the close button last.
    auto& context = Context(picker, {}, close.button, 0.2f);
    for (SpriteButton* b : ring) {
        // Each reaction is filled in completely before the next one is added, so nothing depends
        // on this reference staying valid afterwards.
        BW::EventsReaction& r = context.AddReaction();
        r.FiringEvent = BW::InputTypeEvent::FIRE;
        r.BelongsToRoll = true;
        r.LaunchedSpriteButton = b;
    }
    BW::EventsReaction& r = context.AddReaction();
    r.FiringEvent = BW::InputTypeEvent::FIRE;
    r.BelongsToRoll = true;
    r.LaunchedSpriteButton = close.button;
    // Needed later by OpenLanguages for the delay and by FocusCurrentLanguage for the focus.
    m.LangController = &context;
    picker.SetActive(false);
}

} // namespace

// Builds everything hidden and hands back the manager, which the scene owns. The manager sits on
// its own object beside the panel, so it stays active while the panel is switched off and can
// still open it.
SettingsManager& BuildSettingsLayout() {
    GameObject* host = GameObject::Create("SettingsManager");
    SettingsManager& m = *host->AddComponent<SettingsManager>();

    GameObject& panel = L::Group(nullptr, "SettingsPanel");
    m.SettingsPanel = &panel;
    Veil(panel, "SettingsDim", kDim, kBack);
    GameObject& moved = Panel(panel, "MovedParts");
    m.MovedParts = &moved;
    L::Card(moved, "SettingsWindow", {0, 0}, {12.4f, 8.8f}, kWindow, kBack + 1);
    m.SettingsTitle = &Text(moved, "SettingsTitle", {0, 3.75f}, kTitleFont);
    // Must exist before BuildButtonList, which takes it into its ring. The lambda is needed
    // because CloseSettings has a callback parameter and so does not fit Action, default argument
    // or not.
    Built closeAll = Btn(moved, "CloseSettingsButton", {5.55f, 3.75f}, {0.8f, 0.6f},
                         Bind(m, [](SettingsManager& s) { s.CloseSettings(); }));
    closeAll.label->SetText("X");

    BuildButtonList(m, moved, closeAll.button);
    BuildGameSettings(m, moved);
    BuildGameplay(m, moved);
    BuildControls(m, moved);
    BuildSaveLoad(m, moved);
    BuildAbout(m, moved);
    // Filled after the builders, when the five fields point at their panels; a copy taken earlier
    // would hold empty references. CloseAll goes through this list, so a new sub-panel that is
    // missing here would stay open behind the others.
    m.SubSettingsPanels = {m.Settings, m.Gameplay, m.Controls, m.SaveLoad, m.About};
    for (const auto& sub : m.SubSettingsPanels)
        if (GameObject* o = sub.Get()) o->SetActive(false);
    BuildControlMap(m);
    BuildPicker(m);
    // Only the root is switched off. The button list inside stays on, but OpenSettings sets the
    // contents afresh before the root shows.
    panel.SetActive(false);
    return m;
}

} // namespace SF
