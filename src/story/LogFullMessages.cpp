// Sections: registration | opening | closing | from the feed | third-of-screen cards.
#include "story/LogFullMessages.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/Hooks.h"
#include "app/audio/SFAudioManager.h"
#include "app/root/SFManager.h"
#include "app/root/UIAssets.h"
#include "app/transitions/TransitionManager.h"
#include "app/ui/SpriteButton.h"
#include "dialogue/I18n.h"
#include "dialogue/LoqVar.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "framework/debug/Qologger.h"
#include "framework/text/TFX.h"
#include "framework/toolkit/TTFades.h"
#include "framework/toolkit/TTMixer.h"
#include "framework/toolkit/TTScene.h"
#include "story/Dramaturg.h"
#include "story/Hooks.h"
#include "story/NPC.h"
#include "story/QuestBark.h"
#include "story/StoryOutcomeManager.h"
#include "story/TheatreTypes.h"

namespace SF {

namespace LoqVar = KX::Loquent::LoqVar;
using KX::Debugging::Qologger;

namespace {

Engine::Ref<LogFullMessages>& Slot() {
    static Engine::Ref<LogFullMessages> slot;
    return slot;
}

const GlobalUISettings& UISettings() {
    static const GlobalUISettings defaults{};
    const SFManager* root = SFManager::I();
    return root && root->UISettings ? *root->UISettings : defaults;
}

void Show(const Engine::Ref<Engine::GameObject>& o, bool shown) {
    if (o) o->SetActive(shown);
}
template <class T> void ShowOf(const Engine::Ref<T>& c, bool shown) {
    if (c) c->gameObject().SetActive(shown);
}

} // namespace

// ---- registration

LogFullMessages* LogFullMessages::I() {
    return Slot().Get();
}

void LogFullMessages::Awake() {
    if (I()) {
        duplicate_ = true;
        return; // a scene holds one; the later one stays silent
    }
    Slot() = this;
}

void LogFullMessages::Start() {
    if (duplicate_) return;
    if (InProduction()) DebugLogMessages = false;
    if (Engine::SpriteRenderer* right = FullScreenMessageActorRight.Get())
        OrigFullScreenMessageActorY = right->transform().localPosition.y;
    if (Engine::WorldText* text = FullScreenMessageTextLeft.Get()) baseFontSize_ = text->fontSize();
    Show(FullScreenMessagePanel, false);
}

void LogFullMessages::OnDestroy() {
    if (Slot().Get() == this) Slot() = {};
}

// ---- opening
//
// 1 a message already open: logged, nothing else (the new one is lost)
// 2 pictures' places kept; closing off; story frame unless it advances a conversation
// 3 side: left when THEATRE_ACTOR_1 is empty, or is "VIDO" or "SHRINK" and the speaker is it
// 4 "OK" on the close control, one more open panel, open
// 5 a failed quest: the restart badge and its label, the failure music
// 6 the side's layout; the balloon look of THEATRE_ACTOR_BALLOON_TYPE (then emptied)
// 7 the picture and its height; the text prepared; behind a black cover: muffled music, the
//   panel, the typing, "CLOSEUP_1"; closing allowed 2 s later

void LogFullMessages::FullScreenMessageOpen(const std::string& actorName, const std::string& actorExpression,
                                            const std::string& message, bool advanceDialogOnClose) {
    if (fullScreenOpen) {
        Qologger::Log("fullScreenOpen", "True");
        return;
    }
    if (Engine::SpriteRenderer* left = FullScreenMessageActorLeft.Get())
        transformPositionLeft = left->transform().localPosition;
    if (Engine::SpriteRenderer* right = FullScreenMessageActorRight.Get())
        transformPositionRight = right->transform().localPosition;
    enabledClose = false;
    advanceDialogueOnClose = advanceDialogOnClose;
    Show(FullScreenQuestFrame, !advanceDialogOnClose);
    Show(FullScreenDefaultFrame, advanceDialogOnClose);

    const std::string first = LoqVar::THEATRE_ACTOR_1.Get();
    const bool left = first.empty() || ((first == "VIDO" || first == "SHRINK") && actorName == first);
    NPC* npc = NPC::FindNPCFromName(actorName);
    if (!npc)
        Engine::Log::Error("No NPC for " + actorName + " (a full-screen message); shown without its offsets");

    if (FullScreenMessageOk) FullScreenMessageOk->SetText(StageText("OK"));
    if (TransitionManager* transitions = TransitionManager::I()) transitions->NumberOfOpenPanelsAdd();
    fullScreenOpen = true;
    ShowOf(FullScreenMessageCloseButton, true);
    const bool failed = LoqVar::QUEST_GLOBAL_FAILURE.Get();
    Show(FullScreenMessageRestartBadge, failed);
    ShowOf(FullScreenMessageRestartButton, failed);
    if (failed) {
        if (FullScreenMessageRestartButtonText)
            FullScreenMessageRestartButtonText->SetText(StageText("QUEST_RESTART"));
        SFAudioManager::Crossfade("QUEST_FAILED", false, 1.5f);
    }
    Show(FullScreenMessageLeft, left);
    Show(FullScreenMessageRight, !left);

    const BalloonType type = ReadBalloonType(LoqVar::THEATRE_ACTOR_BALLOON_TYPE.Get(), "LogFullMessages");
    LoqVar::THEATRE_ACTOR_BALLOON_TYPE.Set("");
    Engine::SpriteRenderer* balloon =
        (left ? FullScreenMessageBackgroundLeft : FullScreenMessageBackgroundRight).Get();
    Engine::SpriteRenderer* tip = (left ? FullScreenMessageTipLeft : FullScreenMessageTipRight).Get();
    if (TheatreDialogueManagerServices::I()) {
        // On the stage the message speaks in the look of the line's balloon.
        const BalloonLook& look = BalloonLookFor(type);
        if (balloon) balloon->sprite = look.wide;
        if (tip) tip->sprite = look.wideTail;
    }

    Engine::SpriteRenderer* picture = (left ? FullScreenMessageActorLeft : FullScreenMessageActorRight).Get();
    if (picture) {
        picture->sprite = actorExpression;
        float delta = 0;
        if (npc) {
            const TheatreStaging* theatre = TheatreStaging::I();
            const bool meeting = theatre && theatre->CurrentTeamStage() == TheatreStaging::TeamStage::MEETING;
            delta = meeting ? npc->Asset().GiantOrMidgetDeltaActorFullScreenMeetingPose
                            : npc->Asset().GiantOrMidgetDeltaActorFullScreen;
        }
        picture->transform().localPosition.y = OrigFullScreenMessageActorY + delta;
    }
    if (Engine::WorldText* name = (left ? FullScreenMessageNameLeft : FullScreenMessageNameRight).Get())
        name->SetText(npc ? npc->ShortNameText() : actorName);

    Engine::WorldText* text = (left ? FullScreenMessageTextLeft : FullScreenMessageTextRight).Get();
    if (text) {
        text->SetText("");
        if (balloon) FitText(*text, message, balloon->DrawnSize().y * 0.72f);
    }
    const GlobalUISettings& ui = UISettings();
    auto reveal = std::make_shared<BW::TFX::RevealCharactersConfig>(text, message, ui.TextCharWriteSpeedFast,
                                                                    ui.TextCharInducedPause);
    reveal->ReplaceTagWithColor = true;
    const Engine::Ref<LogFullMessages> self(this);
    auto behindTheCover = [self, reveal] {
        LogFullMessages* m = self.Get();
        if (!m) return;
        BW::TT::MusicMuffled();
        Show(m->FullScreenMessagePanel, true);
        BW::TFX::RevealCharacters(*reveal);
        SFAudioManager::Play("CLOSEUP_1", false);
    };
    if (TransitionManager* transitions = TransitionManager::I())
        transitions->ShowAfterBlack(behindTheCover, false, TransitionManager::BackgroundObject::HIDE, true,
                                    kOpenCover);
    else
        behindTheCover();
    Engine::Tweens()
        .DelayedCall(kCloseAfter,
                     [self] {
                         if (LogFullMessages* m = self.Get()) m->enabledClose = true;
                     })
        .SetTarget(InstanceId());
}

void LogFullMessages::FitText(Engine::WorldText& text, const std::string& message, float maxHeight) {
    // The layout's own size first; smaller only when the line would overflow its balloon.
    float size = text.fontSize();
    if (const LogFullMessages* m = I(); m && m->baseFontSize_ > 0) size = m->baseFontSize_;
    const float smallest = size * 0.7f;
    text.SetFontSize(size);
    text.SetText(message);
    while (text.textBounds().size.y > maxHeight && size > smallest) {
        size *= 0.94f;
        text.SetFontSize(size);
    }
    text.SetText("");
}

// ---- closing
//
// A failed quest: one QUEST_COMPLETION opportunity; behind a black cover the pictures go back, the
// panel hides, the music comes back and the quest restarts in the house. The restart itself asks
// for the house: the focus is set to the house first, so its reload is the one scene request
// (a reload of the scene it failed in followed by a second request for the house would race:
// the first load kills the second's cover and the house is never reached).
// Otherwise: behind a black cover (lifted again unless THEATRE_CLOSE_FULLSCREEN) the panel hides
// and the music comes back; the staged conversation goes on when the message asked for it or
// THEATRE_CLOSE_FULLSCREEN is set; NEXT_TASK_ON_FULL_CLOSE becomes NEXT_TASK.

void LogFullMessages::FullScreenMessageClose() {
    if (!fullScreenOpen || !enabledClose) return;
    TransitionManager* transitions = TransitionManager::I();
    if (transitions) transitions->NumberOfOpenPanelsDecrease();
    const Engine::Ref<LogFullMessages> self(this);
    if (LoqVar::QUEST_GLOBAL_FAILURE.Get()) {
        if (StoryOutcomeServices* score = StoryOutcomeServices::I())
            score->CreateOpportunity(OpportuniyHitEvent::QUEST_COMPLETION, 1);
        auto restart = [self] {
            LogFullMessages* m = self.Get();
            if (!m) return;
            if (Engine::SpriteRenderer* l = m->FullScreenMessageActorLeft.Get())
                l->transform().localPosition = m->transformPositionLeft;
            if (Engine::SpriteRenderer* r = m->FullScreenMessageActorRight.Get())
                r->transform().localPosition = m->transformPositionRight;
            Show(m->FullScreenMessagePanel, false);
            BW::TT::MusicDefault();
            m->fullScreenOpen = false;
            if (DramaturgServices* director = DramaturgServices::I())
                director->CurrentFocusedScene = DramaturgTypes::FocusedScene::WORLD;
            if (Dramaturg* director = Dramaturg::I()) {
                director->ResetQuest();
            } else {
                LoqVar::QUEST_GLOBAL_FAILURE.Set(false);
                LoqVar::QUEST_NEXT_SCENE.Set("WORLD");
                if (TransitionManager* t = TransitionManager::I()) t->TransitionToRequired({});
            }
            if (TransitionManager* t = TransitionManager::I()) t->ReactivateBackgrounds();
        };
        if (transitions)
            transitions->ShowAfterBlack(restart, false, TransitionManager::BackgroundObject::NOTHING, false,
                                        kCloseCover);
        else
            restart();
        return;
    }
    const bool closeStage = LoqVar::THEATRE_CLOSE_FULLSCREEN.Get();
    auto close = [self, closeStage] {
        LogFullMessages* m = self.Get();
        if (!m) return;
        m->fullScreenOpen = false;
        BW::TT::MusicDefault();
        Show(m->FullScreenMessagePanel, false);
        if (m->advanceDialogueOnClose || LoqVar::THEATRE_CLOSE_FULLSCREEN.Get())
            if (TheatreDialogueManagerServices* theatre = TheatreDialogueManagerServices::I())
                theatre->CollectorClicked();
        LoqVar::THEATRE_CLOSE_FULLSCREEN.Set(false);
        if (LoqVar::NEXT_TASK_ON_FULL_CLOSE.Get()) {
            LoqVar::NEXT_TASK_ON_FULL_CLOSE.Set(false);
            LoqVar::NEXT_TASK.Set(true);
        }
        // The cover stays black for what ends the conversation; anything else needs to be seen.
        TransitionManager* t = TransitionManager::I();
        if (closeStage && t && !t->Transitioning && t->Cover) BW::TT::FadeOut(t->Cover.Get(), kCloseCover);
    };
    if (transitions)
        transitions->ShowAfterBlack(close, false, TransitionManager::BackgroundObject::SHOW, !closeStage,
                                    kCloseCover);
    else
        close();
}

void LogFullMessages::CloseFullThirdMessage() {
    if (Engine::GameObject* card = latestFullThirdMessage.Get()) Engine::GameObject::Destroy(card);
    latestFullThirdMessage = {};
}

// ---- from the feed

void LogFullMessages::OpenFromBark(const QuestBark& bark) {
    std::string text = bark.Bark;
    if (bark.NeedsToBeTranslated)
        text = StageText(bark.Bark.c_str(), bark.BarkTranslationParam1, bark.BarkTranslationParam2);
    ActorExpressionType expression = ActorExpressionType::DEFAULT;
    if (const std::string emotion = LoqVar::THEATRE_ACTOR_EMOTION.Get(); !emotion.empty()) {
        if (const auto parsed = ParseActorExpressionType(emotion))
            expression = *parsed;
        else
            Qologger::Log("LogFullMessages", "THEATRE_ACTOR_EMOTION \"" + emotion + "\" names no expression");
        LoqVar::THEATRE_ACTOR_EMOTION.Set("");
    }
    const NPC* npc = NPC::FindNPCFromName(bark.ID, true);
    const std::string picture = npc ? npc->GetSpriteForExpression(expression, true) : std::string();
    FullScreenMessageOpen(bark.ID, picture, text, bark.AdvanceDialogueOnClose);
}

// ---- third-of-screen cards

void LogFullMessages::ShowFullThirdMessage(const QuestBark& bark, bool inWorld) {
    Engine::GameObject* proto = FullThirdTemplate.Get();
    Engine::GameObject* container =
        (bark.RootLeft ? MessageContainerForRootLeft : MessageContainerForRootRight).Get();
    if (!proto || !container) {
        Engine::Log::Error("LogFullMessages: no third-of-screen card here; the message \"" + bark.Bark +
                           "\" is lost");
        return;
    }
    for (Engine::GameObject* old : container->Children())
        Engine::GameObject::Destroy(old);
    Engine::GameObject* card = Engine::GameObject::Instantiate(*proto, container);
    card->SetName("FullThirdCard");
    card->transform().localPosition = {0, 0, 0};
    card->SetActive(true);
    auto part = [card](const std::string& tag) { return BW::TT::FindObjectChildWithTag(card, tag); };
    if (Engine::GameObject* image = part(BW::TT::FirstImage))
        if (auto* s = image->GetComponent<Engine::SpriteRenderer>()) s->sprite = bark.Image;
    if (Engine::GameObject* third = part(BW::TT::ThirdImage)) {
        third->SetActive(!bark.AdditionalImage.empty());
        if (auto* s = third->GetComponent<Engine::SpriteRenderer>(); s && !bark.AdditionalImage.empty())
            s->sprite = bark.AdditionalImage;
    }
    std::string text = bark.Bark;
    if (bark.NeedsToBeTranslated)
        text = StageText(bark.Bark.c_str(), bark.BarkTranslationParam1, bark.BarkTranslationParam2);
    if (Engine::GameObject* plate = part(BW::TT::SecondImage)) plate->SetActive(!text.empty());
    if (Engine::GameObject* label = part(BW::TT::FirstText))
        if (auto* t = label->GetComponent<Engine::WorldText>()) {
            t->SetText("");
            if (!text.empty()) {
                const GlobalUISettings& ui = UISettings();
                BW::TFX::RevealCharactersConfig cfg(t, text, ui.TextCharWriteSpeedSlow,
                                                    ui.TextCharInducedPause);
                cfg.ReplaceTagWithColor = true;
                BW::TFX::RevealCharacters(std::move(cfg));
            }
        }
    // In from its own edge of the screen.
    const float from = bark.RootLeft ? -3.0f : 3.0f;
    card->transform().localPosition.x = from;
    const Engine::Ref<Engine::GameObject> ref(card);
    Engine::Tweens()
        .To([ref] { return ref ? ref->transform().localPosition.x : 0.0f; },
            [ref](float x) {
                if (ref) ref->transform().localPosition.x = x;
            },
            0.0f, 0.4f)
        .SetEase(Engine::Ease::OutBack)
        .SetTarget(card->InstanceId());
    latestFullThirdMessage = card;
    if (inWorld)
        Engine::Tweens()
            .DelayedCall(kFullThirdInWorld,
                         [ref] {
                             if (Engine::GameObject* c = ref.Get()) Engine::GameObject::Destroy(c);
                         })
            .SetTarget(InstanceId());
}

} // namespace SF
