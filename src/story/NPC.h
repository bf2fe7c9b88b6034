// A character of the story: its authored part (NPCAsset, shared by every game of the run) and its
// run-time part (enabled flag, mind, quest counters, last place), which lives in the per-game
// store and which the game file keeps under "NPC_" + the asset's name.
//
// Look-ups by name fail with "No NPC for <name>" (broken content); the Find forms answer null
// instead, for callers that must not stop (the command bus with a narrator-like speaker).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Hooks.h"
#include "story/DialogueParser.h"
#include "story/MentalState.h"
#include "story/StoryAssets.h"

namespace KX::Loquent {
class Actor;
}

namespace SF {

class InventoryObject;

class NPC final : public PersistableNPC {
  public:
    enum class Sex { MALE = 0, FEMALE = 1 };
    enum class SexOrientation { MALE = 0, FEMALE = 1, BI = 2 };
    enum class EmotionType { SPEECH = 0, THOUGHT_POSITIVE = 1, THOUGHT_DRAMA = 2, SCREAM = 3, WHISPER = 4 };

    explicit NPC(const NPCAsset& asset);
    NPC(const NPC&) = delete;
    NPC& operator=(const NPC&) = delete;

    const NPCAsset& Asset() const { return *asset_; }
    const std::string& ID() const { return asset_->ID; }
    WorldLocationName MyRoom() const { return asset_->MyRoom; }

    // ---- run time (saved)
    bool Enabled = true;
    MentalState Mind;
    int QuestPlayed = 0;   // quests chosen that were about this character
    int QuestFailures = 0; // restarts of such quests
    WorldLocationName LatestVisited = WorldLocationName::NONE;
    EmotionType CurrentEmotion = EmotionType::SPEECH;

    // New game: enabled as authored, a fresh mind, last visited = own room.
    void Setup();

    // ---- look-ups (over the current game's characters, in authored order)
    // By ID without regard to case, among the enabled ones (all with alsoInactive).
    static NPC& GetNPCFromName(std::string_view name, bool alsoInactive = false);
    static NPC* FindNPCFromName(std::string_view name, bool alsoInactive = false);
    // The actor's name upper-cased ("HELP" and "SYSTEM" read as "SHRINK") against each asset's
    // name upper-cased, over all characters.
    static NPC& GetNPCFromActor(const KX::Loquent::Actor& actor);
    static NPC* FindNPCFromActor(const KX::Loquent::Actor* actor);
    static std::shared_ptr<const KX::Loquent::Actor> GetActorFromNPC(const NPC& npc);

    // The main cast, bound by name at the story set-up; null before.
    static NPC* Vido();
    static NPC* Dera();
    static NPC* Zarezu();
    static NPC* Zidevize();
    static NPC* Vira();
    static NPC* Duvodo();
    static NPC* Shrink();
    static NPC* PrettyBoy();

    // ---- questions and texts
    // Runs the character's own logic dialogue with CMD = command (SELF_ESTEEM and LIFE_PHASE
    // written first); none when that dialogue is not loaded.
    std::optional<ParsedDialogue> AskMe(std::string_view command);
    // The short name, read with assignments ignored; the ID when the text cannot be read.
    std::string ShortNameText() const;
    // Existing objects held by this character, in world order.
    std::vector<InventoryObject*> Inventory() const;
    // Seconds per walking step; 0 or less in the asset means the world configuration's value.
    float GetSpeedHome() const;
    float GetSpeedSpecial() const;
    // The picture id of a stage expression (see the table in the .cpp); a missing one falls back to
    // Theatre_Default_Listening with a log line.
    std::string GetSpriteForExpression(ActorExpressionType expression, bool forCloseUp) const;

    // ---- persistence
    std::string AssetName() const override { return asset_->Name; }
    NPCChangingData GetPersistence() const override;
    void SetPersistence(const NPCChangingData& data) override;

  private:
    const NPCAsset* asset_;
};

} // namespace SF
