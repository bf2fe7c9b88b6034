/*
 * Turns four config files into one read-only StoryAssets object and keeps it for the run. Load
 * reads each file into a local holder through the ReadConfig overload for its type, then moves the
 * lists across, while problems from all four gather in one list. Get loads on first use and
 * afterwards returns the same object, unless SetForRun has swapped it.
 */
#include "story/StoryAssets.h"

#include <fmt/format.h>

#include "dialogue/FileManager.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace SF {
namespace {

// Returns a reference to the single static pointer, so Get and SetForRun assign through it. It
// starts null, which Get takes as not loaded yet.
std::shared_ptr<const StoryAssets>& RunAssets() {
    static std::shared_ptr<const StoryAssets> assets;
    return assets;
}

// Reads a place by its name. An absent field gives NONE, while a name that does not parse is an
// error, so a typo cannot pass silently as no place.
WorldLocationName Location(const Engine::ConfigReader& r, std::string_view field) {
    std::string name;
    if (!r.Optional(field, name)) return WorldLocationName::NONE;
    const auto location = ParseWorldLocationName(name);
    // The error names the full field: with an empty path it is just "MyRoom", otherwise the path,
    // a dot and "MyRoom". Fail must not return here, because the next statement dereferences the
    // empty result.
    if (!location)
        r.Fail(r.Path().empty() ? std::string(field) : r.Path() + "." + std::string(field),
               "must name a place (HOUSE_KITCHEN, HOUSE_LIVING, ...), not \"" + name + "\"");
    return *location;
}

// Holds the top level of the story file, whose settings are spread over several StoryAssets
// members.
struct StoryFile {
    StoryConfig Config;
    WorldConfig World;
    std::vector<QuestSource> Quests;
    std::string MatchLogic;
    std::string HomeTeam;
};

void ReadConfig(const Engine::ConfigReader& r, StoryFile& out) {
    r.Field("NARRATIVE_TICK_TIME", out.Config.NARRATIVE_TICK_TIME);
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(out.Config.NARRATIVE_TICK_TIME > 0))
        r.Fail("NARRATIVE_TICK_TIME", "must be above 0 (seconds between story ticks)");
    r.Optional("RepeatBarkInterval", out.World.RepeatBarkInterval);
    r.Optional("OneStepInHouseTime", out.World.OneStepInHouseTime);
    r.Optional("OneStepInHouseTimeSpecialLocation", out.World.OneStepInHouseTimeSpecialLocation);
    r.Optional("DelayAfterBark", out.World.DelayAfterBark);
    r.Optional("QueueDelaySlow", out.World.QueueDelaySlow);
    r.Optional("QueueDelayFast", out.World.QueueDelayFast);
    r.Field("Quests", out.Quests);
    r.Field("MatchLogic", out.MatchLogic);
    r.Field("HomeTeam", out.HomeTeam);
}

// Wraps a list so that its element type selects the ReadConfig overload, and with it the key that
// the list stands under in its file.
template <class T> struct ListFile { std::vector<T> items; };
void ReadConfig(const Engine::ConfigReader& r, ListFile<NPCAsset>& out) {
    r.Field("Characters", out.items);
}
void ReadConfig(const Engine::ConfigReader& r, ListFile<TeamAsset>& out) {
    r.Field("Teams", out.items);
}
void ReadConfig(const Engine::ConfigReader& r, ListFile<InventoryObjectAsset>& out) {
    r.Field("Objects", out.items);
}

// Shared by all four loads; the problems list is passed on so that one file's failure is noted
// without keeping the others from being read.
template <class T>
void LoadInto(std::string_view name, const std::filesystem::path& data, T& out,
              std::vector<std::string>& problems) {
    Engine::LoadConfigOrNote(name, data, out, problems, "the story goes on without it");
}

} // namespace

