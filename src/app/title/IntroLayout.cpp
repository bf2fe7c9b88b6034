// How the title screen is built: the content warning, the title's buttons and their focus rings,
// the chapter list, the restart question and the development panel. What they do is in
// IntroManager.cpp.
#include <functional>
#include <string>
#include <vector>

#include "app/title/IntroManager.h"
#include "app/transitions/TransitionManager.h"
#include "app/ui/Layout.h"
#include "engine/GameObject.h"
#include "framework/input/InputCollectRaise.h"

namespace SF {

namespace {

using Engine::GameObject;
using Engine::Vec2;

// Heights are tuned to the row steps used below: 0.78 on the title's 0.95 step leaves a gap of
// 0.17, and on the chapter list's 1.05 step a gap of 0.27. Changing a size means checking those
// steps too.
constexpr Vec2 kMainButton{4.2f, 0.78f};
constexpr Vec2 kSmallButton{3.0f, 0.62f};
// The development column steps by 0.52, so this height of 0.42 leaves 0.10 between buttons.
constexpr Vec2 kDebugButton{3.0f, 0.42f};
const Engine::Color kPanelColor{0.1f, 0.09f, 0.12f, 0.96f};
const Engine::Color kTextColor{0.95f, 0.93f, 0.88f, 1};

// The commands of the development panel, top to bottom.
constexpr const char* kDebugCommands[] = {
    "PRETTY_BOY_STORY", "STOLEN_SKATES", "PRETTYBOY_JAIL", "DOPPELGANGER", "TRAITORS", "BETTING",
    "DUVODOS",          "HYMN",          "COLLAPSED",      "REVOLUTION",   "ALMOST"};

// A click that reaches the live title; a click after it is gone does nothing.
std::function<void()> OnTitle(std::function<void(IntroManager&)> fn) {
    // The closure owns `fn` by value and looks the title up at each click, so the buttons hold no
    // pointer to the manager that could go stale.
    return [fn = std::move(fn)] {
        if (IntroManager* title = IntroManager::I()) fn(*title);
    };
}

// An empty `labelName` keeps the name the layout gave the label. An empty `text` suits labels
// whose pointer is handed to the manager. The default order of 2 puts a button above the cards (0)
// and labels (1) of the title; panels pass `Layout::kPanel + 2` to keep the same stacking.
Layout::ButtonParts TitleButton(GameObject& parent, const std::string& name, const std::string& labelName,
                                const std::string& text, Vec2 position, Vec2 size,
                                std::function<void()> onClick, int sortingOrder = 2) {
    Layout::ButtonParts parts =
        Layout::Button(parent, name, text, position, size, std::move(onClick), sortingOrder);
    if (!labelName.empty()) parts.label->gameObject().SetName(labelName);
    return parts;
}

// The label starts empty; callers store its address in the manager's fields, through which its
// text can be set.
Engine::WorldText& TitleLabel(GameObject& parent, const std::string& name, Vec2 position, float fontSize,
                              float width = 0, int sortingOrder = 1) {
    Engine::WorldText& label = Layout::Label(parent, name, "", position, fontSize, width,
                                             Engine::TextAlignment::Center, sortingOrder);
    label.color = kTextColor;
    return label;
}

// A context on its own child object: `buttons` make its focus ring, in order; `cancel`, when
// given, answers the cancel action. Starts inactive when `startActive` is false.
BW::InputReactionConfig& MakeContext(GameObject& parent, const std::string& name,
                                     const std::vector<SpriteButton*>& buttons, SpriteButton* cancel,
                                     bool startActive) {
    GameObject* host = GameObject::Create(name, &parent);
    // The host is inactive while the ring is put together, so the context does not become active
    // before its buttons and cancel button are in place.
    host->SetActive(false);
    BW::InputReactionConfig& context = Layout::FocusRing(*host, buttons, cancel, 0);
    // This sets only the child's own state. Under a hidden panel a context that starts active
    // stays dormant, and showing the panel is enough to bring it in.
    host->SetActive(startActive);
    return context;
}

} // namespace

// Builds the manager's host and the visible "Title" tree as separate root objects, fills the
// manager's references, and activates the host last. The returned reference is to a component that
// the host object owns.
IntroManager& BuildTitleLayout() {
    // The manager's host stays inactive until every reference is in, so that it wakes with them.
    GameObject& host = Layout::Group(nullptr, "IntroManager");
    host.SetActive(false);
    auto* title = host.AddComponent<IntroManager>();

    // Not a child of the inactive host, so these objects are active as they are built. Each panel
    // that must start hidden is therefore switched off individually.
    GameObject& root = Layout::Group(nullptr, "Title");

    // Content warning.
    GameObject& warning = Layout::Group(&root, "ContentWarning");
    Layout::Card(warning, "ContentWarningCard", {0, 0}, {13, 7.2f}, kPanelColor, 0);
    // The texts and the button sit beside the card, not under it, so they can be hidden while the
    // card stays.
    GameObject& warningContent = Layout::Group(&warning, "ContentWarningContent");
    title->ContentWarning = &warning;
    title->ContentWarningContent = &warningContent;
    title->ContentWarningTitle = &TitleLabel(warningContent, "ContentWarningTitle", {0, 2.6f}, 0.6f, 12);
    title->ContentWarningDescription =
        &TitleLabel(warningContent, "ContentWarningDescription", {0, 0.4f}, 0.32f, 11.5f);
    // The button and its input context share this group, so one switch shows or hides both
    // together.
    GameObject& warningOk = Layout::Group(&warningContent, "ContentWarningOk");
    title->ContentWarningOk = &warningOk;
    Layout::ButtonParts goOn =
        TitleButton(warningOk, "ContentWarningGoOn", "", "OK", {0, -2.6f}, kSmallButton,
                    OnTitle([](IntroManager& t) { t.CloseContentWarning(); }));
    // A ring of one: the same button takes the focus and answers cancel, so both ways out run
    // CloseContentWarning.
    MakeContext(warningOk, "ContentWarningController", {goOn.button}, goOn.button, true);

    // The title and its buttons.
    GameObject& after = Layout::Group(&root, "AfterWarningButtons");
    // Holds the headings, the buttons, the development panel and the main input context, so
    // switching this object affects them all. The question, chapter and notice panels are its
    // siblings and are not affected.
    title->AfterWarningButtons = &after;
    title->SubtitleText = &TitleLabel(after, "SubtitleText", {0, 3.9f}, 0.7f, 14);
    title->DescriptionText = &TitleLabel(after, "DescriptionText", {0, 3.0f}, 0.3f, 12);
    GameObject& production = Layout::Group(&after, "ProductionRoot");
    title->ProductionRoot = &production;

    Layout::ButtonParts play = TitleButton(production, "PlayButton", "PlayText", "", {0, 1.6f}, kMainButton,
                                           OnTitle([](IntroManager& t) { t.Play("START"); }));
    Layout::ButtonParts cont = TitleButton(production, "ContinueButton", "ContinueText", "", {0, 0.65f},
                                           kMainButton, OnTitle([](IntroManager& t) { t.Continue(); }));
    Layout::ButtonParts chapter =
        TitleButton(production, "ContinueChapterButton", "ContinueChapterText", "", {0, -0.3f}, kMainButton,
                    OnTitle([](IntroManager& t) { t.OpenChapters(); }));
    Layout::ButtonParts train = TitleButton(production, "TrainButton", "TrainText", "", {0, -1.25f},
                                            kMainButton, OnTitle([](IntroManager& t) { t.Train(); }));
    Layout::ButtonParts languages =
        TitleButton(production, "LanguagesButton", "LanguagesText", "", {-3.2f, -3.6f}, kSmallButton,
                    OnTitle([](IntroManager& t) { t.OpenLanguages(); }));
    Layout::ButtonParts settings =
        TitleButton(production, "SettingsButton", "SettingsText", "", {0, -3.6f}, kSmallButton,
                    OnTitle([](IntroManager& t) { t.ShowSettingsPanel(); }));
    // The info button: the about page.
    Layout::ButtonParts about = TitleButton(production, "AboutButton", "InfoText", "", {3.2f, -3.6f},
                                            kSmallButton, OnTitle([](IntroManager& t) { t.OpenAbout(); }));
    title->PlayText = play.label;
    title->ContinueButton = cont.button;
    title->ContinueText = cont.label;
    title->ContinueChapterButton = chapter.button;
    title->ContinueChapterText = chapter.label;
    title->TrainText = train.label;
    title->LanguagesButton = &languages.button->gameObject();
    title->LanguagesText = languages.label;
    title->SettingsButton = settings.button;
    title->SettingsText = settings.label;
    title->InfoButton = &about.button->gameObject();
    title->InfoText = about.label;

    // Development jumps, down the right edge.
    GameObject& debug = Layout::Group(&after, "DebugPanel", {7.6f, 0});
    title->DebugPanel = &debug;
    // Eleven commands starting at 4.4 and stepping down by 0.52 put the last one at 4.4 - 10 *
    // 0.52 = -0.8, relative to the panel's group.
    float y = 4.4f;
    for (const char* command : kDebugCommands) {
        // The copy is captured by value in the click, so each button keeps its own command after
        // the loop has moved on.
        const std::string c = command;
        Layout::ButtonParts b = TitleButton(debug, "Jump_" + c, "", c, {0, y}, kDebugButton,
                                            OnTitle([c](IntroManager& t) { t.JumpToPhase(c); }));
        (void)b;
        y -= 0.52f;
    }

    // The ring goes down the main column, then left to right along the bottom row; the development
    // buttons are not in it. No button answers cancel here. It starts inactive because the content
    // warning's context starts active, and the two should not take input together.
    auto& controller = MakeContext(after, "Controller",
                                   {play.button, cont.button, chapter.button, train.button, languages.button,
                                    settings.button, about.button},
                                   nullptr, false);
    title->Controller = &controller.gameObject();

    // Confirmation before a save is overwritten.
    GameObject& ask = Layout::Group(&root, "AskBeforePanel");
    // The card, texts and buttons of this panel use kPanel, +1 and +2, the same stacking as 0, 1
    // and 2 on the title.
    Layout::Card(ask, "AskBeforeCard", {0, 0}, {10, 4.6f}, kPanelColor, Layout::kPanel);
    title->AskBeforePanel = &ask;
    title->AskBeforeExplain = &TitleLabel(ask, "AskBeforeExplain", {0, 0.9f}, 0.36f, 9, Layout::kPanel + 1);
    Layout::ButtonParts go =
        TitleButton(ask, "AskBeforeGo", "AskBeforeButtonText", "", {-2.2f, -1.2f}, kSmallButton,
                    OnTitle([](IntroManager& t) { t.AfterAsked(); }), Layout::kPanel + 2);
    Layout::ButtonParts cancel =
        TitleButton(ask, "AskBeforeCancel", "AskBeforeCancelText", "", {2.2f, -1.2f}, kSmallButton,
                    OnTitle([](IntroManager& t) { t.CloseRestart(); }), Layout::kPanel + 2);
    title->AskBeforeButtonText = go.label;
    title->AskBeforeCancelText = cancel.label;
    // The cancel button leads the ring although it stands on the right, and it also answers the
    // cancel action, so backing out runs CloseRestart and never AfterAsked.
    MakeContext(ask, "AskBeforeController", {cancel.button, go.button}, cancel.button, true);
    ask.SetActive(false);

    // The chapter list.
    GameObject& chapters = Layout::Group(&root, "ChaptersPanel");
    Layout::Card(chapters, "ChaptersCard", {0, 0}, {11, 7.4f}, kPanelColor, Layout::kPanel);
    title->ChaptersPanel = &chapters;
    title->SaveLoadTitle = &TitleLabel(chapters, "SaveLoadTitle", {0, 3.0f}, 0.5f, 10, Layout::kPanel + 1);
    std::vector<SpriteButton*> ring;
    for (int i = 0; i < IntroManager::kChapters; ++i) {
        // The one-based number ties the button's name, its text key and the argument of
        // RestartFrom together; index 5 gives "LoadChapter6", "CHAPTER_6" and "6".
        const std::string number = std::to_string(i + 1);
        // Two columns of four, filled downwards. Index 5 lands in the right column, second row: x
        // 2.6, y 1.8 - 1 * 1.05 = 0.75. The grid has room for eight; index 8 would fall on the
        // place of index 4, so more chapters need a new formula.
        const Vec2 at{i < 4 ? -2.6f : 2.6f, 1.8f - static_cast<float>(i % 4) * 1.05f};
        Layout::ButtonParts b =
            TitleButton(chapters, "LoadChapter" + number, "", "", at, kMainButton,
                        OnTitle([number](IntroManager& t) { t.RestartFrom(number); }), Layout::kPanel + 2);
        // The object, label and key of a chapter share one index, so the three arrays must each
        // hold kChapters entries.
        title->LoadChapter[static_cast<std::size_t>(i)] = &b.button->gameObject();
        title->LoadChapterText[static_cast<std::size_t>(i)] = b.label;
        title->LoadChapterKeys[static_cast<std::size_t>(i)] = "CHAPTER_" + number;
        ring.push_back(b.button);
    }
    Layout::ButtonParts close =
        TitleButton(chapters, "CloseChapters", "CloseChaptersText", "", {0, -3.0f}, kSmallButton,
                    OnTitle([](IntroManager& t) { t.CloseChapters(); }), Layout::kPanel + 2);
    title->CloseChaptersText = close.label;
    // Added after the loop so that the close button comes last in the ring, behind every chapter.
    ring.push_back(close.button);
    MakeContext(chapters, "ChaptersController", ring, close.button, true);
    chapters.SetActive(false);

    // Saves, settings and game files that could not be read: what happened and where their copies
    // are. Tall enough for a pair, the settings and a game file at once, each with its folder.
    GameObject& notice = Layout::Group(&root, "SaveNoticePanel");
    Layout::Card(notice, "SaveNoticeCard", {0, 0}, {13.6f, 9.0f}, kPanelColor, Layout::kPanel);
    title->SaveNoticePanel = &notice;
    title->SaveNoticeTitle =
        &TitleLabel(notice, "SaveNoticeTitle", {0, 3.7f}, 0.5f, 12.6f, Layout::kPanel + 1);
    title->SaveNoticeText =
        &TitleLabel(notice, "SaveNoticeText", {0, 0.1f}, 0.28f, 12.6f, Layout::kPanel + 1);
    Layout::ButtonParts noticeOk =
        TitleButton(notice, "SaveNoticeOk", "", "OK", {0, -3.75f}, kSmallButton,
                    OnTitle([](IntroManager& t) { t.CloseSaveNotice(); }), Layout::kPanel + 2);
    // The button's "OK" is fixed text and its label is not handed to the manager, unlike the title
    // and text above it.
    MakeContext(notice, "SaveNoticeController", {noticeOk.button}, noticeOk.button, true);
    notice.SetActive(false);

    // Screen-space parts: the version, and the title's own cover over everything of the title.
    GameObject& canvas = Layout::MakeCanvas("TitleCanvas", Layout::kContent + 10);
    // Inside the bottom-right corner with a margin, its two lines whole at any window size.
    title->Version =
        &Layout::ScreenLabel(canvas, "Version", "", {1, 0}, {360, 90}, 22, Engine::TextAlignment::Right);
    // Measured from the bottom-right anchor to the middle of the 360 by 90 box: 205 - 180 and 70 -
    // 45 both leave a margin of 25. A change of the box size needs new offsets.
    title->Version->transform().rect.anchoredPosition = {-205, 70};
    // A canvas of its own, one order below kCoverCanvas, keeps this cover apart from the version's
    // canvas and beneath anything placed at kCoverCanvas itself.
    GameObject& coverCanvas = Layout::MakeCanvas("TitleCoverCanvas", Layout::kCoverCanvas - 1);
    Layout::ScreenCover cover = Layout::FullScreen(coverCanvas, "TitleCover", Engine::Color::Black());
    title->Cover = cover.image;

    // The transition manager has to exist before this function runs, as the title is registered
    // only here. Without one the build still completes, with a warning. Each call adds another
    // entry to the list.
    if (TransitionManager* tm = TransitionManager::I())
        tm->StuffTODisableOnOverlay.push_back(&after);
    else
        Engine::Log::Warning("BuildTitleLayout: no TransitionManager in the scene; the settings overlay "
                             "cannot hide the title");

    // Comes after the last reference is stored and the panels are hidden; a field filled below
    // this line would be missing when the manager wakes.
    host.SetActive(true);
    return *title;
}

} // namespace SF
