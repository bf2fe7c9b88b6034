// How the scene flow's screen parts are built: the black cover, the title line, the new-quest
// banner, the quest-completed panel, the saving icon and the overlay. What they do is in
// TransitionManager.cpp.
#include <functional>
#include <string>

#include "app/root/SFManager.h"
#include "app/transitions/TransitionManager.h"
#include "app/ui/Layout.h"
#include "engine/GameObject.h"
#include "framework/input/InputCollectRaise.h"
#include "framework/toolkit/TTAnimation.h"

namespace SF {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vec2;

constexpr Color kPanelColor{0.1f, 0.1f, 0.13f, 0.96f};
constexpr Color kCaptionColor{0.75f, 0.75f, 0.8f, 1};
constexpr Color kNoticeColor{0.16f, 0.1f, 0.1f, 0.97f};
constexpr Color kNoticeBarColor{0.95f, 0.45f, 0.25f, 1};

// The autosave's picture: the UI settings' "SAVING" image, else the bundled one.
std::string SavingIcon() {
    // The first entry with this id wins. A missing SFManager or missing settings falls through to
    // the bundled picture.
    if (const SFManager* root = SFManager::I(); root && root->UISettings)
        for (const auto& named : root->UISettings->NamedImages)
            if (named.Id == "SAVING") return named.Image;
    return "ui/saving";
}

// A rectangle at `anchor` of its parent, `size` in layout px, moved by `offset`.
GameObject& Box(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 size, Vec2 offset = {}) {
    GameObject* o = GameObject::Create(name, &parent);
    // Both anchors sit on one point, so the box does not stretch with its parent and sizeDelta is
    // its real size. An anchor of {0.5, 1} with offset {0, -45} lies 45 px below the middle of the
    // top edge.
    o->transform().rect.anchorMin = anchor;
    o->transform().rect.anchorMax = anchor;
    o->transform().rect.sizeDelta = size;
    o->transform().rect.anchoredPosition = offset;
    return *o;
}

Engine::UIImage& Image(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 size, Color color,
                       Vec2 offset = {}) {
    auto* image = Box(parent, name, anchor, size, offset).AddComponent<Engine::UIImage>();
    image->color = color;
    // Pictures made here are decoration and must not catch the pointer in front of a button.
    image->raycastTarget = false;
    return *image;
}

Engine::UIText& Text(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 size, float fontSize,
                     Vec2 offset = {}, Engine::TextAlignment alignment = Engine::TextAlignment::Center) {
    Engine::UIText& label = Layout::ScreenLabel(parent, name, "", anchor, size, fontSize, alignment);
    // ScreenLabel takes no offset, so the label is moved afterwards. Wrapping keeps long story
    // text within the given width.
    label.transform().rect.anchoredPosition = offset;
    label.SetWordWrapping(true);
    return label;
}

// A panel filling the screen's middle, with its alpha group; hidden.
Engine::CanvasGroup& Panel(GameObject& canvas, const std::string& name, Vec2 size) {
    GameObject& o = Box(canvas, name, {0.5f, 0.5f}, size);
    // The panel is still active when this returns; BuildTransitionLayout switches it off once
    // everything inside has been built. The group is what the manager fades, apart from the
    // wrapper's own group.
    auto* group = o.AddComponent<Engine::CanvasGroup>();
    auto* back = o.AddComponent<Engine::UIImage>();
    back->color = kPanelColor;
    back->raycastTarget = false;
    return *group;
}

// The wrapper whose clip plays when its panel opens: its content fades in.
GameObject& FadeInWrapper(GameObject& panel, const std::string& name) {
    GameObject& o = Box(panel, name, {0.5f, 0.5f}, {0, 0});
    // Overrides the point anchor from Box: anchors on opposite corners with a zero sizeDelta make
    // the wrapper fill its panel, whatever the panel's size.
    o.transform().rect.anchorMin = {0, 0};
    o.transform().rect.anchorMax = {1, 1};
    o.transform().rect.sizeDelta = {0, 0};
    const Engine::Ref<Engine::CanvasGroup> group = o.AddComponent<Engine::CanvasGroup>();
    auto* clip = o.AddComponent<BW::TweenClip>();
    // The getter answers a constant 0, so each play runs from 0 to 1 over 0.4 s, wherever the
    // previous one left the alpha. The captured Ref lets the setter do nothing once the group is
    // gone.
    clip->Build = [group](BW::TweenClip&) {
        return Engine::Tweens().To([] { return 0.0f; },
                                   [group](float a) {
                                       if (group) group->alpha = a;
                                   },
                                   1.0f, 0.4f);
    };
    return o;
}

// A screen-space button (the cover canvas takes the pointer above every world sprite). While its
// panel shows, confirm and back (keys or pad) press it; the focus tints it.
void CloseButton(GameObject& panel, const std::string& name, Vec2 offset, std::function<void()> onClick) {
    GameObject& o = Box(panel, name, {0.5f, 0}, {260, 72}, offset);
    // Added directly and not through Image(), which would turn off the raycast target a button
    // needs for clicks.
    auto* image = o.AddComponent<Engine::UIImage>();
    image->color = {0.93f, 0.9f, 0.84f, 1};
    auto* button = o.AddComponent<UIButtonDefault>();
    button->targetGraphic = image;
    button->colors.selected = {1, 0.72f, 0.4f, 1};
    button->onClick.AddListener(std::move(onClick));
    Engine::UIText& label = Layout::ScreenLabel(o, name + "Text", ">>", {0.5f, 0.5f}, {240, 60}, 36);
    label.color = {0.12f, 0.12f, 0.14f, 1};

    // The controller is a child of the panel, so it is enabled and disabled with it. It stays
    // inactive while being set up because it becomes current on enable, and its reactions must
    // exist by then.
    GameObject* host = GameObject::Create(name + "Controller", &panel);
    host->SetActive(false);
    auto* context = host->AddComponent<BW::InputReactionConfig>();
    context->WhenBecomesCurrentType = BW::InputReactionConfig::WhenBecomesCurrent::ON_ENABLE;
    context->DelayInBecomingCurrent = 0.1f;
    // Two reactions press the same button, so confirm and back run the same onClick as the
    // pointer. FIRE alone takes the focus and belongs to the roll.
    for (BW::InputTypeEvent e : {BW::InputTypeEvent::FIRE, BW::InputTypeEvent::CANCEL}) {
        BW::EventsReaction& r = context->AddReaction();
        r.FiringEvent = e;
        r.BelongsToRoll = e == BW::InputTypeEvent::FIRE;
        r.FocusOnThis = e == BW::InputTypeEvent::FIRE;
        r.LaunchedUIButton = button;
    }
    host->SetActive(true);
}

} // namespace

