// Small place lists for the world's tests, written as one line per place: its name, size, links
// (north, east, south, west, along z), lock and flags.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "world/WorldGrid.h"
#include "world/WorldLocation.h"

namespace Testing {

using L = SF::WorldLocationName;
using Size = SF::WorldLocation::Size;
using Lock = SF::LocationLockState;

struct PlaceDef {
    L name;
    Size size = Size::ROOM;
    L north = L::NONE, east = L::NONE, south = L::NONE, west = L::NONE, alongZ = L::NONE;
    Lock lock = Lock::OPEN;
    bool undiscovered = false;
    bool elevator = false;
};

inline std::unique_ptr<SF::WorldLocations> MakeLocations(std::initializer_list<PlaceDef> defs) {
    auto locations = std::make_unique<SF::WorldLocations>();
    for (const PlaceDef& d : defs) {
        SF::WorldLocation l;
        l.Name = d.name;
        l.LocationSize = d.size;
        l.North = d.north;
        l.East = d.east;
        l.South = d.south;
        l.West = d.west;
        l.AlongZ = d.alongZ;
        l.LockState = d.lock;
        l.NaturalLockState = d.lock;
        l.Undiscovered = d.undiscovered;
        l.HasElevator = d.elevator;
        locations->Locations.push_back(l);
    }
    locations->Index();
    return locations;
}

// A house of two floors and a street: the street (OUTSIDE, with TOWN_PASSING to its west), the
// ground floor (KITCHEN - GROUND - LIVING, the GARDEN beside the kitchen with a gate to the street),
// the first floor (DUVODO_FIRE - DUVODO - FIRST - VIDO - VIDO_BALCONY) with the fire escape down to
// the garden, the basement under the kitchen, and lifts on both corridors.
//
//             DUVODO_FIRE  DUVODO   FIRST*   VIDO   VIDO_BALCONY
//   GARDEN    KITCHEN      GROUND*  LIVING
//             BASEMENT
//   TOWN      OUTSIDE (in front)                        * lift
inline std::unique_ptr<SF::WorldLocations> SmallHouse() {
    return MakeLocations({
        {L::HOUSE_OUTSIDE, Size::OUTSIDE, L::NONE, L::NONE, L::NONE, L::TOWN_PASSING, L::HOUSE_GROUND},
        {L::TOWN_PASSING, Size::OUTSIDE, L::NONE, L::HOUSE_OUTSIDE},
        {L::HOUSE_GROUND, Size::CORRIDOR, L::HOUSE_FIRST_FLOOR_CORRIDOR, L::HOUSE_LIVING, L::HOUSE_OUTSIDE,
         L::HOUSE_KITCHEN, L::NONE, Lock::OPEN, false, true},
        {L::HOUSE_KITCHEN, Size::ROOM, L::NONE, L::HOUSE_GROUND, L::HOUSE_BASEMENT, L::HOUSE_KITCHEN_GARDEN},
        {L::HOUSE_KITCHEN_GARDEN, Size::OUTSIDE, L::HOUSE_DUVODO_FIRE, L::HOUSE_KITCHEN, L::NONE,
         L::TOWN_PASSING},
        {L::HOUSE_BASEMENT, Size::ROOM, L::HOUSE_KITCHEN},
        {L::HOUSE_LIVING, Size::ROOM, L::NONE, L::NONE, L::NONE, L::HOUSE_GROUND},
        {L::HOUSE_FIRST_FLOOR_CORRIDOR, Size::CORRIDOR, L::NONE, L::HOUSE_VIDO, L::HOUSE_GROUND,
         L::HOUSE_DUVODO, L::NONE, Lock::OPEN, false, true},
        {L::HOUSE_DUVODO, Size::ROOM, L::NONE, L::HOUSE_FIRST_FLOOR_CORRIDOR, L::NONE, L::HOUSE_DUVODO_FIRE},
        {L::HOUSE_DUVODO_FIRE, Size::OUTSIDE, L::NONE, L::HOUSE_DUVODO, L::HOUSE_KITCHEN_GARDEN},
        {L::HOUSE_VIDO, Size::ROOM, L::NONE, L::HOUSE_VIDO_BALCONY, L::NONE, L::HOUSE_FIRST_FLOOR_CORRIDOR},
        {L::HOUSE_VIDO_BALCONY, Size::OUTSIDE, L::NONE, L::NONE, L::NONE, L::HOUSE_VIDO},
    });
}

// The names of a path, for readable failures.
inline std::vector<L> Names(const std::vector<SF::WorldLocation*>& path) {
    std::vector<L> out;
    for (const SF::WorldLocation* l : path)
        out.push_back(l->Name);
    return out;
}

} // namespace Testing
