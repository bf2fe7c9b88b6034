// The speech balloon of the stage (and of the room explorer and the inventory chat): it types a
// line page by page, fits its body to each page, and on the stage marks the active speaker's
// balloon and dims the previous one. A click on it asks the staged dialogue to advance. Beside it,
// the choice balloon: one choice slot of a staged dialogue, which takes its choice when clicked.
//
//   Setup(content, ...)            one page
//   Setup(at, contents, ...)       page `at`; the next pages follow by themselves after the
//                                  reading pause and 1.5 s, with the hint shown in between
//   Pages(text, npc)               a line cut into pages that fit this balloon (real metrics)
//   FitImageToText                 the body's height from the number of lines of the text
//   SetNotLastClicked, Hide        the previous speaker's dimmed look; gone
//
// The body is three pieces (BalloonLook): the band that FitImageToText sizes, and caps above and
// below it that follow its edges. The band grows upwards from its lower edge, so the tail keeps
// pointing at its speaker. Every delayed step of a page carries the TweenID and belongs to the
// page: setting the balloon up again, or hiding it, drops the steps of the page it showed (and
// stops its typing), so an old page can never land on a newer one.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/SpriteButton.h"
#include "engine/Math.h"
#include "engine/render/Text.h"
#include "framework/toolkit/TTAnimation.h"
#include "story/TheatreTypes.h"
#include "world/theatre/BalloonPages.h"

namespace SF {

class NPC;

class TheatricalBalloon : public SpriteButton {
  public:
    static constexpr const char* kDefaultTweenId = "BALLOON_TYPE";
    static constexpr float kFirstUseDelay = 0.3f;
    static constexpr float kFitDelay = 0.05f;
    static constexpr float kPageGap = 1.5f;
    static constexpr float kHintDelay = 0.18f;
    static constexpr float kSlide = 0.5f;
    static constexpr float kSlideDelay = 0.2f;
    static constexpr float kDimScale = 0.85f;
    static constexpr float kMobileScale = 1.15f;
    // Sorting orders of body, tail and text: active, and dimmed.
    static constexpr int kActiveOrder = 20, kDimmedOrder = 15;

    // ---- editor references and values
    int Index = 0; // the click-target number on the stage: its card's position + 1
    Engine::Color LastBalloonClicked = Engine::Color::White();
    Engine::Ref<Engine::SpriteRenderer> BackgroundImage; // the band ("Generic/FirstImage")
    Engine::Ref<Engine::WorldText> Content;              // the text ("Generic/FirstText")
    Engine::Ref<Engine::SpriteRenderer> Tip;             // the tail ("Generic/SecondImage")
    Engine::Ref<Engine::SpriteRenderer> CapTop, CapBottom;
    std::string FeedbackSoundID;
    bool IsLeft = false;
    Engine::Ref<BW::TweenClip> ShakeAndResize;    // the clip "Shake"
    Engine::Ref<Engine::GameObject> Hinter;       // optional: more pages follow
    Engine::Ref<Engine::GameObject> AdaptiveTail; // optional: follows the body's lower edge
    // Lines of one page; a longer line is cut into pages (Pages).
    int LinesPerPage = 4;
    bool HasPreviousContent = false;
    float PaddingTop = 1, PaddingBottom = 1, PaddingLeft = 1, PaddingRight = 1; // not read

    // ---- state
    bool clicked = false;
    Engine::Vec3 origPos{}, origScale{1, 1, 1};
    Engine::Vec2 origSize{};
    float origHinterY = 0, origTailY = 0, centerY = 0, centerTailY = 0;
    bool didBalloonAwake = false;

    // The balloon of the staging or the one a test builds; every step checks it is still there.
    void Setup(const std::string& content, NPC* npc, bool forTheatre, std::function<void()> callback);
    void Setup(int at, std::vector<std::string> contents, NPC* npc, bool forTheatre,
               std::function<void()> callback, std::string TweenID = kDefaultTweenId);
    void SetNotLastClicked();
    void FitImageToText(Engine::WorldText* content, const std::string& text, Engine::SpriteRenderer* body);
    void Launched(const std::function<void()>& callback) override;
    void Hide();
    void BalloonAwakeSetup();

    // `text` as this balloon shows it (markup replaced in the speaker's style), cut into pages of
    // LinesPerPage lines at its text's width.
    std::vector<std::string> Pages(const std::string& text, const NPC* npc);
    // The page shown now and how many the line has; on a page that is not the last, a stage click
    // turns the page instead of moving the dialogue on.
    int Page() const { return at_; }
    int PageCount() const { return static_cast<int>(contents_.size()); }
    bool HasMorePages() const { return forTheatre_ && at_ + 1 < PageCount(); }
    void NextPageNow();
    // The last page of the line typed to its end (what a reader waits for before going on).
    bool Done() const { return done_; }

    void OnPointerClick(const Engine::PointerEventData&) override;

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    // `fn` after `seconds` on this balloon, only while the page it was made for is shown.
    void Step(float seconds, std::function<void(TheatricalBalloon&)> fn, const std::string& id);
    void ShowPage();
    void AfterTyping(bool lastPage);
    void SetOrders(int order);
    void SetAlpha(float alpha);
    // A fresh text component in the place of the old one: a typewriter still running on the old
    // one notices it is gone and stops without calling back.
    void FreshContent();
    void PlaceBody();

    std::vector<std::string> contents_;
    int at_ = 0;
    NPC* npc_ = nullptr;
    bool forTheatre_ = false;
    std::function<void()> callback_;
    std::string tweenId_ = kDefaultTweenId;
    unsigned page_ = 0; // bumped by every Setup and Hide
    bool done_ = false;
    bool turning_ = false; // the next Setup turns a page of the same line: it keeps the line's look
    BalloonType type_ = BalloonType::DEFAULT;
    float bodyBottom_ = 0; // the band's lower edge in the balloon's local units, at set-up
    BalloonPager pager_;
};

class TheatricalChoiceBalloon : public SpriteButton {
  public:
    static constexpr float kRearm = 0.5f;
    int Choice = 0; // the output index of the choice (unavailable choices count), set by the staging
    bool clicked = false;

    void Launched(const std::function<void()>& callback) override;
    void OnPointerClick(const Engine::PointerEventData&) override;
};

} // namespace SF
