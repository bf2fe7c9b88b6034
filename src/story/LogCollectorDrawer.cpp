// The feed's behaviour: posting, pacing, showing, slot moves and mind-change cards. The cards'
// layout is MessageCardLayout.cpp.
//
// Kinds, queue and presentation:
//   NARRATOR, HELP, NARRATOR_ACTOR, BANNER   slow   one-slot card, text typed (banner: its picture)
//   BADGE, BADGE_PHASE, RELATION_CHANGE      slow   one-slot face card; title "+n" or "n"
//   NEW_LOVE_STATE                           slow   one-slot face card with the love picture
//   IMAGE, IMAGE_FULL_THIRD                  slow   two-slot card in container 2
//   FULL_SCREEN                              slow   one-slot face card with the signature
//   BARK_CHARACTER_DEFAULT                   fast   no card: the speaker's balloon in the house
//   BARK_CHARACTER_IN_PANEL                  fast   one-slot face card with the signature
//   TASK_CHECK                               fast   two-slot card in container 2
#include "story/LogCollectorDrawer.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/audio/SFAudioManager.h"
#include "app/settings/SettingsConfig.h"
#include "app/transitions/TransitionManager.h"
#include "dialogue/I18n.h"
#include "dialogue/LoqVar.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"
#include "framework/debug/Qologger.h"
#include "story/EmotionalChange.h"
#include "story/InSceneEmotionEmitter.h"
#include "story/MatchResults.h"
#include "story/MessageCard.h"
#include "story/NPC.h"
#include "story/StoryRun.h"
#include "story/StoryShell.h"

