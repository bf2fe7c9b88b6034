// The per-game store: everything of the story that changes while one game is played and that a
// new game or a return to the title starts afresh. The configuration assets (StoryAssets) stay
// read-only and shared; this store holds the live records built from them.
//
//   characters   one NPC per authored character, in authored order, and the bound main cast
//   objects      one InventoryObject per authored object, in authored (world) order
//   teams        the league (AllTeams; shuffled by a new game), the home team and the adversary
//   counters     the tick count (TICK_NUMBER), the coach's reputation
//   pending      special events whose callbacks must be installed again after a restore
//   seen         commentator contents already shown
//
// The story director owns the store of the game being played and makes it current; the static
// look-ups (NPC::GetNPCFromName, WorldState.Get, LeagueTeam.Home) read the current store.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "story/InventoryObject.h"
#include "story/LeagueTeam.h"
#include "story/NPC.h"
#include "story/StoryAssets.h"

namespace SF {

class StoryRun {
  public:
    explicit StoryRun(std::shared_ptr<const StoryAssets> assets);
    ~StoryRun();
    StoryRun(const StoryRun&) = delete;
    StoryRun& operator=(const StoryRun&) = delete;

    // The store of the game being played, or null.
    static StoryRun* Current();
    // Makes `run` current (null: none). The owner clears it before the store goes.
    static void MakeCurrent(StoryRun* run);

    const StoryAssets& Assets() const { return *assets_; }
    const std::shared_ptr<const StoryAssets>& AssetsShared() const { return assets_; }

    // ---- characters
    std::vector<std::unique_ptr<NPC>> NPCs;
    struct Cast {
        NPC* Vido = nullptr;
        NPC* Dera = nullptr;
        NPC* Zarezu = nullptr;
        NPC* Zidevize = nullptr;
        NPC* Vira = nullptr;
        NPC* Duvodo = nullptr;
        NPC* Shrink = nullptr;
        NPC* PrettyBoy = nullptr;
    } MainCast;
    // Looks the eight up by name among the enabled characters; "No NPC for <name>" when one is missing.
    void BindMainCast();

    // ---- objects
    std::vector<std::unique_ptr<InventoryObject>> Objects;
    // WorldState.Get: the object with that id, compared without regard to case; null when none.
    InventoryObject* FindObject(std::string_view id) const;
    // The same, throwing "No inventoryObject of ID <id>".
    InventoryObject& GetObject(std::string_view id) const;

    // ---- teams
    std::vector<std::unique_ptr<LeagueTeam>> AllTeams;
    LeagueTeam* HomeData = nullptr; // the player's team (the configured home team)
    LeagueTeam* HomeTeam = nullptr; // LeagueTeam.Home
    LeagueTeam* AwayTeam = nullptr; // LeagueTeam.Away

    // ---- counters and lists
    int TICK_NUMBER = 0;                           // ticks since the last quest was constructed
    int ReputationAsCoach = 50;                    // lowered by the match; saved with the game
    std::vector<std::string> PendingSpecialEvents; // tags, in the order they were kept
    std::vector<std::string> comicsContentSeen;

    // ---- the store's own save record (what the characters, objects and teams do not hold)
    struct Record {
        int ReputationAsCoach = 50;
        std::vector<std::string> PendingSpecialEvents;
        friend bool operator==(const Record&, const Record&) = default;
    };
    Record GetPersistence() const;
    void SetPersistence(const Record& record);

  private:
    std::shared_ptr<const StoryAssets> assets_;
};

void to_json(nlohmann::json& j, const StoryRun::Record& r);
// Throws on a missing field or a wrong type, so that a restore fails before it touches the game.
void from_json(const nlohmann::json& j, StoryRun::Record& r);

} // namespace SF
