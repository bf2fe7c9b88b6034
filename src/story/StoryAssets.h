// The story's configuration assets: read-only records loaded once per run from the data folder's
// config/ and shared by every game of the run. What changes while a game is played (characters'
// minds, objects, teams, the tick count) lives in the per-game store (StoryRun.h), never here.
//
//   config/story.json             tick period and bark interval, quest sources, match logic, home team
//   config/story_characters.json  the characters (NPC assets)
//   config/story_teams.json       the league's teams
//   config/story_objects.json     the inventory objects
//
// Dialogues are named by title ("Quest Opening"); a text reference is "Title/CUSTOM_ID". Places
// are written as their names ("HOUSE_KITCHEN").
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dialogue/References.h"
#include "engine/ConfigAssets.h"
#include "story/StoryTypes.h"

namespace SF {

// StoryConfig: the narrative tick.
struct StoryConfig {
    float NARRATIVE_TICK_TIME = 1.0f; // seconds between story ticks
};

// WorldConfig: the timings of the house and its messages.
struct WorldConfig {
    float RepeatBarkInterval = 20;   // seconds before a quest (or a balloon) repeats the same bark
    float OneStepInHouseTime = 0.4f; // seconds per walking step in the house
    float OneStepInHouseTimeSpecialLocation = 0.8f;
    float DelayAfterBark = 2; // seconds a house balloon stays once its text is written
    float QueueDelaySlow = 3; // seconds between two messages of the feed's slow queue
    float QueueDelayFast = 1; // the same for the fast queue (character barks, task checks)
};

// A character as authored (the editor part of an NPC).
struct NPCAsset {
    std::string Name; // asset name: the save key is "NPC_" + Name
    std::string ID;   // the id scripts use
    // Text references ("Character Names/SHORT_DERA"), read with assignments ignored.
    std::string ShortName, Nick, FullNameAndNick;
    bool JustOpensDoors = false;
    bool EnabledAtStart = true;
    float GiantOrMidgetDeltaBalloon = 0, GiantOrMidgetDeltaActor = 0;
    float GiantOrMidgetDeltaActorFullScreen = 0, GiantOrMidgetDeltaActorFullScreenMeetingPose = 0;
    float OneStepInHouseTime = 0, OneStepInHouseTimeSpecialLocation = 0; // 0 or less: the world's
    std::string ReplaceForBoldTagOpen, ReplaceForBoldTagClose, ReplaceForItalicTagOpen,
        ReplaceForItalicTagClose;
    float SlowdownOnSpecialTag = 0;
    std::string TaskImageID;
    bool HasCustomTweenAnimation = false;
    std::string CustomController;
    WorldLocationName MyRoom = WorldLocationName::NONE;
    std::string LoopsAndBarks; // title of the character's own logic dialogue
    // Picture ids by portrait field name ("Theatre_Default_Listening" -> an image id).
    std::map<std::string, std::string> Portraits;
};

// A league team as authored (the editor part of LeagueTeam).
struct TeamAsset {
    std::string Name; // asset name: the save key is "TEAM_" + Name
    std::string TeamID;
    std::string TeamName; // LeagueTeam.Name at a new game
    std::string CoachFullName;
    std::string Logo;
    std::string TeamBaseColor;
    int BrawlingMoodFrequency = 0;
};

// An inventory object as authored.
struct InventoryObjectAsset {
    std::string Name; // asset name: the save key is "INVENTORY_" + Name
    std::string ID;
    std::string DisplayName; // text reference
    bool IsCard = false;
    std::string SpriteForInventoryPanel, SpriteForRooms;
    std::string StartingOwner; // a character id, "" for nobody
    WorldLocationName InitialLocation = WorldLocationName::NONE;
    bool Exists = true;
};

// DramaturgTypes.QuestContainer: one quest's logic dialogue.
struct QuestSource {
    std::string Dialogue;
    bool Enabled = true;
};

struct StoryAssets {
    StoryConfig Config;
    WorldConfig World;
    std::vector<QuestSource> Quests;
    std::string MatchLogic; // the logic dialogue of the match quest
    std::string HomeTeam;   // asset name of the player's team
    std::vector<NPCAsset> Characters;
    std::vector<TeamAsset> Teams;
    std::vector<InventoryObjectAsset> Objects;
    // What went wrong while loading; empty when everything loaded.
    std::vector<std::string> Problems;

    // Reads the four files. A missing or broken file is logged as an error and its part stays
    // empty, so the game still starts (a story without characters does nothing).
    static std::shared_ptr<const StoryAssets> Load(const std::filesystem::path& dataFolder);
    // The run's assets, loaded from the engine's data folder at first use.
    static std::shared_ptr<const StoryAssets> Get();
    // Replaces the run's assets (tests, tools); null makes the next Get load them again.
    static void SetForRun(std::shared_ptr<const StoryAssets> assets);
};

// A dialogue reference by title (or "Title/CUSTOM_ID") into the bundled project.
KX::Loquent::DialogueReference DialogueByName(const std::string& name);

void ReadConfig(const Engine::ConfigReader& r, NPCAsset& out);
void ReadConfig(const Engine::ConfigReader& r, TeamAsset& out);
void ReadConfig(const Engine::ConfigReader& r, InventoryObjectAsset& out);
void ReadConfig(const Engine::ConfigReader& r, QuestSource& out);

} // namespace SF
