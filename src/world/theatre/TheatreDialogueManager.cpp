// The staged walk, node by node. One file over the usual length: the walk, its clicks and its
// choices share the gating flags and the delayed steps, and read best side by side.
//
// Sections: registration | placing the cast | expressions and camera | start | speaking | choices
// | clicks | end | read-outs.
#include "world/theatre/TheatreDialogueManager.h"

#include <fmt/format.h>

#include "app/audio/SFAudioManager.h"
#include "app/root/SFManager.h"
#include "app/settings/SettingsConfig.h"
#include "app/transitions/TransitionManager.h"
#include "dialogue/Actor.h"
#include "dialogue/Dialogue.h"
#include "dialogue/DialogueVars.h"
#include "dialogue/I18n.h"
#include "dialogue/LoqVar.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/input/Input.h"
#include "framework/debug/Qologger.h"
#include "framework/toolkit/TTMixer.h"
#include "story/Dramaturg.h"
#include "story/LogFullMessages.h"
#include "story/MentalStateChanger.h"
#include "story/NPC.h"
#include "story/QuestBark.h"
#include "world/theatre/TheatreDirector.h"
#include "world/theatre/TheatricalBalloon.h"

namespace SF {

namespace LoqVar = KX::Loquent::LoqVar;
using KX::Debugging::Qologger;
using KX::Loquent::DialogueNodeType;

namespace {

// A sound hook set on SpriteButton takes the place of the audio manager.
void Play(const char* id) {
    if (SpriteButton::PlaySound)
        SpriteButton::PlaySound(id);
    else
        SFAudioManager::Play(id, false);
}

// Nobody gives an empty name, so speakers can be compared without a null check.
std::string ActorName(const TheatreDialogueConfig::ActorRef& a) {
    return a ? a->name : std::string();
}

// The text of a choice offered to the player, none for one that is not.
std::optional<std::string> Offered(const KX::Loquent::NodeContentInfo& choice) {
    if (!choice.parsedText) return std::nullopt;
    const std::string& t = *choice.parsedText;
    // Text of nothing but white space counts as not offered; other text is returned untrimmed.
    if (t.find_first_not_of(" \t\r\n") == std::string::npos) return std::nullopt;
    return t;
}

// Every sprite and text of a choice slot at one opacity: the slot fades as one.
void SetTreeAlpha(Engine::GameObject& root, float alpha) {
    for (auto* sprite : root.GetComponentsInChildren<Engine::SpriteRenderer>(true))
        sprite->color.a = alpha;
    for (auto* text : root.GetComponentsInChildren<Engine::WorldText>(true))
        text->color.a = alpha;
}

// The slot's opacity from where its body stands to `to`; the tween belongs to the slot.
Engine::Tween FadeTree(Engine::GameObject& root, float to, float seconds) {
    // The tween holds a reference it tests at each use, so a slot destroyed during the fade is
    // skipped.
    const Engine::Ref<Engine::GameObject> ref(&root);
    return Engine::Tweens()
        .To(
            [ref] {
                // The slot's own sprite stands for the whole tree; a slot without one starts from
                // 0.
                auto* body = ref ? ref->GetComponent<Engine::SpriteRenderer>() : nullptr;
                return body ? body->color.a : 0.0f;
            },
            [ref](float a) {
                if (Engine::GameObject* o = ref.Get()) SetTreeAlpha(*o, a);
            },
            to, seconds)
        .SetTarget(root.InstanceId());
}

// A spoken line's expression variable: DEFAULT when empty; a name that names nothing is logged
// and leaves the card as it is.
void ApplyExpression(TheatreActor* card, const LoqVar::StringVar& variable) {
    // Read and emptied before the card is looked at, so an expression serves one line even when
    // its character is not on the stage.
    const std::string name = variable.Get();
    variable.Set("");
    if (!card) return;
    if (name.empty()) {
        card->ChangeState(ActorExpressionType::DEFAULT);
        return;
    }
    if (const auto e = ParseActorExpressionType(name)) {
        card->ChangeState(*e);
        return;
    }
    Qologger::Log("TheatreDialogueManager", std::string(variable.name) + " \"" + name +
                                                "\" names no expression (DEFAULT, DEFAULT_TALKING, INTENSE, "
                                                "LIGHTEN_UP, APPROVE, PERPLEX); the card keeps its face");
}

} // namespace

// ---- registration

TheatreDialogueManager* TheatreDialogueManager::I() {
    // Null also when the registered service is of another type.
    return dynamic_cast<TheatreDialogueManager*>(TheatreDialogueManagerServices::I());
}

// The first manager registers itself. A later one only marks itself and destroys its object; the
// mark keeps its Start and Update from doing anything until it is gone.
void TheatreDialogueManager::Awake() {
    if (TheatreDialogueManagerServices::I()) {
        duplicate_ = true;
        Engine::Log::Warning("TheatreDialogueManager DUPLICATED!");
        Engine::GameObject::Destroy(&gameObject());
        return;
    }
    TheatreDialogueManagerServices::Awake();
    for (int t = 0; t < kBalloonTypes; ++t) {
        const auto i = static_cast<std::size_t>(t);
        const BalloonLook& look = BalloonLookFor(static_cast<BalloonType>(t));
        // Only looks with an empty band and tips without a value are filled in, so whatever was
        // set beforehand stays.
        if (BalloonTypes[i].band.empty()) BalloonTypes[i] = look;
        if (BalloonTips[i].empty()) BalloonTips[i] = look.tail;
    }
}

void TheatreDialogueManager::Start() {
    if (duplicate_) return;
    if (SettingsConfig::Statics().ScaledForMobile)
        if (Engine::GameObject* root = ChoicesRoot.Get()) root->transform().localScale = {1.2f, 1.2f, 1};
}

void TheatreDialogueManager::OnDestroy() {
    walk_.reset();
}

void TheatreDialogueManager::Update() {
    if (duplicate_ || InProduction() || !walk_ || !theDialogue) return;
    // Development: "k" starts the dialogue's walk again from its entry (the stage stays as it is).
    if (Engine::TheInput().KeyDown("k")) {
        // A new step number drops the delayed steps that belong to the position the walk just
        // left.
        ++walkStep_;
        node = walk_->Start();
    }
}

// Runs fn later, but only if the walk still stands at the same step. A call made at step 7 does
// nothing once SpeakRec has moved on to step 8. A dropped call also never clears the flags it was
// meant to clear, which is why SpeakRec and StartDialogue reset stepPending when they raise the
// number.
void TheatreDialogueConfig::After(float seconds, std::function<void(TheatreDialogueConfig&)> fn) {
    const Engine::Ref<TheatreDialogueConfig> self(this);
    const unsigned step = walkStep_;
    Engine::Tweens()
        .DelayedCall(seconds,
                     [self, step, fn = std::move(fn)] {
                         if (TheatreDialogueConfig* c = self.Get(); c && c->walkStep_ == step) fn(*c);
                     })
        .SetTarget(InstanceId());
}

// ---- placing the cast
//
// Position = the slot's index (THEATRE_ACTOR_1 at 0, ...). On a stage of one or two cards a lone
// character, or THEATRE_ACTOR_1 when it is not kept on the left, stands at position 1; then the
// second character takes position 0, so two characters never share a card. An empty slot only
// hides the third card (position 2) of a larger stage.

TheatreActor* TheatreDialogueConfig::CardOf(const ActorRef& who) const {
    // Null for nobody and for a character who has no card on this stage.
    if (!who) return nullptr;
    auto it = actorsPresent.find(who->name);
    return it == actorsPresent.end() ? nullptr : it->second.Get();
}

int TheatreDialogueConfig::PositionOf(const ActorRef& who) const {
    // -1 when off the stage, so BalloonPrelude, which adds one, would get 0 and not the number of
    // a card.
    if (!who) return -1;
    auto it = ActorPositions.find(who->name);
    return it == ActorPositions.end() ? -1 : it->second;
}

// Puts one character on its card and records it in ActorPositions and actorsPresent, which CardOf
// and PositionOf read. Every failure is logged and leaves the character out of both maps, so its
// lines later become narrator lines.
void TheatreDialogueConfig::EnableActor(int position, const std::string& npcId) {
    // Stands in for the cards when there is no scene: the count is then 0 and each named character
    // is reported as having no card.
    const std::vector<Engine::Ref<TheatreActor>> none;
    const auto& cards = CurrentScene ? CurrentScene->TheatreActors : none;
    const int n = static_cast<int>(cards.size());
    if (npcId.empty()) {
        if (position == 2 && n > 2)
            if (TheatreActor* card = cards[2].Get()) card->gameObject().SetActive(false);
        return;
    }
    // On two cards, with the first character not kept on the left, slots 0 and 1 become positions
    // 1 and 0. With VIDO first and a second character present they stay 0 and 1. Slot 2 is not
    // moved and is turned away by the range check below.
    if (n <= 2 && CurrentScene && !isActor1OnLeft) {
        if (!thereAreMultipleActors || position == 0)
            position = 1;
        else if (position == 1)
            position = 0;
    }
    const std::string layout = CurrentScene ? CurrentScene->ID : std::string("(none)");
    if (position < 0 || position >= n || !cards[static_cast<std::size_t>(position)]) {
        Engine::Log::Error(fmt::format("Theatre: stage layout {} has no card for THEATRE_ACTOR_{} \"{}\" ({} "
                                       "cards); the character stays off the stage",
                                       layout, position + 1, npcId, n));
        return;
    }
    NPC* npc = NPC::FindNPCFromName(npcId);
    if (!npc) {
        Engine::Log::Error("No NPC for " + npcId + " (THEATRE_ACTOR_" + std::to_string(position + 1) +
                           "); the character stays off the stage");
        return;
    }
    // Both maps are keyed by the name of the dialogue actor, not by npcId, because the nodes of
    // the walk name their speakers that way.
    const ActorRef actorOf = NPC::GetActorFromNPC(*npc);
    if (!actorOf) {
        Engine::Log::Error("Theatre: the character " + npcId +
                           " has no dialogue actor; it stays off the stage");
        return;
    }
    TheatreActor* card = cards[static_cast<std::size_t>(position)].Get();
    ActorPositions[actorOf->name] = position;
    card->Setup(*npc);
    // Written as true or false each time, so a card does not keep the mirroring of an earlier use.
    if (Engine::SpriteRenderer* picture = card->CurrentExpression.Get()) picture->flipX = position == 0;
    card->gameObject().SetActive(true);
    actorsPresent[actorOf->name] = card;
}

// ---- expressions and camera

void TheatreDialogueConfig::ActorTalks(const ActorRef& speaker) {
    // While a thought is shown nobody is talking, so the speaker too gets the plain face.
    const bool thinking = LoqVar::THEATRE_ACTOR_BALLOON_TYPE.Get() == "THOUGHT";
    for (const auto& [name, ref] : actorsPresent) {
        TheatreActor* card = ref.Get();
        if (!card) continue;
        const bool talking = speaker && name == speaker->name && !thinking;
        card->ChangeState(talking ? ActorExpressionType::DEFAULT_TALKING : ActorExpressionType::DEFAULT);
    }
}

void TheatreDialogueConfig::CameraMoveAndAfterTalksExpression(const ActorRef& speaker,
                                                              const ActorRef& lastListener) {
    // The camera request is emptied after use, even when its name is unknown, so it counts for one
    // line only.
    if (const std::string move = LoqVar::THEATRE_CAMERA.Get(); !move.empty()) {
        if (const auto direction = ParseTheatreCameraDirection(move)) {
            TheatreActor* card = CardOf(speaker);
            if (TheatreDirector* camera = TheatreDirector::I())
                camera->DoCameraMovement(*direction, card ? card->Actor.Get() : nullptr);
        } else {
            Qologger::Log("TheatreDialogueManager",
                          "THEATRE_CAMERA \"" + move +
                              "\" names no camera move (PAN_2, SHAKE, PAN_ZOOM, BW)");
        }
        LoqVar::THEATRE_CAMERA.Set("");
    }
    // Comes after the faces ActorTalks has set, so the expressions the script asked for replace
    // them. This step also clears stepPending, which SpeakText set for a balloon line; until then
    // clicks do not move the walk.
    After(0.1f, [speaker, lastListener](TheatreDialogueConfig& c) {
        ApplyExpression(c.CardOf(speaker), LoqVar::THEATRE_ACTOR_EMOTION);
        if (lastListener) ApplyExpression(c.CardOf(lastListener), LoqVar::THEATRE_LASTLISTENER_ACTOR_EMOTION);
        c.stepPending = false;
    });
}

// ---- start

void TheatreDialogueManager::StartDialogue(std::shared_ptr<const KX::Loquent::Dialogue> dialogue) {
    // Delayed steps left from the previous conversation carry an older number and no longer run.
    ++walkStep_;
    justGoneFullScreen = false;
    lastTalkedButNotTalking = nullptr;
    actor = nullptr;
    actorsPresent.clear();
    ActorPositions.clear();
    alreadEnded = false;
    // A new conversation starts with its clicks open, whatever the last one left.
    showingChoices = choiceClicked = Typing = AutoAdvance = stepPending = false;
    // The second slot alone decides this; characters in later slots do not count.
    thereAreMultipleActors = !LoqVar::THEATRE_ACTOR_2.Get().empty();
    theDialogue = std::move(dialogue);

    // Brings the story variables up to date before the walk starts, since the script's conditions
    // test them.
    if (Dramaturg* director = Dramaturg::I()) director->AlignWorldAndLoquentVars();
    if (SFManager* root = SFManager::I()) root->BlockQueueUntil = Engine::Time::time() + 1;
    Dramaturg::UpdateBoxAndMental();
    // Emptied first, so that without a stage no cards of the previous conversation are used.
    CurrentScene.reset();
    if (TheatreSceneManager* stage = TheatreSceneManager::I(); stage && stage->CurrentScene)
        CurrentScene = *stage->CurrentScene;
    if (MessageFeed* feed = MessageFeed::I()) feed->UpdateUI();

    const std::string first = LoqVar::THEATRE_ACTOR_1.Get();
    // Must be known before the cast is placed, because EnableActor reads it. A lone character is
    // never kept on the left, not even VIDO.
    isActor1OnLeft = (first == "VIDO" || LoqVar::THEATRE_ACTOR1_IS_ONLEFT.Get()) && thereAreMultipleActors;
    // The request holds for one conversation and is taken back once read.
    LoqVar::THEATRE_ACTOR1_IS_ONLEFT.Set(false);
    FirstAlternative = false;
    if (theDialogue) {
        const KX::Loquent::LoquentLocalVars& locals = theDialogue->localVars();
        // Both spellings of the variable are tried; when both exist, the second one decides.
        for (const char* id : {"alternative", "$alternative"})
            if (locals.Exists(id)) FirstAlternative = locals.GetValue(id) == "FIRST";
    }
    const LoqVar::StringVar* cast[] = {&LoqVar::THEATRE_ACTOR_1, &LoqVar::THEATRE_ACTOR_2,
                                       &LoqVar::THEATRE_ACTOR_3, &LoqVar::THEATRE_ACTOR_4,
                                       &LoqVar::THEATRE_ACTOR_5, &LoqVar::THEATRE_ACTOR_6};
    // Empty slots are passed on too, because an empty third slot has to hide its card.
    for (int i = 0; i < 6; ++i)
        EnableActor(i, cast[i]->Get());
    LoqVar::CMD.Set("TALK");

    TheatreDirector* camera = TheatreDirector::I();
    // Only "BW" is used up here. Any other camera request stays for the first balloon line, and
    // without "BW" a black and white picture left from before is switched off.
    if (LoqVar::THEATRE_CAMERA.Get() == "BW") {
        LoqVar::THEATRE_CAMERA.Set("");
        if (camera) camera->DoCameraBlackAndWhite(true);
    } else if (camera) {
        camera->DoCameraBlackAndWhite(false);
    }
    // Checked after the cast is placed; ending here still leads the game out of the theatre
    // instead of leaving it on a silent stage.
    if (!theDialogue) {
        Engine::Log::Error("Theatre: a conversation started without a dialogue; it ends at once");
        DialogueEnded();
        return;
    }
    FocusInput(false);
    walk_ = std::make_unique<KX::Loquent::DialogueRunner>(theDialogue);
    node = walk_->Start();
    // Speaks the first node; from here on each DoNext leads back to SpeakRec.
    SpeakRec();
    if (!InProduction())
        Qologger::Log("POST MATCH PARAM",
                      fmt::format("$experienced = MATCH_NUMBER {0}>3\n$tresh = MATCH_NUMBER {0} - 1\n"
                                  "$champions = HOME_PRESTIGE_LEVEL {1}\n$disaster, $ok",
                                  LoqVar::MATCH_NUMBER.Get(), LoqVar::HOME_PRESTIGE_LEVEL.Get()));
    if (CurrentScene)
        if (BW::TweenClip* clip = CurrentScene->RootClip.Get()) BW::TT::PlayTween(*clip);
}

// ---- speaking

std::string TheatreDialogueManager::SpeakerId() const {
    return ActorName(actor);
}

// Handles the node the walk now stands on: ends the conversation when there is none, otherwise
// notes who speaks and passes the node to the choices, the text or a timed step onwards. Raising
// the step number first makes late steps of the previous node harmless.
void TheatreDialogueManager::SpeakRec() {
    ++walkStep_;
    stepPending = false;
    if (!node) {
        DialogueEnded();
        return;
    }
    MentalStateChanger::ChangeOrReadFromLoqVars(node, nullptr, true);
    const ActorRef speaker = node->GetActor();
    // Remembers the previous speaker as the listener. For lines by A, B, B, A the listener is
    // nobody, A, A, B: it changes only with the speaker, and only if the previous one has a card.
    // This must come before actor is overwritten.
    if (actor && ActorName(actor) != ActorName(speaker) && CardOf(actor)) lastTalkedButNotTalking = actor;
    actor = speaker;

    // No further step is scheduled on this path, so the walk stays at this node.
    if (LoqVar::QUEST_GLOBAL_FAILURE.Get()) {
        auto bark = std::make_shared<QuestBark>();
        bark->ID = SpeakerId();
        const auto& contents = walk_->parsedContents();
        bark->Bark = contents.empty() ? std::string() : contents.front().parsedText.value_or("");
        bark->Type = MessageType::FULL_SCREEN;
        MessageFeed::Post(std::move(bark));
        return; // closing that message restarts the quest
    }
    switch (node->type) {
    case DialogueNodeType::Choice:
        DisplayChoices();
        return;
    case DialogueNodeType::Text:
        SpeakText();
        return;
    default:
        // A node that is neither a choice nor a text goes on by itself through output 0; clicks
        // are held meanwhile so that they cannot move the walk as well.
        stepPending = true;
        After(kNarratorGoesOn,
              [](TheatreDialogueConfig& c) { static_cast<TheatreDialogueManager&>(c).DoNext(0); });
        return;
    }
}

// Shows a line in one of four ways: BARK_TYPE 3 as a narrator message, 2 on the full screen and
// then in the balloon, a speaker without a balloon as a narrator message, and everything else in
// the balloon. The narrator ways go on by themselves; the others wait for a click or the closing
// of the panel.
void TheatreDialogueManager::SpeakText() {
    const auto& contents = walk_->parsedContents();
    const std::string message = contents.empty() ? std::string() : contents.front().parsedText.value_or("");
    const int barkType = LoqVar::BARK_TYPE.Get();
    TheatreActor* card = CardOf(actor);
    TheatricalBalloon* balloon = card ? card->ActorBalloon.Get() : nullptr;
    auto goOn = [](TheatreDialogueConfig& c) { static_cast<TheatreDialogueManager&>(c).DoNext(0); };

    if (barkType == 3) {
        NarratorMessage(message);
        stepPending = true;
        After(kNarratorGoesOn, goOn);
        return;
    }
    if (barkType == 2) {
        if (balloon) BalloonPrelude(balloon);
        FullScreenMessage(message);
        // Taken back here so that the next line is an ordinary one again; NarratorMessage does the
        // same for its own lines.
        LoqVar::BARK_TYPE.Set(0);
        justGoneFullScreen = true;
        // Holds the clicks while the full-screen text is up, until the balloon has repeated the
        // line or is found not to be needed.
        Typing = true;
        if (!balloon) {
            // Nobody on stage to repeat the line: nothing will type it, so nothing holds the clicks.
            Typing = false;
            return;
        }
        const int position = PositionOf(actor);
        // Only the text and the position are carried along; the balloon is looked up again when
        // the time comes, as it may be gone by then.
        After(kFullScreenBalloon, [message, position](TheatreDialogueConfig& c) {
            auto& m = static_cast<TheatreDialogueManager&>(c);
            TheatreActor* speakerCard = m.CardOf(m.actor);
            TheatricalBalloon* b = speakerCard ? speakerCard->ActorBalloon.Get() : nullptr;
            // Read when the delay ends, not when the line starts. If the variable is set by then,
            // the balloon does not repeat the line and the clicks are released at once.
            if (LoqVar::THEATRE_CLOSE_FULLSCREEN.Get() || !b) {
                m.Typing = false;
                return;
            }
            m.PrintBaloonAndExpressions(b, message, position);
        });
        return;
    }
    if (!balloon) {
        // The staging needs a speaker on stage for a balloon line; the line still reaches the
        // player, as a narrator line.
        Engine::Log::Error(
            fmt::format("Theatre \"{}\": the line \"{}\" is spoken by {}, who is not on the stage; "
                        "it is shown as a narrator line",
                        theDialogue ? theDialogue->title() : std::string(), message,
                        actor ? actor->name : std::string("nobody")));
        NarratorMessage(message);
        stepPending = true;
        After(kNarratorGoesOn, goOn);
        return;
    }
    BalloonPrelude(balloon);
    // The first balloon line after a full-screen one uses its own wait, and the flag is cleared so
    // that later lines use the usual one.
    const float wait = justGoneFullScreen ? kAfterFullScreen : kPrintDelay;
    justGoneFullScreen = false;
    // Hidden during the wait, so that the speaker's previous text does not stand there as if it
    // were the new line.
    balloon->Hide();
    stepPending = true;
    const int position = PositionOf(actor);
    After(wait, [message, position](TheatreDialogueConfig& c) {
        auto& m = static_cast<TheatreDialogueManager&>(c);
        TheatreActor* speakerCard = m.CardOf(m.actor);
        if (TheatricalBalloon* b = speakerCard ? speakerCard->ActorBalloon.Get() : nullptr)
            m.PrintBaloonAndExpressions(b, message, position);
        else
            m.stepPending = false;
    });
}

// Readies the stage for a speaker's balloon: faces, click receiver and the other balloons. Both
// the balloon path and the full-screen path of SpeakText call it before anything is printed.
void TheatreDialogueManager::BalloonPrelude(TheatricalBalloon* balloon) {
    ActorTalks(actor);
    // Balloons are numbered from 1: the speaker at position 0 receives clicks as index 1.
    // BalloonClicked compares against this number.
    ActiveClickReceiver = static_cast<FocusedIndex>(PositionOf(actor) + 1);
    if (CurrentScene)
        for (const auto& ref : CurrentScene->TheatreActors) {
            TheatreActor* card = ref.Get();
            TheatricalBalloon* other = card ? card->ActorBalloon.Get() : nullptr;
            if (!other || other == balloon) continue;
            // The balloon shown just before stays visible in its set-back look and the others are
            // hidden, so the last exchange can still be read. lastBalloonShown must therefore be
            // replaced only after this loop.
            if (other == lastBalloonShown.Get() && other->gameObject().activeSelf())
                other->SetNotLastClicked();
            else
                other->Hide();
        }
    lastBalloonShown = balloon;
}

void TheatreDialogueManager::PrintBaloonAndExpressions(TheatricalBalloon* balloon, const std::string& message,
                                                       int position) {
    NPC* npc = NPC::FindNPCFromActor(actor.get());
    const Engine::Ref<TheatreDialogueManager> self(this);
    std::vector<std::string> pages = balloon->Pages(message, npc);
    // The callback given to the balloon does not clear Typing directly but after kTypingClear, so
    // the click that finishes the typing is less likely to count as the one that moves on. Both
    // steps test that the manager still exists.
    balloon->Setup(0, std::move(pages), npc, true, [self] {
        if (TheatreDialogueManager* m = self.Get())
            Engine::Tweens()
                .DelayedCall(kTypingClear,
                             [self] {
                                 if (TheatreDialogueManager* mm = self.Get()) mm->Typing = false;
                             })
                .SetTarget(m->InstanceId());
    });
    // Its delayed part ends stepPending, so a balloon line that never got here would keep the
    // clicks closed.
    CameraMoveAndAfterTalksExpression(actor, lastTalkedButNotTalking);
    // The position is checked against the cards again, because it is -1 for a speaker without a
    // card.
    if (CurrentScene && position >= 0 && position < static_cast<int>(CurrentScene->TheatreActors.size()))
        if (TheatreActor* card = CurrentScene->TheatreActors[static_cast<std::size_t>(position)].Get())
            if (TheatricalBalloon* shown = card->ActorBalloon.Get()) shown->gameObject().SetActive(true);
}

// Posts the line to the message feed and uses up BARK_DELAY and BARK_TYPE, so that they do not
// affect the next line. The delay only concerns when the feed shows the message; the caller times
// the walk on its own.
void TheatreDialogueManager::NarratorMessage(const std::string& message) {
    auto bark = std::make_shared<QuestBark>();
    bark->Type = MessageType::NARRATOR;
    bark->ID = SpeakerId();
    bark->Bark = message;
    bark->Delay = LoqVar::BARK_DELAY.Get();
    LoqVar::BARK_DELAY.Set(0.0f);
    LoqVar::BARK_TYPE.Set(0);
    MessageFeed::Post(std::move(bark));
}

void TheatreDialogueManager::FullScreenMessage(const std::string& message) {
    auto bark = std::make_shared<QuestBark>();
    bark->Type = MessageType::FULL_SCREEN;
    bark->ID = SpeakerId();
    bark->Bark = message;
    // SpeakText schedules no DoNext after a full-screen line; this flag travels with the message
    // for the panel that shows it.
    bark->AdvanceDialogueOnClose = true;
    MessageFeed::Post(std::move(bark));
}

// ---- choices

void TheatreDialogueManager::HideChoices(bool fade) {
    for (const auto& ref : Choices) {
        Engine::GameObject* slot = ref.Get();
        if (!slot) continue;
        // Slots that are not to fade, or are already inactive, are reset at once. Killing the
        // tweens by the slot's id also stops its punch and its pending enabling, which share that
        // id.
        if (!fade || !slot->activeSelf()) {
            Engine::Tweens().KillTarget(slot->InstanceId());
            slot->SetActive(false);
            SetTreeAlpha(*slot, 1);
            continue;
        }
        const Engine::Ref<Engine::GameObject> kept(slot);
        FadeTree(*slot, 0, kChoiceFadeOut).OnComplete([kept] {
            if (Engine::GameObject* s = kept.Get()) {
                s->SetActive(false);
                SetTreeAlpha(*s, 1); // opaque again for its next use
            }
        });
    }
}

// Offers the choices that have a text, or goes on alone when fewer than two remain. It does
// nothing while choices are showing, so showingChoices has to be cleared before the walk reaches
// another choice node.
void TheatreDialogueManager::DisplayChoices() {
    if (showingChoices) return;
    // Lets the delayed clean-up in Chosen see that newer choices have taken over the slots.
    ++choiceRound_;
    const auto& contents = walk_->parsedContents();
    // Pairs each text with its output number in the node. With the texts "A", blank and "C" the
    // list holds (0, A) and (2, C), so the second button shown still leads through output 2.
    std::vector<std::pair<int, std::string>> available;
    for (std::size_t i = 0; i < contents.size(); ++i)
        if (auto text = Offered(contents[i])) available.emplace_back(static_cast<int>(i), std::move(*text));

    if (available.size() < 2) {
        int output = 0;
        if (available.empty()) {
            Engine::Log::Error(
                fmt::format("Theatre \"{}\": a choice node offers no choice; the dialogue goes on "
                            "through its first output",
                            theDialogue ? theDialogue->title() : std::string()));
        } else {
            output = available.front().first;
            NarratorMessage(StageText("ONLY_CHOICE_REMAINING", available.front().second));
        }
        choiceClicked = false;
        // Set during the wait although no slot is shown: together with stepPending it keeps clicks
        // from moving the walk before the delay ends.
        showingChoices = true;
        stepPending = true;
        After(kOnlyChoiceDelay, [output](TheatreDialogueConfig& c) {
            // Cleared before DoNext, because a choice node that follows directly would otherwise
            // be ignored by DisplayChoices.
            c.showingChoices = false;
            static_cast<TheatreDialogueManager&>(c).DoNext(output);
        });
        return;
    }

    // Slots still fading out from the last choice belong to this round now.
    for (const auto& ref : Choices)
        if (Engine::GameObject* slot = ref.Get()) Engine::Tweens().KillTarget(slot->InstanceId());
    HideChoices(false);
    // Clicks beside the choices must not reach the collector; Chosen turns it on again after
    // kChoiceClose.
    if (Engine::GameObject* collector = BalloonClickCollector.Get()) collector->SetActive(false);
    if (Engine::GameObject* context = ChoiceController.Get()) context->SetActive(true);
    showingChoices = true;
    ActiveClickReceiver = FocusedIndex::CHOICES;
    choiceClicked = false;

    const bool lastIsSkip = node && node->customId == "LastIsSkip";
    int shown = 0;
    for (std::size_t k = 0; k < available.size(); ++k) {
        // With "LastIsSkip" the third choice goes to the fourth slot and the third slot stays
        // empty.
        const std::size_t slotIndex = (k == 2 && lastIsSkip) ? 3 : k;
        Engine::GameObject* slot = slotIndex < Choices.size() ? Choices[slotIndex].Get() : nullptr;
        if (!slot) {
            Engine::Log::Error(
                fmt::format("Theatre: no choice slot {} for the choice \"{}\"; it is not offered",
                            slotIndex + 1, available[k].second));
            continue;
        }
        ++shown;
        if (auto* text = slot->GetComponentInChildren<Engine::WorldText>(true))
            text->SetText(available[k].second);
        auto* balloon = slot->GetComponent<TheatricalChoiceBalloon>();
        if (balloon) {
            // The output number, not the slot number; the two differ when a choice before this one
            // was left out.
            balloon->Choice = available[k].first;
            balloon->clicked = false;
            // Disabled until kChoiceEnable has passed, so a click still meant for the previous
            // line does not pick a choice.
            balloon->DoDisable();
        }
        SetTreeAlpha(*slot, 0);
        slot->SetActive(true);
        // The slots appear one after the other: the fades take 0.2, 0.4 and 0.6 seconds for the
        // first three.
        FadeTree(*slot, 1, static_cast<float>(k + 1) * 0.2f);
        Play("CHOICES");
        const Engine::Ref<Engine::GameObject> ref(slot);
        // Taken before the punch and put back when its tween is killed, so an interrupted punch
        // does not leave the slot at a wrong size.
        const Engine::Vec3 scale = slot->transform().localScale;
        Engine::Tweens()
            .Punch([ref] { return ref ? ref->transform().localScale : Engine::Vec3{}; },
                   [ref](Engine::Vec3 v) {
                       if (ref) ref->transform().localScale = v;
                   },
                   {0.15f, 0.15f, 0.15f}, 0.35f, 2, 0.5f)
            .SetEase(Engine::Ease::OutBack)
            .SetTarget(slot->InstanceId())
            .OnKill([ref, scale] {
                if (ref) ref->transform().localScale = scale;
            });
        const Engine::Ref<TheatricalChoiceBalloon> button(balloon);
        // Bound to the slot's id, so hiding the slot at once also cancels its enabling.
        Engine::Tweens()
            .DelayedCall(kChoiceEnable,
                         [button] {
                             if (TheatricalChoiceBalloon* b = button.Get()) b->DoEnable();
                         })
            .SetTarget(slot->InstanceId());
    }
    if (Engine::GameObject* root = ChoicesRoot.Get()) {
        // Counts the slots really filled. A skip choice stands apart, so the row is placed as for
        // two.
        float x = (shown == 2 || lastIsSkip) ? TwoChoices : ThreeChoices;
        if (SettingsConfig::Statics().ScaledForMobile) x += 1;
        root->transform().localPosition.x = x;
    }
    // The keyboard and the pad start on the first choice.
    FocusInput(true);
    if (Engine::GameObject* context = ChoiceController.Get())
        if (auto* input = context->GetComponent<BW::InputReactionConfig>())
            for (const auto& ref : Choices)
                if (Engine::GameObject* slot = ref.Get(); slot && slot->activeSelf()) {
                    // Takes the first active slot in slot order and leaves the focus alone when
                    // none is shown.
                    input->SetFocused(slot->GetComponent<TheatricalChoiceBalloon>());
                    break;
                }
}

// Takes the player's pick, clears the choices away and moves the walk through that output. It is
// ignored when choices are not the click receiver, when one has already been picked, or during a
// transition.
void TheatreDialogueManager::Chosen(int choice) {
    if (ActiveClickReceiver != FocusedIndex::CHOICES || AutoAdvance || choiceClicked || Transitioning())
        return;
    choiceClicked = true;
    AutoAdvance = true;
    // If the pick was made in round 4 and the next node offers choices at once, DisplayChoices
    // raises the count to 5. The delayed call then returns early, leaving the collector off and
    // the choice controller active for the new choices.
    const unsigned round = choiceRound_;
    const Engine::Ref<TheatreDialogueManager> self(this);
    Engine::Tweens()
        .DelayedCall(kChoiceClose,
                     [self, round] {
                         TheatreDialogueManager* m = self.Get();
                         if (!m || m->choiceRound_ != round) return; // newer choices own the slots now
                         m->choiceClicked = false;
                         if (Engine::GameObject* collector = m->BalloonClickCollector.Get())
                             collector->SetActive(true);
                         if (Engine::GameObject* context = m->ChoiceController.Get())
                             context->SetActive(false);
                         m->FocusInput(false);
                     })
        .SetTarget(InstanceId());
    // Comes before DoNext: new choices shown by the walk would otherwise be faded out as well.
    HideChoices(true);
    // Cleared before the walk goes on, so that a choice node right after this one shows.
    showingChoices = false;
    // Reset before the walk moves, because the next node sets its own receiver and that must not
    // be overwritten.
    ActiveClickReceiver = FocusedIndex::NONE;
    DoNext(choice);
    // Released only after the next node has been handled, so no click or second pick can get in
    // between.
    AutoAdvance = false;
}

// ---- clicks

void TheatreDialogueManager::FocusInput(bool choices) {
    // Gives the input to the choices or to the stage's own controller. When the dispatcher or the
    // wanted context is missing, the current focus stays.
    BW::InputCollectRaise* dispatch = BW::InputCollectRaise::I();
    if (!dispatch) return;
    BW::InputReactionConfig* context = nullptr;
    if (choices) {
        if (Engine::GameObject* host = ChoiceController.Get())
            context = host->GetComponent<BW::InputReactionConfig>();
    } else if (CurrentScene) {
        context = CurrentScene->Controller.Get();
    }
    if (!context) return;
    context->Setup(); // subscribed, in case the cover's hiding of the stage let it go
    // Switched only when it differs, so an active context is not set a second time.
    if (dispatch->GetCurrentConfig() != context) dispatch->SetCurrentConfig(context);
}

bool TheatreDialogueManager::Transitioning() const {
    const TransitionManager* transitions = TransitionManager::I();
    // Without a transition manager nothing counts as a transition.
    return transitions && transitions->Transitioning;
}

void TheatreDialogueManager::NotEnabled() const {
    Play("THEATRE_BUTTON_NOT_ENABLED");
}

void TheatreDialogueManager::BalloonClicked(int index) {
    // Only the current speaker's balloon moves the walk. Unlike the collector, a click that is
    // held back here makes no sound.
    if (AutoAdvance || Typing || stepPending || index != static_cast<int>(ActiveClickReceiver) ||
        Transitioning())
        return;
    DoNext(0);
}

// Handles a click anywhere on the stage: refused with a sound while something is pending,
// otherwise it turns the balloon's page if there is another, and only after the last page moves
// the walk.
void TheatreDialogueManager::CollectorClicked() {
    if (showingChoices || Typing || AutoAdvance || stepPending) {
        NotEnabled();
        return;
    }
    if (Transitioning()) return;
    if (TheatricalBalloon* line = LineBalloon(); line && line->HasMorePages()) {
        line->NextPageNow();
        return;
    }
    DoNext(0);
}

// The one way forward for clicks, picks and timed steps. Calls that arrive after the end are
// ignored, and a third-of-screen image is closed before the next node speaks.
void TheatreDialogueManager::DoNext(int choice) {
    if (!theDialogue || !walk_ || alreadEnded) return;
    if (LogFullMessages* messages = LogFullMessages::I()) messages->CloseFullThirdMessage();
    node = walk_->Next(choice);
    SpeakRec();
}

void TheatreDialogueManager::DoDialogueFocus() {
    TheatricalBalloon* balloon = lastBalloonShown.Get();
    if (!balloon) return;
    balloon->DoPunchScale();
    Play("SELECTEDLOC");
}

// ---- end

void TheatreDialogueManager::DialogueEnded() {
    // Several ways lead here; the flag makes the closing steps run once per conversation.
    if (alreadEnded) return;
    alreadEnded = true;
    // Steps still waiting from the last node must not speak over the ending.
    ++walkStep_;
    LoqVar::THEATRE_BALLOON_BEHAVIOUR.Set("ADD");
    TransitionManager* transitions = TransitionManager::I();
    // Set well before the cover itself starts, so that clicks are already refused during the wait.
    if (transitions) transitions->Transitioning = true;
    if (DramaturgServices* director = DramaturgServices::I()) director->DoTick = false;
    if (CurrentScene) {
        for (const auto& ref : CurrentScene->TheatreActors)
            if (TheatreActor* card = ref.Get())
                if (TheatricalBalloon* balloon = card->ActorBalloon.Get()) balloon->Hide();
        if (BW::TweenClip* clip = CurrentScene->RootClip.Get()) BW::TT::PlayTween(*clip, true);
    }
    // Scheduled directly rather than through After, so a change of the step number does not cancel
    // the way out of the theatre.
    Engine::Tweens()
        .DelayedCall(kCoverAfterEnd,
                     [] {
                         auto told = [] {
                             if (Dramaturg* director = Dramaturg::I()) {
                                 director->TheTheatreDialogueEnded();
                                 return;
                             }
                             // No story to hand back to: the house is where a conversation leads.
                             LoqVar::QUEST_NEXT_SCENE.Set("WORLD");
                             if (TransitionManager* t = TransitionManager::I()) t->TransitionToRequired({});
                         };
                         // The story is told only through the cover's callback, so the scene is
                         // not switched in full view; without a transition manager it is told at
                         // once.
                         if (TransitionManager* t = TransitionManager::I())
                             t->JustCover(told);
                         else
                             told();
                     })
        .SetTarget(InstanceId());
    BW::TT::MusicDefault();
    // The cue is used once: copied, then cleared, so the next scene does not inherit it. An empty
    // cue means "MUSIC_CUE".
    std::string cue = transitions ? transitions->SceneMusicCueID : std::string();
    if (transitions) transitions->SceneMusicCueID.clear();
    SFAudioManager::Crossfade(cue.empty() ? std::string("MUSIC_CUE") : cue, false, 1.0f);
}

// ---- read-outs

TheatricalBalloon* TheatreDialogueManager::LineBalloon() const {
    // Null while choices are up, even though the last line's balloon may still be visible.
    if (!Running() || showingChoices) return nullptr;
    TheatricalBalloon* balloon = lastBalloonShown.Get();
    return balloon && balloon->gameObject().activeInHierarchy() ? balloon : nullptr;
}

bool TheatreDialogueManager::Advanceable() const {
    // Tests the same flags as CollectorClicked, so a true answer means that a click there would
    // turn a page or move the walk.
    return Running() && !showingChoices && !Typing && !AutoAdvance && !stepPending && !Transitioning();
}

std::vector<TheatricalChoiceBalloon*> TheatreDialogueManager::OfferedChoices() const {
    std::vector<TheatricalChoiceBalloon*> out;
    // The second test leaves out the wait for a single remaining choice, during which
    // showingChoices is set without a slot to pick.
    if (!showingChoices || ActiveClickReceiver != FocusedIndex::CHOICES) return out;
    for (const auto& ref : Choices)
        if (Engine::GameObject* slot = ref.Get(); slot && slot->activeInHierarchy())
            if (auto* b = slot->GetComponent<TheatricalChoiceBalloon>(); b && !b->Disabled())
                out.push_back(b);
    return out;
}

} // namespace SF
