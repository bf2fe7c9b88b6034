/*
 * Reads the house's places from configuration, checks them, indexes them by name and lays them out
 * on an integer grid. Get loads the run's list on first use through Load, which parses each entry
 * with ReadConfig, calls Index and then verifies the links; Setup walks those links later to give
 * coordinates. The index holds raw pointers into the Locations vector, so a change that adds,
 * removes or reorders entries must be followed by Index. Owners and inventories are not stored:
 * they are worked out from the current story run at every call.
 */
#include "world/WorldLocation.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "engine/Files.h"
#include "engine/Log.h"
#include "story/InventoryObject.h"
#include "story/NPC.h"
#include "story/StoryRun.h"

namespace SF {

namespace {

// The one slot that Get and SetForRun share. As a function-local static it is built on first call,
// so it does not depend on the order in which other statics are initialised.
std::unique_ptr<WorldLocations>& RunLocations() {
    static std::unique_ptr<WorldLocations> locations;
    return locations;
}

constexpr std::pair<const char*, LocationLockState> kLocks[] = {
    {"LOCKED", LocationLockState::LOCKED},
    {"UNLOCKED_CLOSED", LocationLockState::UNLOCKED_CLOSED},
    {"OPEN", LocationLockState::OPEN},
    {"HIDDEN", LocationLockState::HIDDEN}};
constexpr std::pair<const char*, WorldLocation::Size> kSizes[] = {{"CORRIDOR", WorldLocation::Size::CORRIDOR},
                                                                  {"ROOM", WorldLocation::Size::ROOM},
                                                                  {"OUTSIDE", WorldLocation::Size::OUTSIDE}};

// An absent field gives the fallback, while a present but unknown one is an error that lists the
// accepted names: "SMALL" for a size reports "must be one of CORRIDOR, ROOM, OUTSIDE". The match
// is exact, including case.
template <class T, std::size_t N>
T Named(const Engine::ConfigReader& r, std::string_view field, const std::pair<const char*, T> (&table)[N],
        T fallback) {
    std::string text;
    if (!r.Optional(field, text)) return fallback;
    for (const auto& [name, value] : table)
        if (text == name) return value;
    std::string names;
    for (const auto& entry : table)
        names += (names.empty() ? "" : ", ") + std::string(entry.first);
    r.Fail(r.Path() + "." + std::string(field), "must be one of " + names + ", not \"" + text + "\"");
    return fallback;
}

WorldLocationName Place(const Engine::ConfigReader& r, std::string_view field) {
    std::string text;
    if (!r.Optional(field, text)) return WorldLocationName::NONE;
    const auto place = ParseWorldLocationName(text);
    // Fail has to leave by throwing here, because the next line dereferences place.
    if (!place) r.Fail(r.Path() + "." + std::string(field), "must name a place, not \"" + text + "\"");
    return *place;
}

struct LocationsFile {
    std::vector<WorldLocation> Locations;
};
void ReadConfig(const Engine::ConfigReader& r, LocationsFile& out) {
    r.Field("Locations", out.Locations);
}

} // namespace

void ReadConfig(const Engine::ConfigReader& r, WorldLocation& out) {
    std::string name;
    r.Field("Name", name);
    const auto place = ParseWorldLocationName(name);
    if (!place) r.Fail(r.Path() + ".Name", "must name a place (HOUSE_KITCHEN, ...), not \"" + name + "\"");
    out.Name = *place;
    r.Optional("Label", out.Label);
    r.Optional("HasDoorOnRight", out.HasDoorOnRight);
    out.LocationSize = Named(r, "LocationSize", kSizes, WorldLocation::Size::ROOM);
    r.Optional("Undiscovered", out.Undiscovered);
    // Links are one-way as read: a North link from one place does not create the South link back.
    out.North = Place(r, "North");
    out.East = Place(r, "East");
    out.South = Place(r, "South");
    out.West = Place(r, "West");
    out.AlongZ = Place(r, "AlongZ");
    out.NaturalLockState = Named(r, "NaturalLockState", kLocks, LocationLockState::OPEN);
    // Read independently of NaturalLockState, so an entry with only NaturalLockState "LOCKED"
    // still starts OPEN.
    out.LockState = Named(r, "LockState", kLocks, LocationLockState::OPEN);
    r.Optional("HasElevator", out.HasElevator);
}

// ---- WorldLocation

NPC* WorldLocation::Owner() const {
    StoryRun* run = StoryRun::Current();
    // Without the NONE test, a place without a name would match the first character whose MyRoom()
    // is NONE.
    if (Name == WorldLocationName::NONE || !run) return nullptr;
    for (const auto& npc : run->NPCs)
        if (npc->MyRoom() == Name) return npc.get();
    return nullptr;
}

// The pointers are borrowed from the story run, which owns the objects. Without a run the result
// is empty.
std::vector<InventoryObject*> WorldLocation::Inventory() const {
    std::vector<InventoryObject*> out;
    if (StoryRun* run = StoryRun::Current())
        for (const auto& object : run->Objects)
            if (object->Exists && object->CurrentLocation == Name) out.push_back(object.get());
    return out;
}

// Straight-line length in grid steps: from (0, 0, 0) to (1, 2, 2) it is sqrt(1 + 4 + 4) = 3. Links
// and locks play no part.
float WorldLocation::Distance(const WorldLocation& other) const {
    const float dx = static_cast<float>(X - other.X), dy = static_cast<float>(Y - other.Y),
                dz = static_cast<float>(Z - other.Z);
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Lock states and the scene's markers are left as they are.
void WorldLocation::Setup() {
    X = Y = Z = 0;
    computed = false;
    CentresInUse.fill(false);
}

// ---- WorldLocations

void WorldLocations::Index() {
    // The first entry of a name keeps the slot, which is what lets Load recognise a later
    // duplicate.
    byName_.fill(nullptr);
    for (WorldLocation& location : Locations) {
        const auto slot = static_cast<std::size_t>(location.Name);
        if (slot < byName_.size() && !byName_[slot]) byName_[slot] = &location;
    }
}

WorldLocation* WorldLocations::FindLocation(WorldLocationName name) {
    const auto slot = static_cast<std::size_t>(name);
    return slot < byName_.size() ? byName_[slot] : nullptr;
}

const WorldLocation* WorldLocations::FindLocation(WorldLocationName name) const {
    return const_cast<WorldLocations*>(this)->FindLocation(name);
}

WorldLocation& WorldLocations::GetLocationByName(WorldLocationName name) {
    if (WorldLocation* location = FindLocation(name)) return *location;
    throw StoryError(fmt::format("No location with name {}", WorldLocationNameText(name)));
}

WorldLocation* WorldLocations::GetLocationByXY(int x, int y, int z) {
    // Places the walk has not reached all sit at the origin, so (0, 0, 0) yields whichever of them
    // comes first in the list.
    for (WorldLocation& location : Locations)
        if (location.X == x && location.Y == y && location.Z == z) return &location;
    return nullptr;
}

void WorldLocations::Setup() {
    if (locationsComputed) return;
    // Set before the start is looked up, so a list without HOUSE_OUTSIDE is not tried again and
    // its places stay at the origin.
    locationsComputed = true;
    for (WorldLocation& location : Locations)
        location.Setup();
    WorldLocation* start = FindLocation(WorldLocationName::HOUSE_OUTSIDE);
    if (!start) return;
    // Marked by hand so that a link leading back to the start cannot move it off the origin.
    start->computed = true;
    // Depth first: each newly reached neighbour is walked before the next direction is tried.
    auto visit = [this](auto& self, WorldLocation& from) -> void {
        // The order decides the coordinates when two routes disagree. If the start has A to the
        // North and B to the East, and A also has B to the East, A gets (0, 1, 0) and is walked
        // first, so B gets (1, 1, 0) and the start's own East link no longer changes it.
        const std::pair<WorldLocationName, std::array<int, 3>> steps[] = {{from.North, {0, 1, 0}},
                                                                          {from.East, {1, 0, 0}},
                                                                          {from.West, {-1, 0, 0}},
                                                                          {from.South, {0, -1, 0}},
                                                                          {from.AlongZ, {0, 0, 1}}};
        for (const auto& [name, d] : steps) {
            if (name == WorldLocationName::NONE) continue;
            WorldLocation* next = FindLocation(name);
            if (!next || next->computed) continue;
            next->X = from.X + d[0];
            next->Y = from.Y + d[1];
            next->Z = from.Z + d[2];
            // Marked before the recursion: two places that link to each other would otherwise call
            // back and forth without end.
            next->computed = true;
            self(self, *next);
        }
    };
    visit(visit, *start);
}

std::unique_ptr<WorldLocations> WorldLocations::Load(const std::filesystem::path& dataFolder) {
    LocationsFile file = Engine::LoadConfig<LocationsFile>("world_locations", dataFolder);
    auto locations = std::make_unique<WorldLocations>();
    locations->Locations = std::move(file.Locations);
    // Runs after the list has reached its final vector, since the index stores addresses of its
    // elements. Returning the unique_ptr moves neither.
    locations->Index();
    for (std::size_t i = 0; i < locations->Locations.size(); ++i) {
        const WorldLocation& l = locations->Locations[i];
        // The index holds the first entry of a name, so a repeated one finds another address than
        // its own: with the same name at 2 and 7, the error names Locations[7].
        if (locations->FindLocation(l.Name) != &l)
            throw Engine::ConfigError(fmt::format(
                "config/world_locations.json: {} is listed twice (Locations[{}])", l.NameText(), i));
        for (WorldLocationName link : {l.North, l.East, l.South, l.West, l.AlongZ})
            if (link != WorldLocationName::NONE && !locations->FindLocation(link))
                throw Engine::ConfigError(fmt::format(
                    "config/world_locations.json: {} links to {}, which the list lacks; add it or "
                    "drop the link",
                    l.NameText(), WorldLocationNameText(link)));
    }
    return locations;
}

WorldLocations& WorldLocations::Get() {
    auto& locations = RunLocations();
    if (!locations) {
        try {
            locations = Load(Engine::Files::DataFolder());
        } catch (const std::exception& e) {
            Engine::Log::Error(fmt::format("{} (the house has no places)", e.what()));
            // The empty list fills the slot, so a failed load is logged once and not repeated at
            // every call.
            locations = std::make_unique<WorldLocations>();
        }
    }
    return *locations;
}

void WorldLocations::SetForRun(std::unique_ptr<WorldLocations> locations) {
    RunLocations() = std::move(locations);
    // A list built by hand may arrive without an index. Pointers into the previous list end with
    // it, including those that room buttons keep in location.
    if (RunLocations()) RunLocations()->Index();
}

} // namespace SF
