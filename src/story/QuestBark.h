// One message of the message feed (Quest.QuestBark): who says what, as which kind of card, after
// which delay, and for how long the same message is not shown again. Every producer of the feed
// (quest walks, the command bus, the emotion cards, the special events) makes these; the feed
// owns them once posted.
#pragma once

#include <cstdint>
#include <string>

namespace SF {

// MessageCard.MessageType: the kinds of card.
enum class MessageType : int {
    NARRATOR = 0,
    BADGE = 1,
    IMAGE = 2,
    HELP = 3,
    BARK_CHARACTER_DEFAULT = 4,
    BARK_CHARACTER_IN_PANEL = 5,
    RELATION_CHANGE = 6,
    NEW_LOVE_STATE = 7,
    BANNER = 8,
    FULL_SCREEN = 9,
    NARRATOR_ACTOR = 10,
    TASK_CHECK = 11,
    IMAGE_FULL_THIRD = 12,
    BADGE_PHASE = 13,
};

struct QuestBark {
    std::string AdditionalImage; // image id: a full-third card's background, a love card's second image
    std::string Bark;            // the text, or a UI string key when NeedsToBeTranslated
    std::string Signature;       // the speaker's short name under in-panel barks
    std::string BarkTranslationParam1, BarkTranslationParam2;
    int ChangeDelta = 0;        // the signed change of a change card; a quest bark's number within its walk
    float Delay = 0;            // seconds before the message joins its queue
    float SayAgainBoundary = 0; // seconds during which the same message is not shown again; 0: no guard
    std::string ID;             // the speaking character's id; "" for none
    std::string Image;          // image id of the card's main picture
    bool NeedsToBeTranslated = false;
    bool RootLeft = false; // a full-third card is anchored on the left
    std::string SpecialAnimationId;
    MessageType Type = MessageType::NARRATOR;
    bool AdvanceDialogueOnClose = false; // closing a full-screen message advances the staged talk
    // Set by the feed when it takes the message: the delayed-call clock's time (microseconds) at
    // which the message joins its queue. Kept in the queue with it, so a scene change (which kills
    // every delayed call) cannot lose a message that is still waiting for its delay.
    std::int64_t QueueAt = 0;

    // The repeat key: ID (or "NOONE") + "_" + Bark.
    std::string GUID() const { return (ID.empty() ? std::string("NOONE") : ID) + "_" + Bark; }
};

} // namespace SF