void ReadConfig(const Engine::ConfigReader& r, NPCAsset& out) {
    r.Field("Name", out.Name);
    r.Field("ID", out.ID);
    r.Optional("ShortName", out.ShortName);
    r.Optional("Nick", out.Nick);
    r.Optional("FullNameAndNick", out.FullNameAndNick);
    r.Optional("JustOpensDoors", out.JustOpensDoors);
    r.Optional("EnabledAtStart", out.EnabledAtStart);
    r.Optional("GiantOrMidgetDeltaBalloon", out.GiantOrMidgetDeltaBalloon);
    r.Optional("GiantOrMidgetDeltaActor", out.GiantOrMidgetDeltaActor);
    r.Optional("GiantOrMidgetDeltaActorFullScreen", out.GiantOrMidgetDeltaActorFullScreen);
    r.Optional("GiantOrMidgetDeltaActorFullScreenMeetingPose",
               out.GiantOrMidgetDeltaActorFullScreenMeetingPose);
    r.Optional("OneStepInHouseTime", out.OneStepInHouseTime);
    r.Optional("OneStepInHouseTimeSpecialLocation", out.OneStepInHouseTimeSpecialLocation);
    r.Optional("ReplaceForBoldTagOpen", out.ReplaceForBoldTagOpen);
    r.Optional("ReplaceForBoldTagClose", out.ReplaceForBoldTagClose);
    r.Optional("ReplaceForItalicTagOpen", out.ReplaceForItalicTagOpen);
    r.Optional("ReplaceForItalicTagClose", out.ReplaceForItalicTagClose);
    r.Optional("SlowdownOnSpecialTag", out.SlowdownOnSpecialTag);
    r.Optional("TaskImageID", out.TaskImageID);
    r.Optional("HasCustomTweenAnimation", out.HasCustomTweenAnimation);
    r.Optional("CustomController", out.CustomController);
    // Assigned rather than read with Optional, since the text must first be turned into an enum
    // value; without the field MyRoom becomes NONE.
    out.MyRoom = Location(r, "MyRoom");
    r.Optional("LoopsAndBarks", out.LoopsAndBarks);
    r.Optional("Portraits", out.Portraits);
    // Checked in addition to reading the fields, because a field can be present and still hold an
    // empty string. Without a Name, every such character would share the save key "NPC_".
    if (out.Name.empty() || out.ID.empty()) r.Fail(r.Path(), "needs a Name (the save key) and an ID");
}

void ReadConfig(const Engine::ConfigReader& r, TeamAsset& out) {
    r.Field("Name", out.Name);
    r.Field("TeamID", out.TeamID);
    r.Field("TeamName", out.TeamName);
    r.Optional("CoachFullName", out.CoachFullName);
    r.Optional("Logo", out.Logo);
    r.Optional("TeamBaseColor", out.TeamBaseColor);
    r.Optional("BrawlingMoodFrequency", out.BrawlingMoodFrequency);
}

void ReadConfig(const Engine::ConfigReader& r, InventoryObjectAsset& out) {
    r.Field("Name", out.Name);
    r.Field("ID", out.ID);
    r.Optional("DisplayName", out.DisplayName);
    r.Optional("IsCard", out.IsCard);
    r.Optional("SpriteForInventoryPanel", out.SpriteForInventoryPanel);
    r.Optional("SpriteForRooms", out.SpriteForRooms);
    r.Optional("StartingOwner", out.StartingOwner);
    // As with MyRoom, an absent place means NONE and an unknown one is an error.
    out.InitialLocation = Location(r, "InitialLocation");
    r.Optional("Exists", out.Exists);
}

void ReadConfig(const Engine::ConfigReader& r, QuestSource& out) {
    r.Field("Dialogue", out.Dialogue);
    r.Optional("Enabled", out.Enabled);
}

// Problems are listed in load order: story, characters, teams, objects. The object is writable
// only in here; callers receive it as const.
std::shared_ptr<const StoryAssets> StoryAssets::Load(const std::filesystem::path& data) {
    auto assets = std::make_shared<StoryAssets>();
    StoryFile story;
    LoadInto("story", data, story, assets->Problems);
    assets->Config = story.Config;
    assets->World = story.World;
    // The lists and strings can be moved because the local holder is not read again after this
    // block.
    assets->Quests = std::move(story.Quests);
    assets->MatchLogic = std::move(story.MatchLogic);
    assets->HomeTeam = std::move(story.HomeTeam);
    ListFile<NPCAsset> characters;
    LoadInto("story_characters", data, characters, assets->Problems);
    assets->Characters = std::move(characters.items);
    ListFile<TeamAsset> teams;
    LoadInto("story_teams", data, teams, assets->Problems);
    assets->Teams = std::move(teams.items);
    ListFile<InventoryObjectAsset> objects;
    LoadInto("story_objects", data, objects, assets->Problems);
    assets->Objects = std::move(objects.items);
    return assets;
}

std::shared_ptr<const StoryAssets> StoryAssets::Get() {
    auto& assets = RunAssets();
    // A load that noted problems is kept too, so the files are not read again until SetForRun is
    // given null.
    if (!assets) assets = Load(Engine::Files::DataFolder());
    return assets;
}

// Only later Get calls see the new assets; code still holding the earlier pointer keeps the old
// set alive and goes on reading it.
void StoryAssets::SetForRun(std::shared_ptr<const StoryAssets> assets) {
    RunAssets() = std::move(assets);
}

// Only fills in a reference and looks nothing up, so a misspelt title is not noticed here. A name
// such as "Title/CUSTOM_ID" is stored whole, without being split.
KX::Loquent::DialogueReference DialogueByName(const std::string& name) {
    KX::Loquent::DialogueReference reference;
    reference.mode = KX::Loquent::ReferenceMode::ByName;
    reference.name = name;
    reference.projectPath = std::string(KX::Loquent::FileManager::DefaultProjectPath);
    return reference;
}

} // namespace SF
