/*
 * Drives a speech balloon from set-up to hidden: Setup resets the text, picks the look and makes
 * it transparent, then a short delay leads to ShowPage, which fits the body, makes it visible and
 * starts the typewriter. The typewriter's end callbacks either report the line as finished or call
 * NextPageNow, which goes through Setup again for the next page. The steps made by Step and the
 * typing callbacks compare the page number they captured with page_, so raising page_ cancels
 * them. BalloonAwakeSetup has to run before anything else, as the later geometry is worked out
 * from the sizes and positions it records. The choice balloon at the end shares the button base
 * but none of this paging.
 */
#include "world/theatre/TheatricalBalloon.h"

#include <cmath>
#include <utility>

#include "app/audio/SFAudioManager.h"
#include "app/root/SFManager.h"
#include "app/root/UIAssets.h"
#include "app/settings/SettingsConfig.h"
#include "dialogue/LoqVar.h"
#include "engine/Scheduler.h"
#include "framework/debug/Qologger.h"
#include "framework/text/TFX.h"
#include "framework/toolkit/TTScene.h"
#include "story/NPC.h"
#include "story/TheatreTypes.h"
#include "world/theatre/TheatreDialogueManager.h"

namespace SF {

namespace LoqVar = KX::Loquent::LoqVar;
using Engine::Vec2;
using Engine::Vec3;

namespace {

// Falls back to default settings when there is no root or it has none, so a balloon can still type
// without the application around it. The defaults are static, which keeps the returned reference
// valid.
const GlobalUISettings& UISettings() {
    static const GlobalUISettings defaults{};
    const SFManager* root = SFManager::I();
    return root && root->UISettings ? *root->UISettings : defaults;
}

// Both lambdas hold a Ref to the game object rather than the Transform reference, so a tween that
// outlives the balloon reads 0 and writes nothing. Passing the balloon's InstanceId as owner lets
// the KillTarget in Setup stop the slide.
Engine::Tween LocalX(Engine::Transform& t, float to, float seconds, Engine::ObjectId owner) {
    Engine::Ref<Engine::GameObject> o(&t.gameObject());
    return Engine::Tweens()
        .To([o] { return o ? o->transform().localPosition.x : 0.0f; },
            [o](float x) {
                if (o) o->transform().localPosition.x = x;
            },
            to, seconds)
        .SetTarget(owner);
}

void Show(const Engine::Ref<Engine::GameObject>& o, bool shown) {
    if (o) o->SetActive(shown);
}

} // namespace

// ---- one-time set-up

void TheatricalBalloon::Awake() {
    SpriteButton::Awake();
    BalloonAwakeSetup();
}

// Reached from Awake, but also from Pages, Setup and SetNotLastClicked, since each of them may be
// called before Awake has run. The flag makes the later calls harmless: a second pass would
// multiply the mobile scale again (1.15 * 1.15) and record an already moved position as the
// original one.
void TheatricalBalloon::BalloonAwakeSetup() {
    if (didBalloonAwake) return;
    didBalloonAwake = true;
    if (SettingsConfig::Statics().ScaledForMobile)
        transform().localScale = transform().localScale * kMobileScale;
    HasPreviousContent = false;
    SpriteButton::SetupOnAwake();
    // References set in the editor win; the tag search fills only those left empty.
    if (!BackgroundImage)
        if (auto* o = BW::TT::FindObjectChildWithTag(&gameObject(), BW::TT::FirstImage))
            BackgroundImage = o->GetComponent<Engine::SpriteRenderer>();
    if (!Content)
        if (auto* o = BW::TT::FindObjectChildWithTag(&gameObject(), BW::TT::FirstText))
            Content = o->GetComponent<Engine::WorldText>();
    if (!Tip)
        if (auto* o = BW::TT::FindObjectChildWithTag(&gameObject(), BW::TT::SecondImage))
            Tip = o->GetComponent<Engine::SpriteRenderer>();
    // Taken after the mobile scaling, so that when Setup restores origScale the enlargement is
    // kept.
    origScale = transform().localScale;
    origPos = transform().localPosition;
    if (Engine::SpriteRenderer* body = BackgroundImage.Get()) {
        origSize = body->size;
        // Lower edge in local units, with the position taken as the band's centre: centre 0 and
        // height 4 give -2. PlaceBody holds the band to this edge at whatever height it gets.
        bodyBottom_ = body->transform().localPosition.y - origSize.y / 2;
        // World units here, unlike bodyBottom_. ShowPage compares these with the fitted body's
        // world bounds to see how far the lower edge has moved.
        centerY = body->bounds().min().y;
        centerTailY = centerY;
    }
    if (Engine::GameObject* hint = Hinter.Get()) origHinterY = hint->transform().Position().y;
    if (Engine::GameObject* tail = AdaptiveTail.Get()) origTailY = tail->transform().Position().y;
    if (Engine::WorldText* text = Content.Get()) text->SetText("");
}

// ---- pages

std::vector<std::string> TheatricalBalloon::Pages(const std::string& text, const NPC* npc) {
    // Pages may be the first call on a balloon, and Content may only be found by the set-up.
    BalloonAwakeSetup();
    Engine::WorldText* content = Content.Get();
    BW::TFX::RevealCharactersConfig cfg(content, text, 0, 0);
    cfg.ReplaceTagWithColor = true;
    if (npc) {
        const NPCAsset& a = npc->Asset();
        cfg.ReplaceForBoldTagOpen = a.ReplaceForBoldTagOpen;
        cfg.ReplaceForBoldTagClose = a.ReplaceForBoldTagClose;
        cfg.ReplaceForItalicTagOpen = a.ReplaceForItalicTagOpen;
        cfg.ReplaceForItalicTagClose = a.ReplaceForItalicTagClose;
    }
    // Tags are replaced before the split, so the pager measures the text as it will be shown and
    // not the raw markup.
    const std::string shown = BW::TFX::ReplaceTags(cfg);
    // Without a text component there is no font or width to measure with, so the whole line
    // becomes one page.
    if (!content) return {shown};
    Engine::TextLayoutSettings settings;
    settings.fontSize = content->fontSize();
    settings.richText = content->richText();
    settings.wordWrapping = content->wordWrapping();
    settings.wrapWidth = content->width;
    settings.alignment = content->alignment();
    const auto pages = pager_.Split(shown, settings, LinesPerPage);
    return {pages.begin(), pages.end()};
}

void TheatricalBalloon::NextPageNow() {
    // Off the stage too: a balloon nobody clicks on must still reach its last page and call back.
    if (at_ + 1 >= PageCount()) return;
    // Read and cleared by the very next Setup, so it must be set right before that call; left set,
    // it would make a new line keep the old line's type, scale and position.
    turning_ = true;
    // Members are passed to a function that overwrites those same members. This works because
    // Setup takes the contents, callback and id by value; with reference parameters it would move
    // contents_ into itself.
    Setup(at_ + 1, contents_, npc_, forTheatre_, callback_, tweenId_);
}

// ---- showing a page

void TheatricalBalloon::Setup(const std::string& content, NPC* npc, bool forTheatre,
                              std::function<void()> callback) {
    Setup(0, {content}, npc, forTheatre, std::move(callback), kDefaultTweenId);
}

// The Ref covers a destroyed balloon, the page number a changed one: a step made on page_ 4 does
// nothing once Setup has raised it to 5. The number matters most when a page is turned, because
// Setup then skips KillTarget and the old delayed calls still fire.
void TheatricalBalloon::Step(float seconds, std::function<void(TheatricalBalloon&)> fn,
                             const std::string& id) {
    const Engine::Ref<TheatricalBalloon> self(this);
    const unsigned page = page_;
    Engine::Tweens()
        .DelayedCall(seconds,
                     [self, page, fn = std::move(fn)] {
                         if (TheatricalBalloon* b = self.Get(); b && b->page_ == page) fn(*b);
                     })
        .SetId(id)
        .SetTarget(InstanceId());
}

void TheatricalBalloon::Setup(int at, std::vector<std::string> contents, NPC* npc, bool forTheatre,
                              std::function<void()> callback, std::string TweenID) {
    if (TweenID.empty()) TweenID = kDefaultTweenId;
    float d = 0;
    if (!didBalloonAwake) {
        BalloonAwakeSetup();
        // A first use waits 0.3 s and then kFitDelay, 0.35 s in all, before the page shows; later
        // uses wait only 0.05 s.
        d = kFirstUseDelay;
    }
    // A later page of the same line keeps the line's look: the type is read once per line.
    const bool keepType = std::exchange(turning_, false);
    // ShowPage indexes contents_ without a check, so there must be at least one page, even an
    // empty one, and an index out of range goes back to page 0.
    if (contents.empty()) contents.emplace_back();
    if (at < 0 || at >= static_cast<int>(contents.size())) at = 0;
    // Raised before any new Step is made, so steps of the former page fail their check while those
    // made below capture the new number.
    ++page_;
    contents_ = std::move(contents);
    at_ = at;
    npc_ = npc;
    forTheatre_ = forTheatre;
    callback_ = std::move(callback);
    tweenId_ = TweenID;
    done_ = false;

    // Replaces the component Content points to, so the text pointer below has to be fetched after
    // this call.
    FreshContent();
    if (Engine::WorldText* text = Content.Get()) {
        text->SetText("");
        text->color.a = 0;
    }
    HasPreviousContent = true;
    clicked = false;
    Show(Hinter, false);
    Show(AdaptiveTail, false);
    if (BW::TweenClip* shake = ShakeAndResize.Get()) {
        // Stopped first so that the shake starts over instead of running twice when lines follow
        // quickly.
        shake->tween.Kill();
        BW::TT::PlayTween(*shake);
    }
    // A new line starts at the balloon's own size and place: a dimmed balloon that speaks again
    // would otherwise shrink by 0.85 at every turn until it could not be read.
    if (!keepType) {
        // Running slides, the dimming and a pending SetNotLastClicked all have this target. They
        // must stop before the scale and position are restored, or they would go on writing over
        // them. The steps of the new page are created further down and are not affected.
        Engine::Tweens().KillTarget(InstanceId());
        transform().localScale = origScale;
        transform().localPosition = origPos;
    }

    BalloonType type = type_;
    if (!keepType)
        type = type_ = ReadBalloonType(LoqVar::THEATRE_ACTOR_BALLOON_TYPE.Get(), "TheatricalBalloon");
    if (forTheatre) {
        const TheatreDialogueManager* staging = TheatreDialogueManager::I();
        // The enum's number is the index into BalloonTypes and BalloonTips, so both must keep the
        // order of BalloonType.
        const auto i = static_cast<std::size_t>(type);
        const BalloonLook& look = staging ? staging->BalloonTypes[i] : BalloonLookFor(type);
        const std::string& tail = staging ? staging->BalloonTips[i] : BalloonLookFor(type).tail;
        for (auto [part, id] :
             {std::pair{BackgroundImage.Get(), &look.band}, std::pair{CapTop.Get(), &look.top},
              std::pair{CapBottom.Get(), &look.bottom}, std::pair{Tip.Get(), &tail}}) {
            if (!part) continue;
            part->sprite = *id;
            // Brings back the active colour after SetNotLastClicked has tinted the parts.
            part->color = LastBalloonClicked;
        }
        SetOrders(kActiveOrder);
    }
    // SetNotLastClicked switches the tail off, so a balloon that speaks again has to switch it
    // back on.
    if (Engine::SpriteRenderer* tip = Tip.Get()) tip->gameObject().SetActive(true);
    // Emptied once used, so the next line that sets no type does not inherit this one's.
    LoqVar::THEATRE_ACTOR_BALLOON_TYPE.Set("");
    // Has to follow the colour loop, which also copies in an alpha. The balloon stays unseen until
    // ShowPage has fitted it.
    SetAlpha(0);
    if (Engine::WorldText* text = Content.Get()) text->SetMaxVisibleCharacters(Engine::Text::kAllCharacters);
    const std::string id = tweenId_;
    Step(
        d,
        [id](TheatricalBalloon& b) {
            b.Step(
                kFitDelay, [](TheatricalBalloon& bb) { bb.ShowPage(); }, id);
        },
        id);
}

void TheatricalBalloon::ShowPage() {
    const std::string& page = contents_[static_cast<std::size_t>(at_)];
    Engine::SpriteRenderer* body = BackgroundImage.Get();
    // Comes first because the collider and the lower edge below are read from the fitted body.
    // Fitting leaves the full page in the text component, so it is emptied again before typing
    // starts.
    FitImageToText(Content.Get(), page, body);
    if (Engine::WorldText* text = Content.Get()) text->SetText("");
    if (auto* collider = gameObject().GetComponent<Engine::BoxCollider2D>(); collider && body) {
        const Vec3 local = body->transform().localPosition;
        collider->offset = {local.x, local.y};
        // Bounds are in world units but the collider's size is local, hence the division: a band
        // of 3 with two caps of 0.5 is 4 high, which at scale 2 gives 2. A zero scale is replaced
        // by 1 to avoid dividing by zero.
        const Vec3 scale = transform().LossyScale();
        const Engine::Bounds b = body->bounds();
        float height = b.size.y;
        for (const auto& cap : {CapTop, CapBottom})
            if (const Engine::SpriteRenderer* c = cap.Get()) height += c->bounds().size.y;
        collider->size = {b.size.x / (scale.x != 0 ? scale.x : 1), height / (scale.y != 0 ? scale.y : 1)};
    }
    SetAlpha(1);
    const float lowerEdge = body ? body->bounds().min().y : centerY;
    const std::string id = tweenId_;
    if (Hinter)
        Step(
            kHintDelay,
            [lowerEdge](TheatricalBalloon& b) {
                if (Engine::GameObject* hint = b.Hinter.Get()) {
                    Vec3 p = hint->transform().Position();
                    // Moves the hint by as much as the lower edge moved. With origHinterY 1,
                    // centerY -2 and lowerEdge -3 the result is 1 - (-2 + 3) = 0, one unit down
                    // like the edge.
                    p.y = b.origHinterY - (b.centerY - lowerEdge);
                    hint->transform().SetPosition(p);
                }
            },
            id);
    if (AdaptiveTail)
        Step(
            kHintDelay,
            [lowerEdge](TheatricalBalloon& b) {
                if (Engine::GameObject* tail = b.AdaptiveTail.Get()) {
                    Vec3 p = tail->transform().Position();
                    // Same shift as the hint's, then 0.3 higher. It starts from origTailY and not
                    // the current height, so repeated pages do not add up.
                    p.y = b.origTailY - (b.centerTailY - lowerEdge) + 0.3f;
                    tail->transform().SetPosition(p);
                }
            },
            id);
    if (forTheatre_)
        Step(
            kSlideDelay,
            [](TheatricalBalloon& b) {
                // Measured from origPos, so each page of a line aims at the same x and turning
                // pages does not push the balloon further along.
                const float to = b.origPos.x + (b.IsLeft ? kSlide : -kSlide);
                LocalX(b.transform(), to, 0.3f, b.InstanceId()).SetId(b.tweenId_);
            },
            id);

    const GlobalUISettings& ui = UISettings();
    BW::TFX::RevealCharactersConfig cfg(Content.Get(), page, ui.TextCharWriteSpeedSlow,
                                        ui.TextCharInducedPause);
    cfg.FromChar = 0;
    cfg.UseSpecialCharacterRendering = true;
    cfg.ReplaceTagWithColor = true;
    if (!FeedbackSoundID.empty()) cfg.FeedbackSoundID = FeedbackSoundID;
    cfg.TweenID = tweenId_;
    cfg.TypeEase = Engine::Ease::OutQuad;
    if (npc_) {
        const NPCAsset& a = npc_->Asset();
        // Empty replacements and a slowdown of 0 or less leave the typewriter's own defaults in
        // place.
        if (!a.ReplaceForBoldTagOpen.empty()) cfg.ReplaceForBoldTagOpen = a.ReplaceForBoldTagOpen;
        if (!a.ReplaceForBoldTagClose.empty()) cfg.ReplaceForBoldTagClose = a.ReplaceForBoldTagClose;
        if (!a.ReplaceForItalicTagOpen.empty()) cfg.ReplaceForItalicTagOpen = a.ReplaceForItalicTagOpen;
        if (!a.ReplaceForItalicTagClose.empty()) cfg.ReplaceForItalicTagClose = a.ReplaceForItalicTagClose;
        if (a.SlowdownOnSpecialTag > 0) cfg.SlowdownOnSpecialTag = a.SlowdownOnSpecialTag;
    }
    const Engine::Ref<TheatricalBalloon> self(this);
    const unsigned shown = page_;
    const bool last = at_ + 1 >= PageCount();
    const bool onePage = PageCount() == 1;
    // Typing has ended but the reading pause has not. A line of one page calls back here at once;
    // on a longer line the last page only sets done_, and earlier pages show the hint.
    cfg.CallbackOnTypeEnded = [self, shown, last, onePage] {
        TheatricalBalloon* b = self.Get();
        if (!b || b->page_ != shown) return;
        if (last) {
            b->done_ = true;
            if (onePage && b->callback_) b->callback_();
        } else {
            Show(b->Hinter, true);
        }
    };
    // The pause is over. The last page of a longer line calls back now, so a line calls back from
    // one of the two places and not from both. An earlier page waits another kPageGap and then
    // turns itself.
    cfg.CallbackOnCompletionAfterPause = [self, shown, last, onePage] {
        TheatricalBalloon* b = self.Get();
        if (!b || b->page_ != shown) return;
        if (last) {
            if (!onePage && b->callback_) b->callback_();
            return;
        }
        b->Step(
            kPageGap, [](TheatricalBalloon& bb) { bb.NextPageNow(); }, b->tweenId_);
    };
    BW::TFX::RevealCharacters(std::move(cfg));
}

void TheatricalBalloon::FitImageToText(Engine::WorldText* content, const std::string& text,
                                       Engine::SpriteRenderer* body) {
    if (!content || !body) {
        KX::Debugging::Qologger::Log("TheatricalBalloon FitImageToText",
                                     gameObject().name() + ": no text or no body to fit; the size stays");
        return;
    }
    // A single letter gives the height of one line in the current font, the unit by which the
    // page's height is divided.
    content->SetText("a");
    const float h1 = content->textBounds().size.y;
    content->SetText(text);
    const float h2 = content->textBounds().size.y;
    // Written as a negation so that NaN fails too. Going on would divide by zero or convert a
    // non-finite number to int.
    if (!(h1 > 0) || !std::isfinite(h2)) {
        KX::Debugging::Qologger::Log("TheatricalBalloon FitImageToText",
                                     gameObject().name() + ": the text measures nothing; the size stays");
        return;
    }
    // Line heights are summed in float: three lines can come out a hair under three times one.
    const int n = static_cast<int>(h2 / h1 + 1e-3f);
    // The width stays the original one; only the height follows the line count. With origSize.y 2,
    // three lines give 3 * 0.5 * 2 + 3 + 0.6 = 6.6 and one line gives 4.2.
    body->size = {origSize.x, static_cast<float>(n) * 0.5f * origSize.y + 3 + static_cast<float>(n) / 5.0f};
    PlaceBody();
}

void TheatricalBalloon::PlaceBody() {
    Engine::SpriteRenderer* body = BackgroundImage.Get();
    if (!body) return;
    // The band grows upwards from its lower edge; the caps and the text follow it.
    Vec3 p = body->transform().localPosition;
    // With bodyBottom_ -2 and a height of 6 the centre goes to 1 and the top edge to 4. Caps drawn
    // 1 high then sit at 4.5 and -2.5, touching the edges from outside, and the text is centred at
    // 1.
    p.y = bodyBottom_ + body->size.y / 2;
    body->transform().localPosition = p;
    if (Engine::SpriteRenderer* top = CapTop.Get())
        top->transform().localPosition = {p.x, p.y + body->size.y / 2 + top->DrawnSize().y / 2, 0};
    if (Engine::SpriteRenderer* bottom = CapBottom.Get())
        bottom->transform().localPosition = {p.x, p.y - body->size.y / 2 - bottom->DrawnSize().y / 2, 0};
    if (Engine::WorldText* text = Content.Get()) {
        Vec3 t = text->transform().localPosition;
        t.y = p.y;
        text->transform().localPosition = t;
    }
}

void TheatricalBalloon::LateUpdate() {
    // The caps stay on the band's edges whoever resized it.
    Engine::SpriteRenderer* body = BackgroundImage.Get();
    Engine::SpriteRenderer* top = CapTop.Get();
    if (!body || !top) return;
    const float want = body->transform().localPosition.y + body->size.y / 2 + top->DrawnSize().y / 2;
    // Only the top cap is compared, as a sign that the band has changed; PlaceBody then puts
    // everything right. The small tolerance keeps rounding from triggering it every frame.
    if (std::fabs(top->transform().localPosition.y - want) > 1e-4f) PlaceBody();
}

// ---- looks

void TheatricalBalloon::SetOrders(int order) {
    // An active balloon uses 20, 21 and 22, a dimmed one 15, 16 and 17, so even the dimmed text
    // sorts below the active body.
    for (const auto& part : {BackgroundImage, CapTop, CapBottom})
        if (Engine::SpriteRenderer* r = part.Get()) r->sortingOrder = order;
    if (Engine::SpriteRenderer* tip = Tip.Get()) tip->sortingOrder = order + 1;
    if (Engine::WorldText* text = Content.Get()) text->sortingOrder = order + 2;
}

void TheatricalBalloon::SetAlpha(float alpha) {
    for (const auto& part : {BackgroundImage, CapTop, CapBottom, Tip})
        if (Engine::SpriteRenderer* r = part.Get()) r->color.a = alpha;
    if (Engine::WorldText* text = Content.Get()) text->color.a = alpha;
}

void TheatricalBalloon::FreshContent() {
    Engine::WorldText* old = Content.Get();
    if (!old) return;
    // Copied from the old component, so font, width and colour carry over; it must therefore be
    // created before the old one is destroyed. Pointers taken from Content earlier are stale
    // afterwards.
    Engine::WorldText* fresh = old->gameObject().AddComponent<Engine::WorldText>(*old);
    fresh->SetText("");
    fresh->SetMaxVisibleCharacters(Engine::Text::kAllCharacters);
    Engine::GameObject::Destroy(old);
    Content = fresh;
}

// Leaves page_ alone, so a page still typing carries on and can call back while the balloon is
// dimmed. The work goes through a delayed call even at 0 s, and a new line's Setup cancels it if
// it is still waiting.
void TheatricalBalloon::SetNotLastClicked() {
    float d = 0;
    if (!didBalloonAwake) {
        BalloonAwakeSetup();
        d = kFirstUseDelay;
    }
    const Engine::Ref<TheatricalBalloon> self(this);
    Engine::Tweens()
        .DelayedCall(d,
                     [self] {
                         TheatricalBalloon* b = self.Get();
                         if (!b) return;
                         if (BW::TweenClip* shake = b->ShakeAndResize.Get()) shake->tween.Kill();
                         // Slides to the other side of origPos than ShowPage does: a left balloon
                         // goes from +0.5 to -0.5.
                         LocalX(b->transform(), b->origPos.x + (b->IsLeft ? -kSlide : kSlide), 0.5f,
                                b->InstanceId());
                         // Starts from the current scale, so on mobile 1.15 becomes 0.9775;
                         // dimming twice without a new line in between shrinks it twice.
                         const float to = b->transform().localScale.x * kDimScale;
                         Engine::Ref<Engine::GameObject> o(&b->gameObject());
                         Engine::Tweens()
                             .To([o] { return o ? o->transform().localScale : Vec3{}; },
                                 [o](Vec3 v) {
                                     if (o) o->transform().localScale = v;
                                 },
                                 Vec3{to, to, to}, 0.2f)
                             .SetTarget(b->InstanceId());
                         const Engine::Color dim = b->GetDefaultColor();
                         for (const auto& part : {b->BackgroundImage, b->CapTop, b->CapBottom, b->Tip})
                             if (Engine::SpriteRenderer* r = part.Get()) {
                                 // Only the tint changes; a part that is still transparent stays
                                 // so.
                                 const float a = r->color.a;
                                 r->color = dim;
                                 r->color.a = a;
                             }
                         b->SetOrders(kDimmedOrder);
                         if (Engine::SpriteRenderer* tip = b->Tip.Get()) tip->gameObject().SetActive(false);
                     })
        .SetTarget(InstanceId());
}

void TheatricalBalloon::Hide() {
    ++page_; // the steps of the page it showed go with it
    done_ = false;
    FreshContent();
    // Setup makes no matching SetActive(true), so whoever shows the balloon again has to activate
    // the object.
    gameObject().SetActive(false);
}

// ---- clicks

void TheatricalBalloon::Launched(const std::function<void()>& callback) {
    if (clicked || Disabled()) return;
    if (HasMorePages()) {
        // Turning raises page_, which also drops the automatic turn that may be waiting; otherwise
        // one click could skip a page. Neither the staging nor the callback hears of this click.
        NextPageNow();
        return;
    }
    // Set before the staging is told, because its answer may be a new Setup of this balloon, which
    // clears the flag; setting it afterwards would leave the new line deaf to clicks.
    clicked = true;
    if (TheatreDialogueManager* staging = TheatreDialogueManager::I()) staging->BalloonClicked(Index);
    if (callback) callback();
}

void TheatricalBalloon::OnPointerClick(const Engine::PointerEventData&) {
    Launched(nullptr);
}

// One click takes the choice, and further clicks are ignored for kRearm (0.5 s). No Setup clears
// the flag here, so the delayed call does it.
void TheatricalChoiceBalloon::Launched(const std::function<void()>& callback) {
    if (clicked || Disabled()) return;
    clicked = true;
    if (!InhibitSoundOnPressed) {
        const std::string id = PressedSoundID.empty() ? std::string("PRESSED") : PressedSoundID;
        // The button's PlaySound hook takes precedence when one is installed; otherwise the audio
        // manager plays the sound directly.
        if (SpriteButton::PlaySound)
            SpriteButton::PlaySound(id);
        else
            SFAudioManager::Play(id, false);
    }
    const Engine::Ref<TheatricalChoiceBalloon> self(this);
    Engine::Tweens()
        .DelayedCall(kRearm,
                     [self] {
                         if (TheatricalChoiceBalloon* c = self.Get()) c->clicked = false;
                     })
        .SetTarget(InstanceId());
    if (TheatreDialogueManager* staging = TheatreDialogueManager::I()) staging->Chosen(Choice);
    if (callback) callback();
}

void TheatricalChoiceBalloon::OnPointerClick(const Engine::PointerEventData&) {
    Launched(nullptr);
}

} // namespace SF
