/*
 * Runs the black cover between scenes and the panels above it as a chain of timers and tween
 * completions, with boolean flags that turn away repeated calls. ShowCoverMessage starts the
 * chain, AfterCoverStands picks the quest-completed panel or the title, and the two Close methods
 * resume it where it waits for the player. The caller's callback is parked in
 * callbackAfterQuestIntro and taken out just before FadeOutCover clears the screen.
 * ShowAfterBlack, JustCover and InstantCover drive the same cover by shorter roads. Story text
 * arrives through LoqVar and is emptied once used, while Statics() carries what must outlive a
 * scene.
 */
#include "app/transitions/TransitionManager.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <utility>

#include "app/audio/SFAudioManager.h"
#include "app/root/AppLifetime.h"
#include "app/root/SFManager.h"
#include "app/root/UIAssets.h"
#include "app/ui/Layout.h"
#include "dialogue/I18n.h"
#include "dialogue/LoqVar.h"
#include "engine/Log.h"
#include "engine/Strings.h"
#include "engine/Time.h"
#include "engine/audio/AudioManager.h"
#include "engine/ui/Button.h"
#include "framework/Hooks.h"
#include "framework/text/TFX.h"
#include "framework/toolkit/TT.h"

namespace SF {

namespace Log = Engine::Log;
namespace LoqVar = KX::Loquent::LoqVar;

namespace {

// A UI string, or its key when the strings are not ready (a cover must never stall on a label).
template <class... Values> std::string Tr(const char* key, const Values&... values) {
    try {
        return BW::I18n::T(key, values...);
    } catch (const std::exception& e) {
        Log::Warning(std::string("TransitionManager: no UI string for ") + key + " (" + e.what() + ")");
        return key;
    }
}

// The fallback is a static, so the returned reference stays valid when there is no SFManager or it
// has no UISettings yet.
const GlobalUISettings& UISettings() {
    static const GlobalUISettings defaults{};
    const SFManager* root = SFManager::I();
    return root && root->UISettings ? *root->UISettings : defaults;
}

// The title's typing settings.
void Type(Engine::UIText* label, const std::string& text, BW::TFX::RevealAnimationStyle style,
          std::function<void()> onTypeEnded, std::function<void()> afterPause) {
    // Callers hang their next step on these callbacks, so without a label both run at once, in the
    // usual order. Otherwise typingQuestIntro, for one, would stay true and CloseQuestMessage
    // would keep returning early.
    if (!label) {
        if (onTypeEnded) onTypeEnded();
        if (afterPause) afterPause();
        return;
    }
    const GlobalUISettings& ui = UISettings();
    BW::TFX::RevealCharactersConfig cfg(label, text, ui.TextCharWriteSpeedFast, ui.TextCharInducedPause);
    cfg.TypeEase = Engine::Ease::OutQuad;
    cfg.RevealStyle = style;
    cfg.FromChar = 0;
    cfg.CallbackOnTypeEnded = std::move(onTypeEnded);
    cfg.CallbackOnCompletionAfterPause = std::move(afterPause);
    BW::TFX::RevealCharacters(std::move(cfg));
}

// The task image of that name; none (and a log line) when the catalogue has none.
std::optional<std::string> TaskImage(const std::string& name) {
    // No root or no catalogue gives nullopt silently, while a lookup that throws is logged first.
    // Callers take nullopt as the sign to hide the picture's container.
    const SFManager* root = SFManager::I();
    if (!root || !root->TaskImages) return std::nullopt;
    try {
        return root->TaskImages->GetImageByName(name, root->Production).Image;
    } catch (const std::exception& e) {
        Log::Error(std::string("TransitionManager: ") + e.what());
        return std::nullopt;
    }
}

// A missing carrier, or one without a TweenClip, is skipped, so a layout may leave the animation
// out.
void PlayClip(Engine::GameObject* carrier) {
    if (!carrier) return;
    if (auto* clip = carrier->GetComponent<BW::TweenClip>()) BW::TT::PlayTween(*clip);
}

void SetLabel(const Engine::Ref<Engine::UIText>& label, const std::string& text) {
    if (label) label->SetText(text);
}

using Engine::Strings::Upper;

} // namespace

// ---- instance and statics

TransitionManager* TransitionManager::I() {
    return TheApp().Transition.instance.Get();
}

std::optional<std::string>& TransitionManager::latestShownCompletedFor() {
    return Statics().latestShownCompletedFor;
}

// Wraps a step that runs later: it holds a Ref instead of a bare this and does nothing once the
// manager is gone. Timers and tweens can outlast the scene, so a delayed step that touches members
// goes through here.
std::function<void()> TransitionManager::Alive(std::function<void(TransitionManager&)> fn) {
    return [self = Engine::Ref<TransitionManager>(this), fn = std::move(fn)] {
        if (TransitionManager* m = self.Get()) fn(*m);
    };
}

void TransitionManager::Awake() {
    // The first manager keeps the slot. The flag is set before Destroy because Start and OnDestroy
    // may still run on this copy, and both test it to leave the shared state alone.
    if (TransitionManager* other = I(); other && other != this) {
        duplicate_ = true;
        Log::Warning("TransitionManager DUPLICATED!");
        Engine::GameObject::Destroy(&gameObject());
        return;
    }
    Statics().instance = this;
    SetShown(Saving.Get(), false);
    if (Notice) SetShown(&Notice->gameObject(), false);
    SetLabel(coverText, "");
    // Start switches the UI sounds off and this call switches them on again, so they stay mute for
    // roughly the scene's first second.
    After(1, [] { BW::TT::UISfxOn(); });
    if (Engine::Scenes::ActiveSceneName() != "Intro" && Cover) {
        Cover->alpha = 1;
        ShowCover();
    }
}

void TransitionManager::Start() {
    if (duplicate_) return;
    // Outside production both time scales are left alone, so a changed speed carries over into the
    // next scene.
    if (InProduction()) {
        Engine::Time::SetTimeScale(1);
        Engine::Time::SetTweenTimeScale(1);
    }
    // Muffling never survives a scene change: count 0, state DEFAULT, the mixer at its default.
    BW::TT::ResetMusicMuffling();
    SetShown(QuestIntro.Get(), false);
    // This can set the flag but never clears it, so one scene with KeepSafeMode is enough.
    // ShowCoverMessage reads it back when it resets TweenSafeMode.
    if (const SFManager* root = SFManager::I(); root && root->KeepSafeMode) wasUsingSafeMode() = true;
    // The black cover put up in Awake counts as unused until a cover message claims it, which is
    // what lets HideCoverIfUnused remove it.
    coverInUse = false;
    BW::TT::UISfxOff();
    Engine::TheAudio().FadeOutAllSources(1.5f);
    // The exchange empties the pending text before it is shown, so the next scene does not show
    // the same notice again.
    if (!Statics().pendingNotice.empty()) ShowNotice(std::exchange(Statics().pendingNotice, {}));
    // Taken out and cleared before it runs, so a continuation that asks for another reload can
    // store a new one without losing it. It comes last in Start because it may open a cover
    // message, whose coverInUse the lines above would reset.
    if (auto pending = std::move(Statics().afterReload)) {
        Statics().afterReload = nullptr;
        Engine::Guarded("TransitionManager: continuation of the reload", pending);
    }
}

void TransitionManager::OnDestroy() {
    // A duplicate, or a manager that no longer holds the slot, must not wipe the entry of the live
    // one.
    if (!duplicate_ && Statics().instance.Get() == this) Statics().instance = {};
}

// ---- open-panel count

void TransitionManager::NumberOfOpenPanelsAdd() {
    ++NumberOfNoTickOpenPanels;
    if (DramaturgServices* d = DramaturgServices::I()) d->DoTick = false;
}

// Each Add needs its own Decrease: with two panels open, the first Decrease goes from 2 to 1 and
// the tick stays off, the second reaches 0 and turns it on. A surplus call is held at 0, so the
// next Add still counts from 1.
void TransitionManager::NumberOfOpenPanelsDecrease() {
    --NumberOfNoTickOpenPanels;
    if (NumberOfNoTickOpenPanels <= 0) {
        NumberOfNoTickOpenPanels = 0;
        if (DramaturgServices* d = DramaturgServices::I()) d->DoTick = true;
    }
}

void TransitionManager::ResetNumberOfOpenPanels() {
    // DoTick is not touched here; a caller that also wants the story to tick again has to see to
    // that itself.
    NumberOfNoTickOpenPanels = 0;
}

// ---- cover message

void TransitionManager::ShowCoverMessage(const std::string& message, std::function<void()> callback,
                                         bool resetMessage, bool delayText) {
    // Stored before the guards, so a call turned away while a message is running still replaces
    // the callback which that message will run at its end.
    callbackAfterQuestIntro = std::move(callback);
    if (showingCoverMessage) return;
    const float now = Engine::Time::time();
    // Turns away repeats after showingCoverMessage is cleared but while the title or a panel may
    // still be up. With a start at 20.0, a call at 22.5 returns and one at 23.5 passes.
    // FadeOutCover resets the time to 0, which the first test reads as no message running.
    if (showingCover > 1 && now - showingCover < kRepeatGuardSeconds) return;
    showingCoverMessage = true;
    showingCover = now;
    if (!InProduction() && BW::SimpleGameManager::TweenSafeMode)
        After(2, [] { BW::SimpleGameManager::TweenSafeMode = TransitionConfig::wasUsingSafeMode(); });
    Transitioning = true;
    coverInUse = true;
    // Paired with the Decrease in FadeOutCover. A road that ends a cover message without going
    // through there would leave the story's tick stopped.
    NumberOfOpenPanelsAdd();

    editedMessage = message;
    // A title equal to the remembered one shrinks to "...", which also cuts its standing time from
    // 3.5 s to 1 s. The memory is updated just when resetMessage is set, and with the full text
    // rather than the dots, so a third identical call is shortened too. A training match overrides
    // either result below.
    if (!message.empty() && message == lastShownMessage()) editedMessage = "...";
    if (resetMessage) lastShownMessage() = message;
    if (MatchManagerServices* match = MatchManagerServices::I(); match && match->IsTraining)
        editedMessage = Tr("TRAINING_MATCH_TITLE");

    SetLabel(coverText, "");
    Engine::Guarded("TransitionManager: stopping the ambient sounds",
                    [] { Engine::TheAudio().StopGroup(Engine::AudioGroup::Ambient); });
    ShowCover();
    FadeGroup(Cover, 1, 0).OnComplete(Alive([delayText](TransitionManager& m) {
        m.After(delayText ? 1.2f : 0.0f, m.Alive([](TransitionManager& mm) { mm.AfterCoverStands(); }));
    }));
}

void TransitionManager::AfterCoverStands() {
    showingCoverMessage = false;
    const DramaturgServices* director = DramaturgServices::I();
    const auto latest = director ? director->LatestCompletedQuestFacts() : std::nullopt;
    // An empty optional differs from any id, so the first completed quest passes. The id is stored
    // before the inhibit test, so a quest whose panel is suppressed counts as shown and does not
    // come up at a later cover.
    if (latest && latestShownCompletedFor() != latest->Id) {
        latestShownCompletedFor() = latest->Id;
        if (!LoqVar::QUEST_INHIBIT_FEEDBACK.Get()) {
            // The chain pauses here. CloseQuestDoneFeedback picks it up again with the title kept
            // in editedMessage.
            ShowQuestCompleted(*latest);
            return;
        }
        // The inhibit flag is good for one quest. The completion text goes with it, or it would
        // turn up on the panel of the next completed quest.
        LoqVar::QUEST_INHIBIT_FEEDBACK.Set(false);
        LoqVar::QUEST_COMPLETED.Set("");
    }
    ShowTitleOrQuest(editedMessage);
}

void TransitionManager::ShowTitleOrQuest(const std::string& text) {
    SetShown(QuestIntro.Get(), false);
    SetShown(QuestCompleted.Get(), false);
    SetShown(coverText.Get(), false);
    // The veil starts opaque and clears over 0.7 s, hiding the swap of panels beneath it. Coming
    // from CloseQuestDoneFeedback it is already opaque, so there is no jump.
    if (QuestCompletedCover) {
        QuestCompletedCover->color.a = 1;
        SetShown(QuestCompletedCover.Get(), true);
        FadeImage(QuestCompletedCover, 0, 0.7f);
    }
    // The description decides the branch: any text means a new quest. ShowQuestTitles empties it
    // when it types it, so the following cover message gets the plain title again.
    if (LoqVar::QUEST_META_DESCRIPTION.Get().empty()) {
        ShowTitle(text);
        return;
    }
    // Emptied now because typing starts a little later, and the previous quest's text would be
    // visible until then.
    SetLabel(QuestTitle, "");
    SetLabel(QuestDescription, "");
    SetLabel(QuestIsYourQuest, Tr("NEW_QUEST"));
    SetShown(QuestIsYourQuestWrapper, true);
    if (QuestIsYourQuestWrapper)
        if (auto* header = QuestIsYourQuestWrapper->GetComponent<Engine::UIImage>())
            header->color = NewQuestColor;
    if (QuestIsYourQuest) QuestIsYourQuest->color = NewQuestColorText;
    SetShown(QuestDescriptionImageContainer, false);
    ShowQuestTitles(text);
}

void TransitionManager::ShowTitle(const std::string& text) {
    PlaySceneAndSFXAudio();
    SetShown(QuestIntro.Get(), false);
    SetShown(coverText.Get(), true);
    FadeText(coverText, 1, 0.7f);
    After(0.3f, Alive([text](TransitionManager& m) {
              Type(m.coverText.Get(), text, BW::TFX::RevealAnimationStyle::RESIZE, {}, {});
          }));
    // The wait counts from here and not from the end of the typing, which itself starts 0.3 s in.
    // A normal title is therefore gone after 3.5 s plus the 0.2 s text fade, and the cover is
    // clear 0.5 s later, at about 4.2 s. A longer title does not extend this.
    const float wait = (text.empty() || text == "...") ? kShortTitleSeconds : kTitleSeconds;
    After(wait, Alive([](TransitionManager& m) {
              // Runs while the cover is still black, so whatever the callback changes in the scene
              // is not seen happening.
              m.RunCallbackAfterQuestIntro();
              m.FadeText(m.coverText, 0, 0.2f).OnComplete(m.Alive([](TransitionManager& mm) {
                  mm.FadeOutCover();
              }));
          }));
}

void TransitionManager::ShowQuestTitles(const std::string& text) {
    // Blocks CloseQuestMessage until the description is fully typed; the innermost callback below
    // clears it.
    typingQuestIntro = true;
    SFAudioManager::Play("NEW_QUEST", false);
    After(3, Alive([](TransitionManager& m) { m.PlaySceneAndSFXAudio(); }));
    const std::string image = LoqVar::QUEST_META_DESCRIPTION_IMAGE.Get();
    if (image.empty()) {
        SetShown(QuestDescriptionImageContainer, false);
    } else {
        const auto sprite = TaskImage(image);
        if (sprite && QuestDescriptionImage) QuestDescriptionImage->sprite = *sprite;
        SetShown(QuestDescriptionImageContainer, sprite.has_value());
        // Cleared even when the lookup failed, so the next quest does not inherit this picture's
        // name.
        LoqVar::QUEST_META_DESCRIPTION_IMAGE.Set("");
    }
    SetShown(QuestIntro.Get(), true);
    PlayClip(QuestRunningWrapper.Get());
    FadeText(QuestTitle, 1, 0.7f);
    After(0.3f, Alive([text](TransitionManager& m) {
              Type(m.QuestTitle.Get(), text, BW::TFX::RevealAnimationStyle::RESIZE, {},
                   m.Alive([](TransitionManager& mm) {
                       SetLabel(mm.QuestDescription, "");
                       // Read and emptied only once the title's typing and its pause are over. If
                       // the manager goes away before that, the description stays set and the next
                       // cover message still announces the quest.
                       const std::string description = LoqVar::QUEST_META_DESCRIPTION.Get();
                       LoqVar::QUEST_META_DESCRIPTION.Set("");
                       Type(mm.QuestDescription.Get(), description, BW::TFX::RevealAnimationStyle::NONE,
                            mm.Alive([](TransitionManager& m3) { m3.typingQuestIntro = false; }), {});
                       if (BW::TweenClip* hint = mm.ClickHint.Get()) BW::TT::PlayTween(*hint);
                   }));
          }));
}

void TransitionManager::ShowQuestCompleted(const DramaturgServices::CompletedQuestFacts& quest) {
    // Blocks CloseQuestDoneFeedback until the completion text is fully typed.
    typingQuestCompleted = true;
    if (QuestCompletedCover) {
        QuestCompletedCover->color.a = 1;
        SetShown(QuestCompletedCover.Get(), true);
    }
    SetShown(QuestIntro.Get(), false);
    SetShown(QuestCompleted.Get(), false);
    SetShown(coverText.Get(), false);
    const std::string completion = LoqVar::QUEST_COMPLETED.Get();
    LoqVar::QUEST_COMPLETED.Set("");
    // Both strings are captured by value: quest refers to a local of AfterCoverStands that no
    // longer exists when this runs, and QUEST_COMPLETED has just been emptied.
    After(0.3f, Alive([completion, sprite = quest.SpriteSaved](TransitionManager& m) {
              m.FadeImage(m.QuestCompletedCover, 0, 0.7f);
              SFAudioManager::Play("QUEST_COMPLETED", false);
              SetShown(m.QuestCompleted.Get(), true);
              PlayClip(m.QuestCompletedWrapper.Get());
              SetLabel(m.QuestCompletedTitle, Tr("QUEST_COMPLETED"));
              SetLabel(m.QuestCompletedStory, Tr("QUEST_COMPLETED_STORY"));
              SetLabel(m.QuestCompletedHealth, Tr("QUEST_COMPLETED_HEALTH"));
              SetLabel(m.QuestCompletedMatches, Tr("QUEST_COMPLETED_MATCHES"));
              if (sprite.empty()) {
                  SetShown(m.QuestCompletedImageContainer, false);
              } else {
                  const auto image = TaskImage(sprite);
                  if (image && m.QuestCompletedImage) m.QuestCompletedImage->sprite = *image;
                  SetShown(m.QuestCompletedImageContainer, image.has_value());
              }
              Type(m.QuestCompletedDescription.Get(), completion, BW::TFX::RevealAnimationStyle::RESIZE,
                   m.Alive([](TransitionManager& mm) { mm.typingQuestCompleted = false; }), {});

              SetLabel(m.CurrentScoreTitle, Tr("COACH_STATE_TITLE"));
              SetLabel(m.CurrentScoreTitleSubtitle, Tr("COACH_STATE_SUBTITLE"));
              if (const StoryOutcomeServices* outcome = StoryOutcomeServices::I()) {
                  const int hits = outcome->Hits();
                  const int opportunities = outcome->Opportunities();
                  SetLabel(m.CurrentScoreLabel, Tr("COACH_SCORE_DESC", hits, opportunities));
                  SetLabel(m.CurrentScoreHits, std::to_string(hits) + " / " + std::to_string(opportunities));
                  // Dots and label share the clamped level, so exactly the dot with that index is
                  // lit: a value of 8 becomes 6 and shows DotLevel[6], a negative one shows
                  // DotLevel[0].
                  const int level = std::clamp(outcome->GetLevelNormalized_0_6(), 0, 6);
                  for (std::size_t i = 0; i < m.DotLevel.size(); ++i)
                      SetShown(m.DotLevel[i].Get(), static_cast<int>(i) == level);
                  SetLabel(m.CurrentLevelValue, outcome->GetLabelForNormLevel(level));
              }
              SetLabel(m.CurrentLevelLabel, Tr("CURRENT_COACH_TEAM_RELATIONSHIP"));
              SetLabel(m.CurrentRankingPrestigeTitle, Tr("STANDINGS_YOUR_PRESTIGE"));
              SetLabel(m.WonPlayedTitle, Tr("WON_PLAYED_TITLE"));
              if (const TeamServices* home = TeamServices::Home()) {
                  SetLabel(m.CurrentRankingPrestigeNum, std::to_string(home->TeamPrestigeLevel()));
                  // The second number is the match number less one: with 3 wins and match number 5
                  // the text receives 3 and 4.
                  SetLabel(m.WonPlayed, Tr("WON_PLAYED_%%", home->WonCount(), home->MatchNumber() - 1));
              }
          }));
}

// Music named by the story in MUSIC_PLAY goes before the scene's own SceneMusicID and is used
// once. The scene name is upper-cased first, so "World" and "WORLD" both take the random fade
// instead of the crossfade.
void TransitionManager::PlaySceneAndSFXAudio() {
    const bool world = Upper(Engine::Scenes::ActiveSceneName()) == "WORLD";
    auto play = [world](const std::string& id) {
        if (world)
            SFAudioManager::FadeInOutRandom(id, 1);
        else
            SFAudioManager::Crossfade(id, true, 1.5f);
    };
    if (!LoqVar::MUSIC_PLAY.Get().empty()) {
        After(0.3f, [play] {
            // Read again when the timer fires, so a change made during the 0.3 s wins. If two such
            // timers are pending, the second finds the value empty and starts nothing.
            const std::string id = LoqVar::MUSIC_PLAY.Get();
            LoqVar::MUSIC_PLAY.Set("");
            if (!id.empty()) play(id);
        });
    } else if (!SceneMusicID.empty()) {
        After(0.3f, [play, id = SceneMusicID] { play(id); });
    }
    if (!SceneSFXID.empty()) SFAudioManager::PlayFromRandom(SceneSFXID);
}

void TransitionManager::RunCallbackAfterQuestIntro() {
    // Moved out and cleared before the call, since the callback may itself start a cover message
    // and store a new one. A second call finds nothing and returns, so each stored callback runs
    // at most once.
    if (auto callback = std::move(callbackAfterQuestIntro)) {
        callbackAfterQuestIntro = nullptr;
        callback();
    }
}

void TransitionManager::CloseQuestDoneFeedback() {
    // The close flag holds for 2 s, longer than the 0.7 s veil and 0.5 s pause that follow, so
    // repeated clicks cannot start the title twice.
    if (typingQuestCompleted || closingQDF) return;
    closingQDF = true;
    if (QuestCompletedCover) {
        QuestCompletedCover->color.a = 0;
        SetShown(QuestCompletedCover.Get(), true);
    }
    FadeImage(QuestCompletedCover, 1, 0.7f).OnComplete(Alive([](TransitionManager& m) {
        m.After(0.5f, m.Alive([](TransitionManager& mm) { mm.ShowTitleOrQuest(mm.editedMessage); }));
    }));
    After(2, Alive([](TransitionManager& m) { m.closingQDF = false; }));
}

void TransitionManager::CloseQuestMessage() {
    if (typingQuestIntro) return;
    SetShown(QuestIntro.Get(), false);
    // A second close within 2 s runs a callback stored in the meantime, if there is one, but
    // starts no further fade. Another FadeOutCover would give back an open panel that this message
    // does not own.
    if (closingQM) {
        RunCallbackAfterQuestIntro();
        return;
    }
    closingQM = true;
    RunCallbackAfterQuestIntro();
    FadeOutCover();
    After(2, Alive([](TransitionManager& m) { m.closingQM = false; }));
}

void TransitionManager::IntroduceTheDialogue() {
    const std::string title = LoqVar::THEATRE_TITLE.Get();
    // Without a title there is no cover message, and so the episode is not started from here
    // either.
    if (title.empty()) return;
    ShowCoverMessage(
        title,
        [] {
            // Looked up when the title ends, not when the cover starts, so the episode in focus at
            // that moment is the one played.
            DramaturgServices* director = DramaturgServices::I();
            TheatreDialogueServices* episode =
                director ? director->FocusedEpisodeOnTransition.Get() : nullptr;
            if (!episode) return;
            if (TheatreDialogueManagerServices* theatre = TheatreDialogueManagerServices::I())
                theatre->StartDialogue(episode->TheDialogue());
            else
                Log::Error("IntroduceTheDialogue: no theatre dialogue manager to start the episode");
        },
        false, false);
}

// An empty title is not turned away here, unlike in IntroduceTheDialogue: it stands for the short
// second and the match starts all the same.
void TransitionManager::IntroduceTheMatch() {
    ShowCoverMessage(
        LoqVar::MATCH_TITLE.Get(),
        [] {
            if (InfosManagerServices* infos = InfosManagerServices::I())
                infos->StartMatch();
            else
                Log::Error("IntroduceTheMatch: no match-day flow to start the match");
        },
        false, false);
}

// ---- cover

void TransitionManager::LateUpdate() {
    // A scene starts black before anything holds Transitioning: nothing hidden under the cover may
    // be clicked, and once it is clear it lets the pointer through.
    Engine::CanvasGroup* cover = Cover.Get();
    if (!cover) return;
    // Worked out afresh from the cover's real state, so the fades need not switch clicks on and
    // off themselves. The small threshold makes a leftover alpha of 0.0005 count as clear.
    const bool seen = cover->gameObject().activeInHierarchy() && cover->alpha > 0.001f;
    cover->blocksRaycasts = seen;
    if (auto* image = cover->gameObject().GetComponent<Engine::UIImage>()) image->raycastTarget = seen;
}

void TransitionManager::FadeOutCover() {
    TheApp().Statics.DidScaleOnUpdate = false;
    // A call during a running fade starts no second one but still gives back one open panel, so
    // two messages that end in the same fade leave the count balanced.
    if (fadingOutCover) {
        NumberOfOpenPanelsDecrease();
        return;
    }
    fadingOutCover = true;
    HideSelectedMarker();
    auto restoreMarker = Alive([](TransitionManager& m) {
        if (Engine::SpriteRenderer* marker = m.justHidden.Get()) marker->color.a = 1;
    });
    // The marker comes back through the camera's zoom when there is a camera; without one it is
    // restored at once, or it would stay invisible.
    if (DirectorServices* camera = DirectorServices::GetInstance())
        camera->ZoomInEnteringScene(2, restoreMarker);
    else
        restoreMarker();
    // The flags are released when the cover is clear, not when the fade starts, so Transitioning
    // stays true through the half second. Setting showingCover to 0 also ends the repeat guard.
    // The banner's colours go back to their defaults because ShowTitleOrQuest tinted them for a
    // new quest.
    FadeGroup(Cover, 0, 0.5f).OnComplete(Alive([](TransitionManager& m) {
        SetShown(m.Cover.Get(), false);
        SetShown(m.QuestIsYourQuestWrapper, false);
        if (m.QuestIsYourQuestWrapper)
            if (auto* header = m.QuestIsYourQuestWrapper->GetComponent<Engine::UIImage>())
                header->color = m.QuestDefaultColor;
        if (m.QuestIsYourQuest) m.QuestIsYourQuest->color = m.QuestDefaultColorText;
        SetShown(m.QuestIntro.Get(), false);
        m.NumberOfOpenPanelsDecrease();
        m.coverInUse = false;
        if (SFManager* root = SFManager::I()) root->BlockQueueUntil = Engine::Time::time() + 2;
        m.Transitioning = false;
        m.showingCover = 0;
        m.fadingOutCover = false;
    }));
}

void TransitionManager::ShowAfterBlack(std::function<void()> callback, bool /*zoomIn*/, BackgroundObject bo,
                                       bool doFadeOut, float timing) {
    if (!callback) Log::Warning("ShowAfterBlack: called without a callback");
    // A call while another is going to black runs its callback at once; its background, fade-out
    // and timing arguments are ignored.
    if (showingAfterBlack) {
        if (callback) callback();
        return;
    }
    showingAfterBlack = true;
    SetShown(coverText.Get(), false);
    // Starts from clear even if the cover stood black, so the fade takes its full time.
    if (Cover) Cover->alpha = 0;
    ShowCover();
    FadeGroup(Cover, 1, timing)
        .OnComplete(Alive([callback = std::move(callback), bo, doFadeOut, timing](TransitionManager& m) {
            // Cleared before the callback, which may thus open another ShowAfterBlack. The
            // backgrounds are switched before it too, so the callback finds them in their new
            // state.
            m.showingAfterBlack = false;
            if (bo == BackgroundObject::SHOW) m.ReactivateBackgrounds();
            if (bo == BackgroundObject::HIDE) m.DeactivateBackgrounds();
            if (callback) callback();
            // Without doFadeOut the cover stays black and active, and the caller has to clear it.
            if (doFadeOut)
                m.FadeGroup(m.Cover, 0, timing).OnComplete(m.Alive([](TransitionManager& mm) {
                    SetShown(mm.Cover.Get(), false);
                }));
        }));
}

void TransitionManager::DeactivateBackgrounds() {
    if (StuffTODisableOnOverlay.empty()) return;
    // Starts a fresh list, so objects noted by an earlier call are dropped. Each live entry is
    // noted without asking whether it was active, and ReactivateBackgrounds switches on those that
    // still exist.
    toBeReactivated.emplace();
    for (const auto& o : StuffTODisableOnOverlay) {
        if (!o) continue;
        o->SetActive(false);
        toBeReactivated->push_back(o);
    }
}

void TransitionManager::ReactivateBackgrounds() {
    if (!toBeReactivated) return;
    for (const auto& o : *toBeReactivated)
        if (o) o->SetActive(true);
    // Left empty rather than reset, so a second call walks an empty list and changes nothing.
    toBeReactivated->clear();
}

void TransitionManager::JustCover(std::function<void()> callback) {
    if (!callback) Log::Warning("JustCover: called without a callback");
    SetShown(QuestIntro.Get(), false);
    if (justCovering) {
        if (callback) callback();
        return;
    }
    justCovering = true;
    Transitioning = true;
    HideSelectedMarker();
    DramaturgServices* director = DramaturgServices::I();
    // The former value is put back at the end instead of plain true: if an open panel had already
    // stopped the tick, it stays stopped after the cover.
    const bool tick = director ? director->DoTick : true;
    if (director) director->DoTick = false;
    ShowCover();
    if (DirectorServices* camera = DirectorServices::GetInstance()) camera->ZoomOutLeavingScene(true);
    FadeGroup(Cover, 1, 1)
        .SetId("TCOVER")
        .OnComplete(Alive([tick, callback = std::move(callback)](TransitionManager& m) {
            // Flags and tick are restored before the callback, so it can start a new cover. The
            // screen stays black afterwards, as nothing here fades it out.
            m.justCovering = false;
            m.Transitioning = false;
            if (DramaturgServices* d = DramaturgServices::I()) d->DoTick = tick;
            if (callback) callback();
        }));
}

void TransitionManager::InstantCover() {
    SetShown(QuestIntro.Get(), false);
    // A JustCover fade still under way would go on writing alpha, so it is stopped before the
    // cover is set to full black.
    Engine::Tweens().Kill("TCOVER", false);
    if (Cover) Cover->alpha = 1;
    ShowCover();
}

void TransitionManager::HideCoverIfUnused() {
    if (hidingCoverIfUnused) return;
    hidingCoverIfUnused = true;
    // The 0.6 s leave time for a cover message to claim the cover. Exactly 1 is asked for so that
    // a cover in the middle of a fade, at 0.4 say, is left to its tween.
    After(0.6f, Alive([](TransitionManager& m) {
              m.hidingCoverIfUnused = false;
              if (!m.coverInUse && m.Cover && m.Cover->alpha == 1.0f) m.Cover->alpha = 0;
          }));
}

void TransitionManager::ShowSavingIcon() {
    Engine::UIImage* icon = Saving.Get();
    if (!icon) return;
    SetShown(icon, true);
    icon->transform().localEulerAngles = {0, 0, 0};
    // The tween's functions hold a Ref and test it at each step, since the icon may be destroyed
    // before the turn ends.
    const Engine::Ref<Engine::UIImage> ref = icon;
    Engine::Tweens()
        .To([ref] { return ref ? ref->transform().localEulerAngles.z : 0.0f; },
            [ref](float z) {
                if (ref) ref->transform().localEulerAngles.z = z;
            },
            -90.0f, 1.0f)
        .SetTarget(InstanceId())
        .OnComplete([ref] { SetShown(ref.Get(), false); });
}

void TransitionManager::HideSavingIcon() {
    SetShown(Saving.Get(), false);
}

void TransitionManager::ShowNotice(const std::string& text) {
    Engine::CanvasGroup* notice = Notice.Get();
    if (!notice) {
        Log::Warning("TransitionManager: no notice line to show \"" + text + "\"");
        return;
    }
    SetLabel(NoticeText, text);
    notice->alpha = 1;
    SetShown(&notice->gameObject(), true);
    // The waiting call and the fade share one id, so this stops whichever is running. Without it,
    // a notice arriving 4 s after another would fade at the old one's 6 s mark, after just 2 s on
    // screen.
    Engine::Tweens().Kill(NoticeTweenId(), false);
    Engine::Tweens()
        .DelayedCall(kNoticeSeconds, Alive([](TransitionManager& m) {
                         m.FadeGroup(m.Notice, 0, 0.5f)
                             .SetId(m.NoticeTweenId())
                             .OnComplete(m.Alive([](TransitionManager& mm) {
                                 if (mm.Notice) SetShown(&mm.Notice->gameObject(), false);
                             }));
                     }))
        .SetId(NoticeTweenId())
        .SetTarget(InstanceId());
}

void TransitionManager::Notify(const std::string& text) {
    // Between scenes a single text is kept: a later one overwrites it, and Start of the next
    // manager shows what is left.
    if (TransitionManager* m = I())
        m->ShowNotice(text);
    else
        Statics().pendingNotice = text;
}

std::string TransitionManager::NoticeTweenId() const {
    // Index and generation together keep the id apart from that of an earlier manager in the same
    // slot, so stopping one manager's notice does not touch another's.
    return "SF_NOTICE_" + std::to_string(InstanceId().index) + "_" + std::to_string(InstanceId().generation);
}

} // namespace SF