TransitionManager& BuildTransitionLayout() {
    // Creation order matters on this canvas: what is built later lies in front. The sequence is
    // cover, quest panels, veil, saving icon and notice, and moving a block changes what covers
    // what.
    GameObject& canvas = Layout::MakeCanvas("CoverCanvas", Layout::kCoverCanvas);

    // The black cover takes the pointer only while it can be seen (see LateUpdate); the quest
    // panels come after it, so their buttons stay in front of it.
    Layout::ScreenCover cover = Layout::FullScreen(canvas, "Cover", Color::Black());
    // A child of the cover, so activating the text alone does not show it while the cover is off.
    Engine::UIText& coverText = Text(*cover.object, "CoverText", {0.5f, 0.5f}, {1500, 320}, 64);

    // New-quest banner.
    Engine::CanvasGroup& intro = Panel(canvas, "QuestIntro", {1200, 720});
    GameObject& introWrapper = FadeInWrapper(intro.gameObject(), "QuestRunningWrapper");
    // The header's colour here is provisional, since the manager's default is applied near the
    // end. Its text is a child, so hiding the wrapper hides both.
    Engine::UIImage& header = Image(introWrapper, "QuestIsYourQuestWrapper", {0.5f, 1}, {1200, 90},
                                    {0.16f, 0.16f, 0.2f, 1}, {0, -45});
    Engine::UIText& headerText = Text(header.gameObject(), "QuestIsYourQuest", {0.5f, 0.5f}, {1100, 80}, 40);
    Engine::UIText& questTitle = Text(introWrapper, "QuestTitle", {0.5f, 1}, {1100, 110}, 56, {0, -160});
    // Counting offsets to box centres, the text spans x -530 to 170 and the picture container 200
    // to 520, which leaves 30 px between them. Widening one means moving the other.
    Engine::UIText& questDescription = Text(introWrapper, "QuestDescription", {0.5f, 0.5f}, {700, 300}, 32,
                                            {-180, -30}, Engine::TextAlignment::Left);
    // The picture sits in its own container, 10 px larger on every side, and the manager gets a
    // reference to both.
    GameObject& introPicture =
        Box(introWrapper, "QuestDescriptionImageContainer", {0.5f, 0.5f}, {320, 320}, {360, -30});
    Engine::UIImage& introImage =
        Image(introPicture, "QuestDescriptionImage", {0.5f, 0.5f}, {300, 300}, Color::White());
    // Stands just above the close button: the hint covers 110 to 150 px from the panel's bottom
    // and the button 24 to 96.
    Engine::UIText& hintText = Text(introWrapper, "ClickHint", {0.5f, 0}, {600, 40}, 26, {0, 130});
    hintText.color = kCaptionColor;
    hintText.SetText("...");
    const Engine::Ref<Engine::UIText> hintRef = &hintText;
    auto* hint = hintText.gameObject().AddComponent<BW::TweenClip>();
    // The punch starts from the scale the text has at that moment. If the text is gone, the getter
    // answers a neutral scale of 1 and the setter does nothing.
    hint->Build = [hintRef](BW::TweenClip&) {
        return Engine::Tweens().Punch(
            [hintRef] {
                return hintRef ? hintRef->transform().localScale : Engine::Vec3{1, 1, 1};
            },
            [hintRef](Engine::Vec3 s) {
                if (hintRef) hintRef->transform().localScale = s;
            },
            {0.15f, 0.15f, 0}, 0.6f, 2, 0.5f);
    };

    // Quest-completed panel with the coach-state block.
    Engine::CanvasGroup& done = Panel(canvas, "QuestCompleted", {1400, 860});
    // Everything below hangs on the wrapper, so the opening clip fades it as one. The close button
    // is attached to the panel itself and takes no part in that fade.
    GameObject& doneWrapper = FadeInWrapper(done.gameObject(), "QuestCompletedWrapper");
    Engine::UIText& doneTitle = Text(doneWrapper, "QuestCompletedTitle", {0.5f, 1}, {1300, 90}, 52, {0, -60});
    Engine::UIText& doneStory =
        Text(doneWrapper, "QuestCompletedStory", {0.25f, 1}, {600, 50}, 30, {0, -140});
    Engine::UIText& doneHealth =
        Text(doneWrapper, "QuestCompletedHealth", {0.75f, 1}, {600, 50}, 30, {0, -140});
    Engine::UIText& doneMatches =
        Text(doneWrapper, "QuestCompletedMatches", {0.75f, 0.5f}, {600, 50}, 30, {0, -135});
    for (Engine::UIText* caption : {&doneStory, &doneHealth, &doneMatches})
        caption->color = kCaptionColor;
    // Left column, measured from the panel's middle: the text ends at -160, exactly where the 200
    // px high picture below begins (860 / 2 = 430, and -430 + 170 + 100 = -160).
    Engine::UIText& doneDescription = Text(doneWrapper, "QuestCompletedDescription", {0.25f, 0.5f},
                                           {600, 360}, 30, {0, 20}, Engine::TextAlignment::Left);
    GameObject& donePicture =
        Box(doneWrapper, "QuestCompletedImageContainer", {0.25f, 0}, {260, 200}, {0, 170});
    Engine::UIImage& doneImage =
        Image(donePicture, "QuestCompletedImage", {0.5f, 0.5f}, {240, 180}, Color::White());
    // The right column top to bottom: the team caption, the coach block, the matches caption and
    // the league row under it (below the block's bottom edge), none over another.
    GameObject& coach = Box(doneWrapper, "CoachState", {0.75f, 0.5f}, {600, 350}, {0, 80});
    Engine::UIText& scoreTitle = Text(coach, "CurrentScoreTitle", {0.5f, 1}, {600, 50}, 34, {0, -25});
    Engine::UIText& scoreSubtitle =
        Text(coach, "CurrentScoreTitleSubtitle", {0.5f, 1}, {600, 40}, 24, {0, -65});
    scoreSubtitle.color = kCaptionColor;
    Engine::UIText& scoreLabel = Text(coach, "CurrentScoreLabel", {0.5f, 1}, {600, 60}, 26, {0, -115});
    Engine::UIText& scoreHits = Text(coach, "CurrentScoreHits", {0.5f, 1}, {600, 50}, 40, {0, -170});
    Engine::UIText& levelLabel = Text(coach, "CurrentLevelLabel", {0.5f, 1}, {600, 40}, 24, {0, -225});
    std::vector<Engine::Ref<Engine::UIImage>> dots;
    // Seven dots for levels 0 to 6, where the index in DotLevel is the level. Dot 3 is centred,
    // and dots 0 and 6 sit at -168 and 168; a step of 56 with 36 px dots leaves gaps of 20.
    // Another count needs a new middle index in (i - 3).
    for (int i = 0; i < 7; ++i) {
        Engine::UIImage& dot = Image(coach, "DotLevel" + std::to_string(i), {0.5f, 1}, {36, 36},
                                     {1, 0.55f, 0.2f, 1}, {(i - 3) * 56.0f, -275});
        // All dots start off, so none shows before a level is known.
        dot.gameObject().SetActive(false);
        dots.push_back(&dot);
    }
    Engine::UIText& levelValue = Text(coach, "CurrentLevelValue", {0.5f, 1}, {600, 44}, 30, {0, -325});
    // Anchored to the block's bottom with negative offsets, so this row hangs below the block but
    // moves with it. The two columns are 300 px apart and 290 wide, which leaves 10 px between
    // them.
    Engine::UIText& prestigeTitle =
        Text(coach, "CurrentRankingPrestigeTitle", {0.25f, 0}, {290, 40}, 24, {0, -105});
    Engine::UIText& prestigeNum =
        Text(coach, "CurrentRankingPrestigeNum", {0.25f, 0}, {290, 60}, 44, {0, -160});
    Engine::UIText& wonTitle = Text(coach, "WonPlayedTitle", {0.75f, 0}, {290, 40}, 24, {0, -105});
    Engine::UIText& won = Text(coach, "WonPlayed", {0.75f, 0}, {290, 60}, 44, {0, -160});
    prestigeTitle.color = wonTitle.color = levelLabel.color = kCaptionColor;

    // The veil over both panels, then the saving icon above everything.
    Layout::ScreenCover veil = Layout::FullScreen(canvas, "QuestCompletedCover", Color::Black());
    // The veil lies in front of both close buttons, so it must let the pointer through, both as an
    // image and as a group.
    veil.image->raycastTarget = false;
    veil.group->blocksRaycasts = false;
    veil.object->SetActive(false);
    // Anchored to the bottom right corner: the icon's right edge is 38 px from the screen's side
    // (70 - 32).
    Engine::UIImage& saving = Image(canvas, "Saving", {1, 0}, {64, 64}, Color::White(), {-70, 160});
    saving.sprite = SavingIcon(); // not a blank square while the game saves

    // The notice line at the top, above the cover: a save that failed is told even mid-change.
    GameObject& noticeBox = Box(canvas, "Notice", {0.5f, 1}, {1160, 150}, {-60, -105});
    auto* notice = noticeBox.AddComponent<Engine::CanvasGroup>();
    // The notice can appear over the cover and the panels, and must not swallow clicks meant for
    // what is behind it.
    notice->blocksRaycasts = false;
    auto* noticeBack = noticeBox.AddComponent<Engine::UIImage>();
    noticeBack->color = kNoticeColor;
    noticeBack->raycastTarget = false;
    // An offset of half the bar's width puts it flush with the left edge. The text is shifted
    // right by 10 and starts 36 px after the bar.
    Image(noticeBox, "NoticeBar", {0, 0.5f}, {14, 150}, kNoticeBarColor, {7, 0});
    Engine::UIText& noticeText = Text(noticeBox, "NoticeText", {0.5f, 0.5f}, {1080, 130}, 32, {10, 0});
    noticeText.color = Color::White();
    noticeBox.SetActive(false);

    // The manager wakes once its references are in.
    GameObject* host = GameObject::Create("TransitionManager");
    host->SetActive(false);
    auto* m = host->AddComponent<TransitionManager>();

    // The close buttons reach the scene's manager, not this one: a duplicate destroys itself.
    CloseButton(intro.gameObject(), "QuestIntroClose", {0, 60}, [] {
        // The manager is looked up at the click, so nothing happens if there is none by then.
        if (TransitionManager* tm = TransitionManager::I()) tm->CloseQuestMessage();
    });
    CloseButton(done.gameObject(), "QuestCompletedClose", {0, 60}, [] {
        if (TransitionManager* tm = TransitionManager::I()) tm->CloseQuestDoneFeedback();
    });

    // All references are assigned while the host is inactive, so the manager finds them complete
    // when it wakes. A new part needs its assignment here, before the activation below.
    m->Saving = &saving;
    m->Notice = notice;
    m->NoticeText = &noticeText;
    m->Cover = cover.group;
    m->coverText = &coverText;
    m->QuestIsYourQuestWrapper = &header.gameObject();
    m->QuestIntro = &intro;
    m->QuestRunningWrapper = &introWrapper;
    m->QuestIsYourQuest = &headerText;
    m->QuestTitle = &questTitle;
    m->QuestDescription = &questDescription;
    m->ClickHint = hint;
    m->QuestDescriptionImageContainer = &introPicture;
    m->QuestDescriptionImage = &introImage;
    m->QuestCompleted = &done;
    m->QuestCompletedWrapper = &doneWrapper;
    m->QuestCompletedTitle = &doneTitle;
    m->QuestCompletedStory = &doneStory;
    m->QuestCompletedHealth = &doneHealth;
    m->QuestCompletedMatches = &doneMatches;
    m->QuestCompletedDescription = &doneDescription;
    m->QuestCompletedImageContainer = &donePicture;
    m->QuestCompletedImage = &doneImage;
    // The manager gets the veil's image, not its group, so fading the veil means changing the
    // image's colour alpha.
    m->QuestCompletedCover = veil.image;
    m->CurrentScoreTitle = &scoreTitle;
    m->CurrentRankingPrestigeTitle = &prestigeTitle;
    m->CurrentRankingPrestigeNum = &prestigeNum;
    m->WonPlayedTitle = &wonTitle;
    m->WonPlayed = &won;
    m->CurrentScoreTitleSubtitle = &scoreSubtitle;
    // `dots` is moved from and must not be used after this line.
    m->DotLevel = std::move(dots);
    m->CurrentScoreLabel = &scoreLabel;
    m->CurrentScoreHits = &scoreHits;
    m->CurrentLevelLabel = &levelLabel;
    m->CurrentLevelValue = &levelValue;

    // The banner takes its resting colours from the manager's fields, so a changed default needs
    // no change to the literals above.
    header.color = m->QuestDefaultColor;
    headerText.color = m->QuestDefaultColorText;
    // Panels and cover are switched off before the host is activated, so the manager wakes to a
    // screen where none of them shows.
    intro.gameObject().SetActive(false);
    done.gameObject().SetActive(false);
    cover.object->SetActive(false);
    host->SetActive(true);
    // Read after the activation, because waking decides which manager stays. If another one
    // already holds the scene, the caller gets that one and not `m`, whose object is the
    // duplicate.
    TransitionManager* scene = TransitionManager::I();
    return scene ? *scene : *m;
}

} // namespace SF
