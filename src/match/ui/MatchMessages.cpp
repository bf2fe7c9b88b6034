// See MatchMessages.h.
#include "match/ui/MatchMessages.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <fmt/format.h>

#include "app/audio/SFAudioManager.h"
#include "dialogue/Dialogue.h"
#include "dialogue/DialogueRunner.h"
#include "dialogue/LoqVar.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"
#include "framework/toolkit/TTMixer.h"
#include "match/sim/MatchManager.h"
#include "match/sim/TeamData.h"
#include "match/ui/AlphaGroup.h"
#include "match/ui/InfosManager.h"
#include "match/ui/MatchDirector.h"
#include "match/ui/MatchImages.h"
#include "match/ui/MatchRoot.h"
#include "match/ui/MatchText.h"
#include "story/Dramaturg.h"
#include "story/Quest.h"

namespace SF {

namespace {

namespace LoqVar = KX::Loquent::LoqVar;
using MT = MatchMessages::MessageType;

// Indexed by the value of MessageType, so the order must follow the enum exactly. The strings also
// reach the commentary script as commands and form part of the message ids, so renaming one
// changes both.
constexpr const char* kNames[MatchMessages::kTypes] = {
    "FIRST_LAPPED",
    "SCORED_FIRST_POINT",
    "SCORED_FIRST_POINT_AND_AHEAD",
    "FIRST_APEX_JUMP_SUCCESS",
    "LARGE_ADVANTAGE",
    "HIT_AND_GOT_AWAY",
    "FRIENDLY_REFEREE",
    "MAGIC_MILK",
    "SOFT_RIVALS",
    "INVINCIBLE_30",
    "ENERGY_BONUS",
    "HIT_AND_FOUL",
    "WALL_SUCCESS",
    "WALL_WASTED",
    "BOMB_WASTED",
    "TOWARDS_EXHAUSTION",
    "CLOSE_TO_EXHAUSTION",
    "LOST_BY_EXHAUSTION",
    "ONE_MINUTE_TO_GO_OVERVIEW",
    "ENERGY_OVER_BURNING",
    "LARGE_DISADVANTAGE",
    "BAD_COACHING",
    "ENERGY_UNDER_BURNING",
    "END_JAM_LEADING",
    "END_JAM_EARLY_LEADING",
    "END_JAM_LOSING",
    "END_JAM_EARLY_LOSING",
    "IMPORTANT_WINNING",
    "IMPORTANT_GOODPERF",
    "END_MAGIC_MILK",
};

// Names for the two running timers, so that a new message or notice can kill the timer of the one
// before it.
constexpr const char* kCloseTimer = "COMMENTATOR_CLOSE";
constexpr const char* kNoticeTimer = "COMMENTATOR_NOTICE";

// Seen-once texts when there is no story director to keep them (a match without a story).
std::vector<std::string>& SeenWithoutStory() {
    // Kept for the life of the process: SetupForJam does not clear it, so a text seen in one jam
    // stays seen in the next.
    static std::vector<std::string> seen;
    return seen;
}

MatchManager* MM() {
    // Null outside a match, so callers have to check it.
    return MatchRoot::I() ? MatchRoot::I()->MM() : nullptr;
}

float Now() {
    return Engine::Time::time();
}

void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    // Calls SetActive only on a real change; a missing object is ignored.
    if (Engine::GameObject* o = object.Get(); o && o->activeSelf() != shown) o->SetActive(shown);
}

bool IsUp(const Engine::Ref<Engine::GameObject>& object) {
    const Engine::GameObject* o = object.Get();
    return o && o->activeSelf();
}

void Play(std::string_view id) {
    SFAudioManager::Play(id, false);
}

// Types the text into the label at the UI's slow speed.
void TypeInto(const Engine::Ref<Engine::WorldText>& label, const std::string& text) {
    MatchText::TypeSlow(label.Get(), text);
}

} // namespace

const char* MatchMessages::Name(MessageType type) {
    const int i = static_cast<int>(type);
    // The range check keeps a stray value from reading past the table.
    return i >= 0 && i < kTypes ? kNames[i] : "?";
}