namespace SF {

namespace LoqVar = KX::Loquent::LoqVar;
using KX::Debugging::Qologger;

namespace {

// Any kind not named here goes to the slow queue.
bool FastKind(MessageType t) {
    return t == MessageType::BARK_CHARACTER_DEFAULT || t == MessageType::BARK_CHARACTER_IN_PANEL ||
           t == MessageType::TASK_CHECK;
}

// QueueAt is set from and compared with this unscaled clock, while the pacing in Update and the
// repeat check in Message read Engine::Time::time(). The two must not be mixed.
Engine::Micros DelayClock() {
    return Engine::MainClock().TweenUnscaled();
}

// Without a current run the pacing falls back to the default values of WorldConfig.
const WorldConfig& Timings() {
    if (StoryRun* run = StoryRun::Current()) return run->Assets().World;
    static const WorldConfig defaults;
    return defaults;
}

// A missing string is logged and the key itself is returned, so the message still shows and the
// exception does not stop the feed.
std::string Translated(const std::string& key, const std::string& a = {}, const std::string& b = {}) {
    try {
        return BW::I18n::T(key, a, b);
    } catch (const std::exception& e) {
        Engine::Log::Warning(fmt::format("Feed: no UI string for {} ({})", key, e.what()));
        return key;
    }
}

// A character's face picture of the portrait field, the plain one when it has none.
std::string Face(const NPC& npc, bool smile) {
    const auto& portraits = npc.Asset().Portraits;
    // A missing smiling picture falls through to the plain one, and a character with neither gives
    // an empty name.
    if (smile)
        if (auto it = portraits.find("FrontFace_ReadyIcon_Smile"); it != portraits.end()) return it->second;
    if (auto it = portraits.find("FrontFace_ReadyIcon_Plain"); it != portraits.end()) return it->second;
    return {};
}

} // namespace

// ---- LogCollectorConfig

const CardTemplate* LogCollectorConfig::GetCardByType(MessageType type) {
    // Searches from the back, so when a type is listed twice the later template wins.
    auto last = [type](const std::vector<CardTemplate>& list) -> const CardTemplate* {
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (it->Type == type) return &*it;
        return nullptr;
    };
    // The mobile list is asked first, and a type it lacks is still found in the common list.
    const CardTemplate* pick = SettingsConfig::Statics().ScaledForMobile ? last(MessageCardsMobile) : nullptr;
    if (!pick) pick = last(MessageCards);
    // The lookup itself plays the card's sound, so call it once for a card that is about to be
    // shown and not just to test whether a template exists.
    if (pick && !pick->CustomAudio.empty()) SFAudioManager::Play(pick->CustomAudio, false);
    return pick;
}

// Gives the first live card in the container. A child already destroyed does not count, so a
// container whose card was just removed reads as empty. An index out of range gives null, which
// lets callers probe without checking the list's size.
MessageCard* LogCollectorConfig::CardIn(int container) const {
    if (container < 0 || container >= static_cast<int>(MessageContainers.size())) return nullptr;
    Engine::GameObject* holder = MessageContainers[static_cast<std::size_t>(container)].Get();
    if (!holder) return nullptr;
    for (Engine::GameObject* child : holder->Children())
        if (!child->IsDestroyed())
            if (auto* card = child->GetComponent<MessageCard>()) return card;
    return nullptr;
}

// Removes every child of the containers, whether or not it is a card.
void LogCollectorConfig::ClearSlots() {
    for (const auto& ref : MessageContainers)
        if (Engine::GameObject* holder = ref.Get())
            for (Engine::GameObject* child : holder->Children())
                if (!child->IsDestroyed()) Engine::GameObject::Destroy(child);
}

namespace {
// Punches the button by 3% of its present scale, so a scale of 2 swings by 0.06. The callback runs
// when the tween is killed, and never when there is no button.
void BouncePunch(Engine::GameObject* button, std::function<void()> ended) {
    if (!button) return;
    // The button may be destroyed while the tween runs, so both lambdas go through a reference
    // that then reads as none.
    Engine::Ref<Engine::GameObject> ref(button);
    const Engine::Vec3 scale = button->transform().localScale;
    Engine::Tweens()
        .Punch(
            [ref] {
                return ref ? ref->transform().localScale : Engine::Vec3{1, 1, 1};
            },
            [ref](Engine::Vec3 v) {
                if (Engine::GameObject* o = ref.Get()) o->transform().localScale = v;
            },
            scale * 0.03f, 0.1f, 2, 0.5f)
        .SetEase(Engine::Ease::InOutQuad)
        .SetLoops(2)
        .SetTarget(button->InstanceId())
        .OnKill(std::move(ended));
}
} // namespace

void LogCollectorConfig::BounceInventoryButton() {
    BouncePunch(OpenInventory.Get(), {});
    // The sound does not depend on the button: it plays outside the cut scenes even when there is
    // none to bounce.
    if (Engine::Scenes::ActiveSceneName() != "CutScenes") SFAudioManager::Play("UPDATEFX1", false);
}

void LogCollectorConfig::BounceMindStateButton() {
    // Calls during a bounce are ignored. The button is checked before the flag is set because
    // BouncePunch would return without running the callback, and the flag would then stay set and
    // block every later bounce.
    if (mindStateBouncing || !OpenMindState) return;
    mindStateBouncing = true;
    Engine::Ref<LogCollectorConfig> self(this);
    BouncePunch(OpenMindState.Get(), [self] {
        if (LogCollectorConfig* feed = self.Get()) feed->mindStateBouncing = false;
    });
}

void LogCollectorConfig::SetInteractiveSetShown(bool shown) {
    if (Engine::GameObject* set = InteractiveSet.Get()) set->SetActive(shown);
}

// ---- life

void LogCollectorDrawer::Awake() {
    MessageFeed::Awake();
    if (MessageFeed::I() != this) {
        // Start and Update test this flag, so a duplicate does nothing should they still run
        // before its object is gone.
        duplicate_ = true;
        Engine::Log::Info("LogCollectorDrawer DUPLICATED!");
        Engine::GameObject::Destroy(&gameObject());
    }
}

void LogCollectorDrawer::Start() {
    if (duplicate_) return;
    if (Shell().Production()) DebugLogMessagesOn = false;
    // Subscribing waits for Start because the emitter fills its slot in its own Awake. With no
    // emitter in the scene, emotionHandler_ stays 0 and mind changes make no cards.
    if (InSceneEmotionEmitter* emitter = InSceneEmotionEmitter::Instance()) {
        Engine::Ref<LogCollectorDrawer> self(this);
        emotionHandler_ =
            emitter->EmotionalChangeHappenedEvent.Subscribe([self](const EmotionalChange& change) {
                if (LogCollectorDrawer* feed = self.Get()) feed->OnEmotionalChangeHappened(change);
            });
    }
    if (Engine::WorldText* title = Title.Get()) title->SetText("");
    if (Engine::WorldText* place = LocationDescription.Get()) place->SetText("");
    if (StoryPanels* panels = StoryPanels::I()) panels->SetupTaskBox();
    // The memory of said messages starts empty with the feed, so a line with a repeat limit can be
    // posted again at once.
    alreadySaidMessages.clear();
    ClearSlots();
}

void LogCollectorDrawer::OnDestroy() {
    // The emitter is looked up again instead of being remembered, since it may have been destroyed
    // before the feed.
    if (emotionHandler_ != 0)
        if (InSceneEmotionEmitter* emitter = InSceneEmotionEmitter::Instance())
            emitter->EmotionalChangeHappenedEvent.Unsubscribe(emotionHandler_);
}

// Runs fn after the delay, or not at all if the feed has been destroyed by then. The callback
// receives the feed as its argument, so callers need not capture `this`.
void LogCollectorDrawer::After(float seconds, std::function<void(LogCollectorDrawer&)> fn) {
    Engine::Ref<LogCollectorDrawer> self(this);
    Engine::Tweens()
        .DelayedCall(seconds,
                     [self, fn = std::move(fn)] {
                         if (LogCollectorDrawer* feed = self.Get()) fn(*feed);
                     })
        .SetTarget(InstanceId());
}

// A queue held by SFManager is preferred, so messages waiting there are not lost with this feed;
// its own queue serves when there is no manager. The choice is made at each call, so do not keep
// the reference.
BarkQueue& LogCollectorDrawer::SlowQueue() {
    SFManager* root = SFManager::I();
    return root ? root->SlowQueue : ownSlow_;
}

BarkQueue& LogCollectorDrawer::FastQueue() {
    SFManager* root = SFManager::I();
    return root ? root->FastQueue : ownFast_;
}

// ---- posting

void LogCollectorDrawer::Message(std::shared_ptr<QuestBark> mb) {
    if (!mb) return;
    // Tested before the repeat check, so a dropped message is not remembered as said.
    if (DropMessages) {
        if (DebugLogMessagesOn) Qologger::Log("LogCollDrawer", "DROPPED " + mb->Bark);
        return;
    }
    if (DebugLogMessagesOn)
        Qologger::Log("LogCollDrawer Message", fmt::format("{} -> {}", mb->Bark, mb->Delay));
    // Counts from the last accepted posting, not from the showing, and a refused repeat does not
    // extend the wait. With a boundary of 30, a message accepted at 10 is refused until 40 and
    // accepted again at 40. A boundary of zero or less turns the check off.
    if (mb->SayAgainBoundary > 0) {
        const float now = Engine::Time::time();
        const std::string key = mb->GUID();
        if (auto it = alreadySaidMessages.find(key);
            it != alreadySaidMessages.end() && now < it->second + mb->SayAgainBoundary) {
            if (DebugLogMessagesOn) Qologger::Log("LogCollDrawer", "DROPPED AS REPEATED " + mb->Bark);
            return;
        }
        alreadySaidMessages[key] = now;
    }
    // It joins its queue once its delay is over; the queue keeps that time and its order.
    mb->QueueAt = DelayClock() + Engine::SecondsToMicros(std::max(0.0f, mb->Delay));
    BarkQueue& queue = FastKind(mb->Type) ? FastQueue() : SlowQueue();
    // Inserts behind all messages with the same or an earlier time, which keeps the queue sorted
    // and equal times in posting order. With 5, 8, 8 waiting, a new 6 goes after the 5 and a new 8
    // goes last.
    auto at = std::upper_bound(
        queue.begin(), queue.end(), mb->QueueAt,
        [](Engine::Micros t, const std::shared_ptr<QuestBark>& b) { return t < b->QueueAt; });
    queue.insert(at, std::move(mb));
}

// Looking at the front is enough: the queue is sorted by QueueAt, so if the first message is not
// due, none behind it is.
std::shared_ptr<QuestBark> LogCollectorDrawer::Due(const BarkQueue& queue) {
    // Strictly before now: a message posted this frame with no delay joins after this frame's
    // steps, as it did when it waited for the next pass of the delayed calls.
    if (queue.empty() || !(queue.front()->QueueAt < DelayClock())) return nullptr;
    return queue.front();
}

// ---- pacing

void LogCollectorDrawer::Update() {
    if (duplicate_) return;
    StoryShell& shell = Shell();
    // Nothing leaves the queues outside running play or during a transition; the messages wait,
    // though their delays keep counting on the other clock.
    if (!shell.PlayStateRunning() || shell.Transitioning()) return;
    const float now = Engine::Time::time();
    if (const SFManager* root = SFManager::I(); root && now < root->BlockQueueUntil) return;
    const DramaturgServices* director = DramaturgServices::I();
    // Without a director the clock counts as running, so the feed also works in a scene that has
    // none.
    const bool clock = !director || director->DoTick;
    const bool theatre = director && director->CurrentFocusedScene == DramaturgTypes::FocusedScene::THEATRE;
    const WorldConfig& timings = Timings();
    // In the theatre the pause between messages is skipped, and only `messaging` keeps them apart.
    if (clock && !messaging && (theatre || now - lastTimeSentSlow > timings.QueueDelaySlow))
        DoOneSlowQueueStep();
    // Reads `messaging` afresh: a slow message shown just above has set it, so the slow queue goes
    // first when both are due, and one frame shows at most one message.
    if (clock && !messaging && (theatre || now - lastTimeSentFast > timings.QueueDelayFast))
        DoOneFastQueueStep();
}

// The time is stamped only when a message is due. An empty queue therefore does not restart the
// pause, and a message arriving after a long silence goes out without a further wait.
void LogCollectorDrawer::DoOneSlowQueueStep() {
    if (!Due(SlowQueue())) return;
    lastTimeSentSlow = Engine::Time::time();
    OneSlowQueueStep();
}

void LogCollectorDrawer::DoOneFastQueueStep() {
    if (!Due(FastQueue())) return;
    lastTimeSentFast = Engine::Time::time();
    OneFastQueueStep();
}

void LogCollectorDrawer::OneSlowQueueStep() {
    OneStep(SlowQueue());
}

void LogCollectorDrawer::OneFastQueueStep() {
    OneStep(FastQueue());
}

void LogCollectorDrawer::OneStep(BarkQueue& queue) {
    // Checked here as well because ForceOneStep arrives without going through Update's tests. The
    // message must stay queued while another is being shown, since DoMessage would discard it.
    if (messaging || !Due(queue)) return;
    std::shared_ptr<QuestBark> mb = std::move(queue.front());
    queue.pop_front();
    DoMessage(std::move(mb));
}

// Skips the pauses between messages but not a message's own delay. The fast queue goes first, and
// once it shows something `messaging` is set, so the slow message stays queued for a later step.
void LogCollectorDrawer::ForceOneStep() {
    if (Due(FastQueue())) OneFastQueueStep();
    if (Due(SlowQueue())) OneSlowQueueStep();
}

// ---- showing

void LogCollectorDrawer::DoMessage(std::shared_ptr<QuestBark> mb) {
    if (messaging || !mb) return;
    messaging = true;
    // Translation waits until the message is shown. The flag is cleared first so that the finished
    // text is never looked up again as a key.
    if (mb->NeedsToBeTranslated) {
        mb->NeedsToBeTranslated = false;
        mb->Bark = Translated(mb->Bark, mb->BarkTranslationParam1, mb->BarkTranslationParam2);
    }
    Present(mb);
    // Runs whether or not a card appeared, so a message that could not be shown does not hold up
    // the queues for good.
    After(kMessagingFor, [](LogCollectorDrawer& self) { self.messaging = false; });
}

void LogCollectorDrawer::BarkInWorld(const QuestBark&) {}

// Picks the card kind to show the message as. The message's own Type stays as posted, and ShowCard
// makes its choices from the kind it is given.
void LogCollectorDrawer::Present(const std::shared_ptr<QuestBark>& mb) {
    switch (mb->Type) {
    case MessageType::BARK_CHARACTER_DEFAULT:
        if (DebugLogMessagesOn) Qologger::Log("LogCollDrawer", "BARKING " + mb->ID);
        BarkInWorld(*mb);
        return;
    case MessageType::FULL_SCREEN:
        // No full-screen panel here: the line is not lost, it shows as a signed card.
        if (mb->Signature.empty())
            if (const NPC* npc = NPC::FindNPCFromName(mb->ID, true)) mb->Signature = npc->ShortNameText();
        ShowCard(mb, MessageType::BARK_CHARACTER_IN_PANEL);
        return;
    case MessageType::IMAGE_FULL_THIRD:
        ShowCard(mb, MessageType::IMAGE);
        return;
    default:
        ShowCard(mb, mb->Type);
        return;
    }
}

void LogCollectorDrawer::ShowCard(const std::shared_ptr<QuestBark>& mb, MessageType as) {
    const CardTemplate* kind = GetCardByType(as);
    if (!kind || !kind->Make) {
        Engine::Log::Error(fmt::format("Feed: no card for the kind {}; the message \"{}\" is not shown",
                                       static_cast<int>(as), mb->Bark));
        return;
    }
    const int slots = kind->Slots;
    // Copied because the card is made later, after the slots have moved, when a pointer into the
    // template list might no longer hold.
    const CardTemplate chosen = *kind;
    Engine::Ref<LogCollectorDrawer> self(this);
    CreateNewSlot(slots, [self, mb, chosen, as] {
        LogCollectorDrawer* feed = self.Get();
        if (!feed) return;
        // Matches the space CreateNewSlot has freed: containers 2 and 3 for a two-slot card, which
        // sits in 2, or container 3 alone for a one-slot card.
        const int container = chosen.Slots >= 2 ? 2 : 3;
        Engine::GameObject* holder = feed->MessageContainers.size() > static_cast<std::size_t>(container)
                                         ? feed->MessageContainers[static_cast<std::size_t>(container)].Get()
                                         : nullptr;
        if (!holder) return;
        MessageCard* card = chosen.Make(*holder);
        if (!card) return;
        card->Slots = chosen.Slots;
        switch (as) {
        case MessageType::BADGE:
        case MessageType::BADGE_PHASE:
        case MessageType::RELATION_CHANGE:
        case MessageType::NEW_LOVE_STATE:
        case MessageType::BARK_CHARACTER_IN_PANEL:
            feed->FillFaceCard(*card, *mb, as == MessageType::BADGE_PHASE);
            break;
        default:
            break;
        }
        // Only a positive step gets an added sign: 3 reads "+3", -2 reads "-2" and 0 reads "0".
        if (as == MessageType::BADGE || as == MessageType::BADGE_PHASE || as == MessageType::RELATION_CHANGE)
            if (Engine::WorldText* title = card->Title.Get())
                title->SetText(mb->ChangeDelta > 0 ? fmt::format("+{}", mb->ChangeDelta)
                                                   : fmt::format("{}", mb->ChangeDelta));
        if (as == MessageType::RELATION_CHANGE)
            if (const NPC* vido = NPC::Vido(); vido && card->SecondImage)
                card->SecondImage->sprite = Face(*vido, false);
        // The love picture goes in the third image and the partner's face in the second, as
        // OnEmotionalChangeHappened packed them into Image and AdditionalImage.
        if (as == MessageType::NEW_LOVE_STATE) {
            if (card->ThirdImage) card->ThirdImage->sprite = mb->Image;
            if (card->SecondImage) card->SecondImage->sprite = mb->AdditionalImage;
        }
        const bool pictured =
            as == MessageType::IMAGE || as == MessageType::TASK_CHECK || as == MessageType::BANNER;
        if (pictured && card->Image) card->Image->sprite = mb->Image;
        // On these cards the third image appears only together with text, and a card without text
        // skips the typing below.
        if (pictured && card->ThirdImage) card->ThirdImage->gameObject().SetActive(!mb->Bark.empty());
        if (!(pictured && mb->Bark.empty())) card->TypeText(mb->Bark);
    });
}

void LogCollectorDrawer::FillFaceCard(MessageCard& card, const QuestBark& mb, bool smile) {
    if (Engine::WorldText* signature = card.Signature.Get()) signature->SetText(mb.Signature);
    if (Engine::SpriteRenderer* image = card.Image.Get()) {
        // An unknown id is logged and costs only the face: the signature is already set and the
        // card still appears.
        const NPC* npc = NPC::FindNPCFromName(mb.ID, true);
        if (!npc)
            Engine::Log::Error("Feed: No NPC for " + mb.ID + "; the card shows no face");
        else
            image->sprite = Face(*npc, smile);
    }
}

// ---- slots

void LogCollectorDrawer::CreateNewSlot(int slots, std::function<void()> create) {
    // Makes room in timed steps: the card in container 0 goes now, the others move after
    // kSlotStep, and `create` runs after another kSlotStep. Whatever `create` needs must stay
    // valid until then.
    if (MessageCard* oldest = CardIn(0)) Engine::GameObject::Destroy(&oldest->gameObject());
    After(kSlotStep, [slots, create = std::move(create)](LogCollectorDrawer& self) {
        // Where every card goes: down by one container, by two for a two-slot arrival (the card
        // reaching the bottom then goes too).
        const int shift = slots >= 2 ? 2 : 1;
        std::vector<std::pair<MessageCard*, int>> moves;
        // A one-slot arrival moves 1 to 0, 2 to 1 and 3 to 2. A two-slot arrival moves 3 to 1 and
        // 2 to 0, while 1 would land on -1 and is destroyed. The moves are gathered before any
        // card changes its parent.
        for (int from = 1; from < kContainers; ++from)
            if (MessageCard* card = self.CardIn(from)) moves.emplace_back(card, from - shift);
        for (auto& [card, to] : moves) {
            if (to < 0) {
                Engine::GameObject::Destroy(&card->gameObject());
                continue;
            }
            // The index needs no range check: CardIn found the card in a higher container, so this
            // lower one is in the list.
            Engine::GameObject* holder = self.MessageContainers[static_cast<std::size_t>(to)].Get();
            if (!holder) continue;
            Engine::GameObject& object = card->gameObject();
            object.SetParent(holder, true); // keeps its place on the screen, then glides
            Engine::Ref<Engine::GameObject> ref(&object);
            // Zero is the new container's origin, so the card glides from its old place into the
            // slot.
            Engine::Tweens()
                .To([ref] { return ref ? ref->transform().localPosition : Engine::Vec3{}; },
                    [ref](Engine::Vec3 v) {
                        if (Engine::GameObject* o = ref.Get()) o->transform().localPosition = v;
                    },
                    Engine::Vec3{0, 0, 0}, kGlideSeconds)
                .SetEase(Engine::Ease::OutQuad)
                .SetTarget(object.InstanceId());
        }
        self.After(kSlotStep, [create](LogCollectorDrawer&) {
            if (create) create();
        });
    });
}

// ---- the HUD's title

void LogCollectorDrawer::SetupUI() {
    if (Engine::WorldText* title = Title.Get()) title->SetText(LoqVar::QUEST_TITLE.Get());
    if (StoryPanels* panels = StoryPanels::I()) panels->UpdateTask();
    if (Engine::GameObject* panel = MetaGamePanel.Get()) panel->SetActive(true);
}

void LogCollectorDrawer::UpdateUI() {
    std::string title = LoqVar::QUEST_TITLE.Get();
    // Line breaks become spaces in a local copy, so the title variable keeps its own text.
    std::replace(title.begin(), title.end(), '\n', ' ');
    if (Engine::WorldText* text = Title.Get()) text->SetText(title);
}

// ---- mind changes

void LogCollectorDrawer::Post(MessageType type, const std::string& key, NPC& whom, int delta,
                              const std::string& param2, const std::string& image,
                              const std::string& additionalImage) {
    auto bark = std::make_shared<QuestBark>();
    bark->Type = type;
    bark->Bark = key;
    // Bark holds a string key until DoMessage translates it, whereas the names used as parameters
    // are taken now.
    bark->NeedsToBeTranslated = true;
    bark->BarkTranslationParam1 = whom.ShortNameText();
    bark->BarkTranslationParam2 = param2;
    bark->ID = whom.ID();
    bark->ChangeDelta = delta;
    bark->Image = image;
    bark->AdditionalImage = additionalImage;
    // Goes through Message like any other posting, so the drop switch, the repeat check and the
    // queue order apply to these cards too.
    Message(std::move(bark));
}

void LogCollectorDrawer::OnEmotionalChangeHappened(const EmotionalChange& change) {
    // Every card below needs a character to name, so a change without one is ignored.
    if (!change.Whom) return;
    NPC& whom = *change.Whom;
    switch (change.kind) {
    case EmotionalChange::Kind::PHASE: {
        if (change.NewPhase == EvolutionPhase::UNDEFINED) return;
        const std::string phase(EvolutionPhaseName(change.NewPhase));
        // The badge is posted before the comment, and both use the slow queue, so they appear in
        // that order. The fixed step of 1 makes the badge read "+1".
        Post(MessageType::BADGE_PHASE, "PHASE_CHANGE_FOR", whom, 1);
        Post(MessageType::NARRATOR, "PHASE_CHANGE_FOR_COMMENT_" + phase, whom, 0);
        // This entry does not pass through Message, so it is added even while messages are
        // dropped. Its texts are translated at once, unlike those of the cards.
        if (DramaturgTypes::SFAchievement* entry =
                DramaturgTypes::AddIfMissing(Translated("NEW_PHASE_" + phase), whom.Asset().TaskImageID, {},
                                             false, DramaturgTypes::SFAchievementType::SPECIAL, phase))
            entry->Plot = Translated("PHASE_CHANGE_MAJOR_RESULT");
        return;
    }
    case EmotionalChange::Kind::LOVE: {
        const std::string state(LoveRelationshipName(change.NewLove));
        std::string image;
        // No picture is requested for IMPOSSIBLE, and a failed lookup for another state is only
        // logged. Either way the card is posted with an empty image.
        if (change.NewLove != LoveRelationship::IMPOSSIBLE) {
            try {
                image = Shell().ImageId("Love_" + state);
            } catch (const std::exception& e) {
                Engine::Log::Error(e.what());
            }
        }
        // A love change may have no partner; the second name and face are then empty.
        const NPC* partner = change.NewLoveTo;
        Post(MessageType::NEW_LOVE_STATE, fmt::format("LOVE_CHANGE_{}_FOR", state), whom, 0,
             partner ? partner->ShortNameText() : std::string(), image,
             partner ? Face(*partner, false) : std::string());
        return;
    }
    case EmotionalChange::Kind::RELATIONSHIP:
        // A step of zero is not filtered out here, and its card reads "0".
        Post(MessageType::RELATION_CHANGE, "RELATIONAL_CHANGE_FOR", whom, change.VidoRelDelta);
        return;
    case EmotionalChange::Kind::SELF_ESTEEM:
        Post(MessageType::BADGE, "EMOTIONAL_CHANGE_FOR", whom, change.SelfEsteemDelta);
        return;
    }
}

} // namespace SF
