/*
 * Builds the live characters, objects and teams of one game from the shared assets, and tracks
 * which store is current. The store owns these records through unique_ptr, so pointers handed out
 * stay valid when a list is reordered but not after the store is destroyed. BindMainCast needs
 * this store to be current first, because its name look-up reads the current one.
 */
#include "story/StoryRun.h"

#include "engine/Log.h"

namespace SF {
namespace {

// Returned by reference so that MakeCurrent and the destructor can assign through it; the pointer
// does not own the store.
StoryRun*& CurrentRun() {
    static StoryRun* run = nullptr;
    return run;
}

} // namespace

StoryRun::StoryRun(std::shared_ptr<const StoryAssets> assets) : assets_(std::move(assets)) {
    // Null assets become an empty set, so Assets() can always dereference and the lists are simply
    // empty.
    if (!assets_) assets_ = std::make_shared<StoryAssets>();
    NPCs.reserve(assets_->Characters.size());
    for (const NPCAsset& a : assets_->Characters)
        NPCs.push_back(std::make_unique<NPC>(a));
    Objects.reserve(assets_->Objects.size());
    for (const InventoryObjectAsset& a : assets_->Objects)
        Objects.push_back(std::make_unique<InventoryObject>(a));
    AllTeams.reserve(assets_->Teams.size());
    for (const TeamAsset& a : assets_->Teams) {
        AllTeams.push_back(std::make_unique<LeagueTeam>(a));
        // Points to the team itself, not to its slot, so shuffling AllTeams leaves it correct. If
        // two teams share the name, the last one wins.
        if (a.Name == assets_->HomeTeam) HomeData = AllTeams.back().get();
    }
    if (!HomeData && !AllTeams.empty())
        Engine::Log::Error("config/story.json: HomeTeam \"" + assets_->HomeTeam +
                           "\" names no team of config/story_teams.json; the league has no home team");
}

StoryRun::~StoryRun() {
    // The shell keeps plain pointers to the home and away teams: they must not outlive the store.
    for (const auto& team : AllTeams) {
        // Compared by address, so teams of another store that the shell already uses are left
        // alone.
        if (TeamServices::Home() == &team->ForShell()) TeamServices::SetHome(nullptr);
        if (TeamServices::Away() == &team->ForShell()) TeamServices::SetAway(nullptr);
    }
    // A newer store made current before this one is destroyed stays current.
    if (CurrentRun() == this) CurrentRun() = nullptr;
}

StoryRun* StoryRun::Current() {
    return CurrentRun();
}
void StoryRun::MakeCurrent(StoryRun* run) {
    CurrentRun() = run;
}

void StoryRun::BindMainCast() {
    auto bind = [](const char* name) { return &NPC::GetNPCFromName(name); };
    MainCast.Vido = bind("Vido");
    MainCast.Dera = bind("Dera");
    MainCast.Zarezu = bind("Zarezu");
    MainCast.Zidevize = bind("Zidevize");
    MainCast.Vira = bind("Vira");
    MainCast.Duvodo = bind("Duvodo");
    MainCast.Shrink = bind("Shrink");
    MainCast.PrettyBoy = bind("PrettyBoy");
}

// Returns the first match in authored order; the store keeps ownership of the object.
InventoryObject* StoryRun::FindObject(std::string_view id) const {
    for (const auto& object : Objects)
        if (EqualsIgnoreCase(object->ID(), id)) return object.get();
    return nullptr;
}

InventoryObject& StoryRun::GetObject(std::string_view id) const {
    if (InventoryObject* object = FindObject(id)) return *object;
    throw StoryError("No inventoryObject of ID " + std::string(id));
}

StoryRun::Record StoryRun::GetPersistence() const {
    return {ReputationAsCoach, PendingSpecialEvents};
}

void StoryRun::SetPersistence(const Record& record) {
    ReputationAsCoach = record.ReputationAsCoach;
    PendingSpecialEvents = record.PendingSpecialEvents;
}

void to_json(nlohmann::json& j, const StoryRun::Record& r) {
    j = nlohmann::json{{"ReputationAsCoach", r.ReputationAsCoach},
                       {"PendingSpecialEvents", r.PendingSpecialEvents}};
}

// The reputation is assigned before the events are read, so a failure on the second field leaves r
// half filled. Parse into a temporary Record and call SetPersistence only once that succeeds.
void from_json(const nlohmann::json& j, StoryRun::Record& r) {
    r.ReputationAsCoach = j.at("ReputationAsCoach").get<int>();
    r.PendingSpecialEvents = j.at("PendingSpecialEvents").get<std::vector<std::string>>();
}

} // namespace SF
