// The message feed in the house: a character's plain bark shows in that character's balloon, and
// the parts of the feed that need the house's characters: the quest context restored when the
// house is set up, and the chance chat of whoever is in the room Vido walks into.
#pragma once

#include "story/LogCollectorDrawer.h"

namespace SF {

class HouseFeed final : public LogCollectorDrawer {
  public:
    // Seconds between two lines of a chat.
    static constexpr float kChatLineEvery = 2.0f;
    // A character chats again only once its memory of the last encounter with Vido is below this.
    static constexpr float kChatMemory = 0.1f;

    static HouseFeed* I() { return dynamic_cast<HouseFeed*>(MessageFeed::I()); }

    void BarkInWorld(const QuestBark& bark) override;

    // Vido playable or not, every enabled character shown where the story last saw it (the
    // others hidden), the doors' locks, the HUD's title.
    static void RestoreQuestContext();
    static void RestoreCharacterStateAndRooms();
    // Every character in Vido's room that is not his, not in the quest and not walking says its
    // CHIT_CHAT lines, once it has not met Vido lately.
    static void CheckRandomUtterings();
};

} // namespace SF