std::string MatchMessages::MessageInQueue::Id() const {
    // Main wins over TeamSide, and "ALL" remains when neither names anyone. A LARGE_ADVANTAGE
    // about a skater named ANNA gives "LARGE_ADVANTAGE_ANNA" by entity.
    std::string entity = "ALL";
    if (MatchManager* mm = MM()) {
        if (const SlidingEntity* s = Main >= 0 ? mm->ById(Main) : nullptr)
            entity = s->Name;
        else if (TeamSide >= 0) {
            const Team& t = TeamSide == 0 ? mm->Home : mm->Away;
            entity = t.Data ? t.Data->TeamID : (TeamSide == 0 ? "HOME" : "AWAY");
        }
    }
    // An id by content is complete only after AskScript has filled rootMessage; an id by entity
    // can be compared while the message is still waiting, which is why EnqueueUnlessPending uses
    // only that kind.
    return IdByEntityNotContent ? std::string(Name(Type)) + "_" + entity
                                : rootMessage + "_" + std::string(Name(Type));
}

MatchMessages* MatchMessages::I() {
    return instance_.Get();
}

void MatchMessages::Awake() {
    // A second commentator removes its own object and leaves the first in charge.
    if (instance_ && instance_.Get() != this) {
        Engine::Log::Info("MatchMessages DUPLICATED!");
        Engine::GameObject::Destroy(&gameObject());
        return;
    }
    instance_ = this;
    // Keeps a script function that was set before Awake.
    if (!AskScript) AskScript = &MatchMessages::AskCommentaryScript;
}

void MatchMessages::OnDestroy() {
    // A destroyed duplicate must not clear the reference to the live instance.
    if (instance_.Get() == this) instance_ = {};
}

// ---- producers

MatchMessages::MessageInQueue& MatchMessages::Enqueue(MessageType type, int main,
                                                      std::function<void()> callback) {
    // Callers fill in further fields through the returned reference, which is valid only until the
    // message is taken off the queue. Nothing is filtered here: repeats are dropped later, in
    // CheckMessage.
    MessageInQueue m;
    m.Type = type;
    m.Main = main;
    m.Callback = std::move(callback);
    queue_.push_back(std::move(m));
    return queue_.back();
}

bool MatchMessages::Inhibited(const std::string& id, float now) const {
    // The comparison is strict, so an InhibitTime of 0 blocks nothing once the time has moved on,
    // nor at the very same instant. With 181 s, a message shown at 100 blocks its id until 281.
    return std::any_of(messagesShown_.begin(), messagesShown_.end(),
                       [&](const MessageShown& s) { return s.MessageKey == id && s.InhibitUntil > now; });
}

bool MatchMessages::EnqueueUnlessPending(MessageInQueue message) {
    // A message with an id by content is queued unconditionally, as its text is not known yet.
    if (message.IdByEntityNotContent) {
        const std::string id = message.Id();
        if (Inhibited(id, Now())) return false;
        for (const MessageInQueue& q : queue_)
            if (q.IdByEntityNotContent && q.Id() == id) return false;
    }
    queue_.push_back(std::move(message));
    return true;
}

