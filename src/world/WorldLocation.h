// The house's places: one WorldLocation per place name (rooms, corridors, balconies, the street,
// the arena's rooms), linked into a grid by their neighbours, each with a lock state, up to six
// standing spots and grid coordinates; and WorldLocations, the list of them, read once per run
// from config/world_locations.json and then changed at run time (locks, coordinates, spots).
//
//   WorldLocation    one place: editor data (links, size, flags, natural lock) and run-time state
//   WorldLocations   the list: look-ups by name and by coordinates, the coordinate set-up
//
// Coordinates come from a depth-first walk from HOUSE_OUTSIDE = (0, 0, 0) over the links North
// (+Y, a floor up), East (+X), West (-X), South (-Y) and AlongZ (+Z), in that order; the first
// visit wins and a place no link reaches stays at (0, 0, 0). They are computed once per run, by
// the first set-up of the house.
//
// The standing spots are the scene's markers: the house's room buttons hand theirs over when the
// scene starts (WorldLocationTransform), and they read as none once that scene is gone.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ConfigAssets.h"
#include "engine/GameObject.h"
#include "story/StoryTypes.h"

namespace SF {

class NPC;
class InventoryObject;

class WorldLocation {
  public:
    enum class Size { CORRIDOR = 0, ROOM = 1, OUTSIDE = 2 };
    static constexpr int kSpots = 6; // Centre and CentreAlt1..5

    // ---- editor data
    WorldLocationName Name = WorldLocationName::NONE;
    // The place's shown name: a text reference ("House Places/HOUSE_KITCHEN").
    std::string Label;
    bool HasDoorOnRight = false; // kept from the editor; nothing reads it
    Size LocationSize = Size::ROOM;
    // Path-finding never enters it, Vido is never sent there and the pad focus skips it.
    bool Undiscovered = false;
    WorldLocationName North = WorldLocationName::NONE, East = WorldLocationName::NONE,
                      South = WorldLocationName::NONE, West = WorldLocationName::NONE,
                      AlongZ = WorldLocationName::NONE;
    // The state a door goes back to when the character who opened it on the way leaves.
    LocationLockState NaturalLockState = LocationLockState::OPEN;
    bool HasElevator = false;

    // ---- run time
    // Standing spots: 0 is Centre, 1..5 CentreAlt1..5 (each may be missing); set by the scene.
    std::array<Engine::Ref<Engine::GameObject>, kSpots> Centres;
    std::array<bool, kSpots> CentresInUse{};
    int X = 0, Y = 0, Z = 0;
    LocationLockState LockState = LocationLockState::OPEN; // the asset's value at launch
    bool computed = false;
    bool Computed() const { return computed; }

    // The first character (enabled or not, in the story's order) whose own room this is; none
    // for NONE or when nobody lives here.
    NPC* Owner() const;
    // Every object that exists and lies here, whoever holds it, in world order.
    std::vector<InventoryObject*> Inventory() const;
    float Distance(const WorldLocation& other) const;
    // Coordinates to 0 and every spot free (the set-up does the same to every location).
    void Setup();

    std::string_view NameText() const { return WorldLocationNameText(Name); }
    bool IsRoom() const { return LocationSize == Size::ROOM; }
};

class WorldLocations {
  public:
    std::vector<WorldLocation> Locations; // editor order

    // The first location of that name; throws StoryError "No location with name <NAME>".
    WorldLocation& GetLocationByName(WorldLocationName name);
    // The same, or null (for names that come from scripts and saves).
    WorldLocation* FindLocation(WorldLocationName name);
    const WorldLocation* FindLocation(WorldLocationName name) const;
    // The first location at those coordinates, or null.
    WorldLocation* GetLocationByXY(int x, int y, int z);

    // The coordinate set-up, once per run (locationsComputed); later calls do nothing.
    void Setup();
    bool locationsComputed = false;

    // Rebuilds the look-up by name after the list changed (the loader and tests call it).
    void Index();

    // The run's list, read from <data>/config/world_locations.json at first use. A missing or
    // broken file is logged as an error and leaves an empty list: the house then has no places.
    static WorldLocations& Get();
    // Replaces the run's list (tests); null makes the next Get read the file again.
    static void SetForRun(std::unique_ptr<WorldLocations> locations);
    // Reads a list; throws Engine::ConfigError naming the field for a broken one (an unknown name,
    // a link to a place the list lacks, a name listed twice).
    static std::unique_ptr<WorldLocations> Load(const std::filesystem::path& dataFolder);

  private:
    std::array<WorldLocation*, 64> byName_{};
};

void ReadConfig(const Engine::ConfigReader& r, WorldLocation& out);

} // namespace SF
