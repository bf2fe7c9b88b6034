// The commentator: during a jam, events of the simulation and of the player's controls queue short
// messages; this decides whether and when one is shown (one at a time, 5 s apart, at most one taken
// off the queue per tick, a text already seen or an id still inhibited is dropped), asks the
// commentary script for its text and pictures, shows it for 5 s and, when it closes, applies the
// energy it grants (as an order to the simulation). The same corner shows two notices that are not
// commentary: that the jam may now be ended early, and that a card was used.
//
// The commentary protocol: MATCH_MESSAGE_COMMAND = the type's name and MATCH_MESSAGE_PARAM_1/2 are
// set, the script "Match Commentary" is walked from its start along first outputs to its first
// text node, whose first text is the message; MATCH_MESSAGE_IMAGE and THEATRE_ACTOR_EMOTION, when
// the script set them, name the pictures and are emptied.
//
// Unlike the producers of old, the per-tick energy warnings are offered with EnqueueUnlessPending:
// a warning whose id is already waiting or still inhibited is not queued again, so the warnings of
// a skater who stays over budget no longer fill the queue ahead of every later message.
//
//   MatchMessages            the queue, the protocol, display, close, notices
//   BuildCommentator         the pop-ups and the notice (MatchMessagesLayout.cpp)
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "match/sim/MatchPresentation.h"

namespace SF {

class MatchMessages : public Engine::Component {
  public:
    enum class MessageType : int {
        FIRST_LAPPED = 0,
        SCORED_FIRST_POINT = 1,
        SCORED_FIRST_POINT_AND_AHEAD = 2,
        FIRST_APEX_JUMP_SUCCESS = 3,
        LARGE_ADVANTAGE = 4,
        HIT_AND_GOT_AWAY = 5,
        FRIENDLY_REFEREE = 6,
        MAGIC_MILK = 7,
        SOFT_RIVALS = 8,
        INVINCIBLE_30 = 9,
        ENERGY_BONUS = 10,
        HIT_AND_FOUL = 11,
        WALL_SUCCESS = 12,
        WALL_WASTED = 13,
        BOMB_WASTED = 14,
        TOWARDS_EXHAUSTION = 15,
        CLOSE_TO_EXHAUSTION = 16,
        LOST_BY_EXHAUSTION = 17,
        ONE_MINUTE_TO_GO_OVERVIEW = 18,
        ENERGY_OVER_BURNING = 19,
        LARGE_DISADVANTAGE = 20,
        BAD_COACHING = 21,
        ENERGY_UNDER_BURNING = 22,
        END_JAM_LEADING = 23,
        END_JAM_EARLY_LEADING = 24,
        END_JAM_LOSING = 25,
        END_JAM_EARLY_LOSING = 26,
        IMPORTANT_WINNING = 27,
        IMPORTANT_GOODPERF = 28,
        END_MAGIC_MILK = 29,
    };
    static constexpr int kTypes = 30;
    // The command sent to the script: the member's name.
    static const char* Name(MessageType type);

    static constexpr float kShowSeconds = 5;
    static constexpr float kSpacingSeconds = 5;
    static constexpr float kCloseAnimationSeconds = 2;

    struct MessageInQueue {
        MessageType Type = MessageType::FIRST_LAPPED;
        int Main = -1;     // the skater it is about (a figure id); -1: none
        int TeamSide = -1; // 0 home, 1 away, -1 none (only for the id)
        std::function<void()> Callback;
        std::string Param1, Param2;
        bool CanShowRepeatedly = false;
        bool IdByEntityNotContent = false;
        float InhibitTime = 0;
        float EnergyBonus = 0;     // to Main when it closes
        float TeamEnergyBonus = 0; // to every home skater when it closes
        std::string rootMessage;
        std::string MainImage, CommentatorImage; // image ids; "" for none
        // "TYPE_" + the entity (skater, team or "ALL") with IdByEntityNotContent, else the text
        // and the type.
        std::string Id() const;
    };
    struct MessageShown {
        std::string MessageKey;
        float InhibitUntil = 0;
    };

    static MatchMessages* I();

    // ---- producers
    MessageInQueue& Enqueue(MessageType type, int main, std::function<void()> callback);
    MessageInQueue& Enqueue(MessageType type, std::function<void()> callback) {
        return Enqueue(type, -1, std::move(callback));
    }
    // Queues `message` unless one of its id is waiting or still inhibited (ids by entity only).
    bool EnqueueUnlessPending(MessageInQueue message);
    // A message the simulation queued, filled as its producer's row says.
    void FromSimulation(Commentary type, int about, float delaySeconds, float energyBonus);

    // ---- the Part's operations
    void CheckMessage();
    void SetupForJam();
    void CloseMessage();
    void ShowStopJamEnabled();
    void ShowUsedCard(const std::string& icon, const std::string& text);

    // The script's answer for a message (tests replace it; the default walks "Match Commentary").
    std::function<void(MessageInQueue&)> AskScript;
    static void AskCommentaryScript(MessageInQueue& message);

    // ---- read-outs
    bool MessageOpen() const { return messageOpen_; }
    bool NoticeShown() const { return showingBonusOrStop_; }
    const MessageInQueue* Latest() const { return hasLatest_ ? &latest_ : nullptr; }
    std::size_t Queued() const { return queue_.size(); }
    const std::deque<MessageInQueue>& Queue() const { return queue_; }
    const std::vector<MessageShown>& Shown() const { return messagesShown_; }
    // What the notice says now ("" while none is up).
    std::string NoticeText() const;
    std::string ShownText() const;

    // ---- parts (set by the layout)
    Engine::Ref<Engine::GameObject> CommentatorOnlyPanel, CommentatorAndSomethingPanelFirst;
    Engine::Ref<Engine::SpriteRenderer> CommentatorCharacterSingleImage, CommentatorCharacterDoubleImage,
        SecondImage;
    Engine::Ref<Engine::WorldText> SingleText, DoubleText;
    Engine::Ref<Engine::GameObject> BonusOrStopEnableMessage;
    Engine::Ref<Engine::SpriteRenderer> BonusTeamIcon;
    Engine::Ref<Engine::WorldText> BonusFirstText, BonusSecondText;
    std::string BonusTeam = "match/icon_energy", StopJam = "match/icon_end_jam",
                CoachInMessages = "avatars/vido";

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void DisplayMessage(MessageInQueue message);
    void ShowEnergyBonusMalus(MessageInQueue& message);
    void OpenNotice(const std::string& icon, float seconds);
    void CloseNoticeAfter(float seconds);
    bool Inhibited(const std::string& id, float now) const;
    std::string EntityName(const MessageInQueue& m) const;
    bool SeenAndAdd(const std::string& text);

    std::deque<MessageInQueue> queue_;
    std::vector<MessageShown> messagesShown_;
    MessageInQueue latest_;
    bool hasLatest_ = false;
    bool messageOpen_ = false, closingMessage_ = false, showingBonusOrStop_ = false;
    bool shownStopEnabled_ = false; // this jam: the stop-jam notice was shown (or a card used)
    float lastDiplayedAt_ = 0;
    static inline Engine::Ref<MatchMessages> instance_;
};

MatchMessages& BuildCommentator(Engine::GameObject& parent);

} // namespace SF