void MatchMessages::FromSimulation(Commentary type, int about, float delaySeconds, float energyBonus) {
    MatchManager* mm = MM();
    // Captures the arguments by value because it may run after this function has returned, and
    // looks the match up again because it may have ended during the delay.
    auto fill = [this, type, about, energyBonus] {
        MatchManager* m = MM();
        if (!m) return;
        switch (type) {
        case Commentary::FIRST_LAPPED:
            Enqueue(MT::FIRST_LAPPED, about, nullptr);
            break;
        case Commentary::SCORED_FIRST_POINT_AND_AHEAD:
            Enqueue(MT::SCORED_FIRST_POINT_AND_AHEAD, about, nullptr);
            break;
        case Commentary::LARGE_ADVANTAGE: {
            MessageInQueue& q = Enqueue(MT::LARGE_ADVANTAGE, about, nullptr);
            // Counted from the moment of display and, with the id by entity, for each skater
            // separately. CanShowRepeatedly lets the same text return after that;
            // LARGE_DISADVANTAGE leaves it off, so its texts must also be unseen.
            q.InhibitTime = 181;
            q.CanShowRepeatedly = q.IdByEntityNotContent = true;
            q.EnergyBonus = energyBonus;
            break;
        }
        case Commentary::LARGE_DISADVANTAGE: {
            MessageInQueue& q = Enqueue(MT::LARGE_DISADVANTAGE, about, nullptr);
            q.InhibitTime = 181;
            q.IdByEntityNotContent = true;
            q.EnergyBonus = energyBonus;
            break;
        }
        case Commentary::ENERGY_BONUS:
            Enqueue(MT::ENERGY_BONUS, nullptr);
            break;
        case Commentary::FRIENDLY_REFEREE:
            Enqueue(MT::FRIENDLY_REFEREE, nullptr);
            break;
        case Commentary::INVINCIBLE_30:
            Enqueue(MT::INVINCIBLE_30, nullptr);
            break;
        case Commentary::SOFT_RIVALS:
            Enqueue(MT::SOFT_RIVALS, nullptr);
            break;
        case Commentary::MAGIC_MILK:
            Enqueue(MT::MAGIC_MILK, nullptr);
            break;
        case Commentary::END_MAGIC_MILK:
            Enqueue(MT::END_MAGIC_MILK, nullptr).TeamSide = 0;
            break;
        case Commentary::LOST_BY_EXHAUSTION: {
            // Runs when the message closes, so the commentator announces the exhaustion before the
            // jam is ended for it.
            MessageInQueue& q = Enqueue(MT::LOST_BY_EXHAUSTION, about, [] {
                if (InfosManager* infos = InfosManager::I()) infos->EndByExhaustion();
            });
            if (const SlidingEntity* s = m->ById(about)) q.Param1 = s->Nickname;
            // Needed for more than the text: a message dropped as already seen would never close,
            // and its callback would not run.
            q.CanShowRepeatedly = true;
            break;
        }
        case Commentary::ONE_MINUTE_TO_GO_OVERVIEW: {
            MessageInQueue& q = Enqueue(MT::ONE_MINUTE_TO_GO_OVERVIEW, nullptr);
            q.InhibitTime = 100;
            // Param1 is the side ahead in this jam and Param2 the other. The test is strict, so at
            // equal points the away team is named first.
            const bool homeAhead = m->Home.TheJammer->JamPointsScored > m->Away.TheJammer->JamPointsScored;
            const std::string home = m->Home.Data ? m->Home.Data->Name : "";
            const std::string away = m->Away.Data ? m->Away.Data->Name : "";
            q.Param1 = homeAhead ? home : away;
            q.Param2 = homeAhead ? away : home;
            break;
        }
        case Commentary::BAD_COACHING: {
            MessageInQueue& q = Enqueue(MT::BAD_COACHING, nullptr);
            q.CanShowRepeatedly = true;
            // Meant for the team and not for one skater, so it goes into the team amount and Main
            // stays -1.
            q.TeamEnergyBonus = energyBonus;
            break;
        }
        case Commentary::Count:
            break;
        }
    };
    if (!mm) return;
    if (delaySeconds > 0)
        Engine::Tweens().DelayedCall(delaySeconds, fill).SetTarget(InstanceId());
    else
        fill();
}

// ---- choosing, asking, showing

bool MatchMessages::SeenAndAdd(const std::string& text) {
    // Testing also records the text: the first call for a text returns false and later ones true.
    // Call it once per message, and only when the message is about to be shown.
    if (Dramaturg* d = Dramaturg::I()) return d->ComicContentIsSeenAndAdd(text);
    auto& seen = SeenWithoutStory();
    if (std::find(seen.begin(), seen.end(), text) != seen.end()) return true;
    seen.push_back(text);
    return false;
}

// The first two tests leave the queue untouched, so messages wait while another is open, while the
// jam is not running normally or during the spacing. Past them the front message is consumed,
// shown or not. A dropped one does not restart the spacing, so the next may be tried on the
// following call.
void MatchMessages::CheckMessage() {
    MatchManager* mm = MM();
    if (!mm || messageOpen_ || mm->Jam.State != JamStateAtTick::JamState::RUNNING_NORMAL || queue_.empty())
        return;
    const float now = Now();
    // Zero means nothing has been shown yet. After a message at 12.0 s the next may come at 17.0 s
    // at the earliest, and later if the first is still open or fading.
    if (lastDiplayedAt_ > 0 && now - lastDiplayedAt_ < kSpacingSeconds) return;
    MessageInQueue m = std::move(queue_.front());
    queue_.pop_front();
    // Must come before both filters: the seen test needs the text, and so does an id by content.
    if (AskScript) AskScript(m);
    if (!m.CanShowRepeatedly && SeenAndAdd(m.rootMessage)) return;
    if (Inhibited(m.Id(), now)) return;
    lastDiplayedAt_ = now;
    DisplayMessage(std::move(m));
}

void MatchMessages::AskCommentaryScript(MessageInQueue& message) {
    // The script chooses its text by these variables, so they are set before the walk starts. Both
    // parameters are written even when empty, which clears those of the message before.
    LoqVar::MATCH_MESSAGE_COMMAND.Set(Name(message.Type));
    LoqVar::MATCH_MESSAGE_PARAM_1.Set(message.Param1);
    LoqVar::MATCH_MESSAGE_PARAM_2.Set(message.Param2);
    std::shared_ptr<const KX::Loquent::Dialogue> script = LogicDialogue::Named("Match Commentary").Get();
    if (!script) {
        Engine::Log::Warning(
            "commentator: the dialogue \"Match Commentary\" is not loaded; the message has no text");
        return;
    }
    try {
        KX::Loquent::DialogueRunner walk(script);
        int steps = 0;
        // Follows output 0 from node to node. The step limit ends a script that loops without
        // reaching a text node after 499 nodes; the message then keeps the text it had.
        for (const KX::Loquent::DialogueNode* node = walk.Start(); node && ++steps < 500;
             node = walk.Next(0)) {
            if (node->type != KX::Loquent::DialogueNodeType::Text) continue;
            const auto& contents = walk.parsedContents();
            if (!contents.empty() && contents.front().parsedText)
                message.rootMessage = *contents.front().parsedText;
            // The first text node ends the walk, even when it yields no parsed text.
            break;
        }
    } catch (const std::exception& e) {
        // A failing script is only logged; the message goes on with whatever text and pictures
        // were set so far.
        Engine::Log::Error(
            fmt::format("commentator: the script stopped on {}: {}", Name(message.Type), e.what()));
    }
    if (const std::string image = LoqVar::MATCH_MESSAGE_IMAGE.Get(); !image.empty()) {
        message.MainImage = MatchImages::Get(image);
        // Emptied after use, or the next message would inherit this picture when its script sets
        // none. The emotion below is treated the same way.
        LoqVar::MATCH_MESSAGE_IMAGE.Set("");
    }
    if (const std::string emotion = LoqVar::THEATRE_ACTOR_EMOTION.Get(); !emotion.empty()) {
        message.CommentatorImage = MatchImages::Get("COMMENTATOR_" + emotion);
        LoqVar::THEATRE_ACTOR_EMOTION.Set("");
    }
}

void MatchMessages::DisplayMessage(MessageInQueue message) {
    if (messageOpen_) return;
    // Set before anything is shown; it keeps CheckMessage from taking another message until the
    // closing fade is over.
    messageOpen_ = true;
    if (MatchDirector* d = MatchDirector::I()) d->TurnOffSpot(6);
    BW::TT::MusicMuffled();
    // The music comes back after 2 s, while the message is still up.
    Engine::Tweens().DelayedCall(2, [] { BW::TT::MusicDefault(); }).SetTarget(InstanceId());
    // Without an emotion from the script the default face is used. It is given to both panels,
    // since the choice between them comes later.
    const std::string commentator = !message.CommentatorImage.empty()
                                        ? message.CommentatorImage
                                        : MatchImages::Get("COMMENTATOR_DEFAULT");
    if (Engine::SpriteRenderer* s = CommentatorCharacterSingleImage.Get()) s->sprite = commentator;
    if (Engine::SpriteRenderer* s = CommentatorCharacterDoubleImage.Get()) s->sprite = commentator;
    Play("NEW_MESSAGE");

    // A message about a skater has a second picture. BAD_COACHING is named separately because the
    // simulation queues it with Main -1 and it still shows the coach.
    const bool two = message.Type == MT::BAD_COACHING || message.Main >= 0;
    if (two) {
        if (Engine::SpriteRenderer* s = SecondImage.Get()) {
            // A picture chosen by the script takes precedence over the coach's default one.
            if (!message.MainImage.empty())
                s->sprite = message.MainImage;
            else if (message.Type == MT::BAD_COACHING)
                s->sprite = CoachInMessages;
        }
    }
    const Engine::Ref<Engine::GameObject>& panel =
        two ? CommentatorAndSomethingPanelFirst : CommentatorOnlyPanel;
    SetShown(panel, true);
    if (Engine::GameObject* p = panel.Get()) {
        // Made transparent first, so that the fade-in starts from nothing each time the panel is
        // reused.
        AlphaOf(*p).SetAlpha(0);
        AlphaOf(*p).Fade(1, 0.25f);
        AlphaOf(*p).Punch(0.08f, 0.3f);
    }
    TypeInto(two ? DoubleText : SingleText, message.rootMessage);
    // The id has to be taken before the message is moved into latest_ on the next line.
    messagesShown_.push_back({message.Id(), Now() + message.InhibitTime});
    latest_ = std::move(message);
    hasLatest_ = true;
    // A timer left from an earlier message would close this one too early.
    Engine::Tweens().Kill(kCloseTimer);
    Engine::Tweens()
        .DelayedCall(
            kShowSeconds,
            [self = Engine::Ref<MatchMessages>(this)] {
                if (MatchMessages* m = self.Get()) m->CloseMessage();
            },
            kCloseTimer)
        .SetTarget(InstanceId());
}

// Closing starts a 2 s fade, after which the panels are hidden and the next message may come. The
// callback and the energy do not wait for the fade: they are handled within this call.
void MatchMessages::CloseMessage() {
    // A second call during the fade does nothing, so the callback and the energy are not applied
    // twice.
    if (closingMessage_) return;
    // The 5 s timer belongs to the message it was set for.
    Engine::Tweens().Kill(kCloseTimer);
    // With no panel up there is nothing to fade, so only the flags are released, which keeps the
    // queue from being blocked. No callback runs and no energy is granted on this path.
    if (!IsUp(CommentatorOnlyPanel) && !IsUp(CommentatorAndSomethingPanelFirst)) {
        messageOpen_ = closingMessage_ = false;
        return;
    }
    closingMessage_ = true;
    const Engine::Ref<Engine::GameObject>& panel =
        IsUp(CommentatorOnlyPanel) ? CommentatorOnlyPanel : CommentatorAndSomethingPanelFirst;
    if (Engine::GameObject* p = panel.Get()) AlphaOf(*p).Fade(0, kCloseAnimationSeconds);
    Engine::Tweens()
        .DelayedCall(kCloseAnimationSeconds,
                     [self = Engine::Ref<MatchMessages>(this)] {
                         // The component may be gone when the timer fires; the reference then
                         // gives null.
                         MatchMessages* m = self.Get();
                         if (!m) return;
                         SetShown(m->CommentatorOnlyPanel, false);
                         SetShown(m->CommentatorAndSomethingPanelFirst, false);
                         m->messageOpen_ = m->closingMessage_ = false;
                     })
        .SetTarget(InstanceId());
    if (!hasLatest_) return;
    if (latest_.Callback) {
        // closingMessage_ is already set here, so a CloseMessage call from inside the callback
        // returns at once.
        auto callback = latest_.Callback; // it may close or queue messages itself
        callback();
    }
    // Amounts this close to zero count as none, so ordinary messages open no energy notice.
    if (std::fabs(latest_.EnergyBonus) > 1e-4f || std::fabs(latest_.TeamEnergyBonus) > 1e-4f)
        ShowEnergyBonusMalus(latest_);
}

// Does not test whether a notice is already up; each caller checks showingBonusOrStop_ first. The
// flag stays set until the panel is hidden, so notices do not overlap.
void MatchMessages::OpenNotice(const std::string& icon, float seconds) {
    showingBonusOrStop_ = true;
    Play("BONUS1");
    if (Engine::SpriteRenderer* s = BonusTeamIcon.Get()) s->sprite = icon;
    SetShown(BonusOrStopEnableMessage, true);
    if (Engine::GameObject* n = BonusOrStopEnableMessage.Get()) {
        AlphaOf(*n).SetAlpha(0);
        AlphaOf(*n).Fade(1, 0.25f);
        AlphaOf(*n).Punch(0.1f, 0.3f);
    }
    CloseNoticeAfter(seconds);
}

// Two stages: after `seconds` the notice fades for half a second, and 2 s after the fade began it
// is hidden and the flag released. An energy notice of 4 s therefore holds the corner for 6 s, and
// one of 6 s for 8 s.
void MatchMessages::CloseNoticeAfter(float seconds) {
    Engine::Tweens().Kill(kNoticeTimer);
    Engine::Tweens()
        .DelayedCall(
            seconds,
            [self = Engine::Ref<MatchMessages>(this)] {
                MatchMessages* m = self.Get();
                if (!m) return;
                if (Engine::GameObject* n = m->BonusOrStopEnableMessage.Get()) AlphaOf(*n).Fade(0, 0.5f);
                m->messageOpen_ = false;
                Engine::Tweens()
                    .DelayedCall(2,
                                 [self] {
                                     MatchMessages* mm = self.Get();
                                     if (!mm) return;
                                     SetShown(mm->BonusOrStopEnableMessage, false);
                                     mm->showingBonusOrStop_ = false;
                                 })
                    .SetTarget(m->InstanceId());
            },
            kNoticeTimer)
        .SetTarget(InstanceId());
}

void MatchMessages::ShowEnergyBonusMalus(MessageInQueue& message) {
    if (showingBonusOrStop_) return; // a notice is up: no energy change either
    MatchRoot* root = MatchRoot::I();
    MatchManager* mm = MM();
    if (!root || !mm) return;
    // When both amounts are set, the skater's own wins and the team's is not applied.
    const bool personal = std::fabs(message.EnergyBonus) > 1e-4f;
    const float amount = personal ? message.EnergyBonus : message.TeamEnergyBonus;
    const char* key = personal ? (amount > 0 ? "MATCH_ENERGY_BONUS" : "MATCH_ENERGY_MALUS")
                               : (amount > 0 ? "MATCH_TEAM_ENERGY_BONUS" : "MATCH_TEAM_ENERGY_MALUS");
    OpenNotice(BonusTeam, 4);
    if (Engine::WorldText* t = BonusSecondText.Get())
        t->SetText((amount > 0 ? "+" : "") + MatchText::Str(static_cast<int>(std::lround(amount))));
    // The sentence gets the amount without a sign, because the chosen key already says whether it
    // is a bonus or a malus.
    const int magnitude = static_cast<int>(std::lround(std::fabs(amount)));
    const SlidingEntity* main = message.Main >= 0 ? mm->ById(message.Main) : nullptr;
    if (main && personal) {
        TypeInto(BonusFirstText, MatchText::T(key, main->Nickname, MatchText::Str(magnitude)));
        // The energy is not changed here but sent as an order, with the same rounded amount the
        // notice shows.
        root->Submit({Order::Kind::EnergyBonus, message.Main, static_cast<int>(std::lround(amount))});
    } else {
        TypeInto(BonusFirstText, MatchText::T(key, MatchText::Str(magnitude)));
        // The id -1 stands for no single skater.
        root->Submit({Order::Kind::EnergyBonus, -1, static_cast<int>(std::lround(amount))});
    }
    // Granted once: a later close cannot grant them again.
    message.EnergyBonus = message.TeamEnergyBonus = 0;
}

void MatchMessages::ShowStopJamEnabled() {
    // At most once a jam. When another notice is up the call returns before the flag is set, so a
    // later call can still show this one.
    if (shownStopEnabled_ || showingBonusOrStop_) return;
    shownStopEnabled_ = true;
    OpenNotice(StopJam, 6);
    if (Engine::WorldText* t = BonusFirstText.Get()) t->SetText("");
    if (Engine::WorldText* t = BonusSecondText.Get()) t->SetText(MatchText::T("JAM_STOP_ENABLED"));
}

void MatchMessages::ShowUsedCard(const std::string& icon, const std::string& text) {
    // A card used while another notice is up gets no notice, and the flag below is then left as it
    // was.
    if (showingBonusOrStop_) return;
    shownStopEnabled_ = true; // no stop-jam notice later in this jam
    OpenNotice(icon, 6);
    if (Engine::WorldText* t = BonusFirstText.Get()) t->SetText("");
    if (Engine::WorldText* t = BonusSecondText.Get()) t->SetText(text);
}

void MatchMessages::SetupForJam() {
    // Messages still waiting from the last jam are dropped together with their callbacks and
    // energy. Seen texts, running inhibitions and a message already open are kept.
    queue_.clear();
    shownStopEnabled_ = false;
}

std::string MatchMessages::NoticeText() const {
    // Both labels are joined by a bar, first then second. The stop-jam and card notices leave the
    // first label empty, so their text follows the bar directly.
    if (!showingBonusOrStop_) return {};
    const Engine::WorldText* a = BonusFirstText.Get();
    const Engine::WorldText* b = BonusSecondText.Get();
    return (a ? a->text() : std::string()) + "|" + (b ? b->text() : std::string());
}

std::string MatchMessages::ShownText() const {
    // Still gives the text during the closing fade, since messageOpen_ is cleared only when the
    // panels are hidden.
    if (!messageOpen_ || !hasLatest_) return {};
    return latest_.rootMessage;
}

} // namespace SF
