// The house scene's layout: where each place is drawn in the cut-away (from its grid
// coordinates), its pictures, standing spots, name plate and lift, and the characters with their
// figures and balloons. The geometry is a pure function of a place, so tests and the window test
// ask it where a room is.
//
// Columns by X (the fire escapes, the garden and the cellar at -2, the left rooms at -1, the
// corridors at 0, the right rooms at 1, the balconies at 2); rows by Y for the house (Z = 1) from
// the basement up to the roof, with the attic wide under the roof; the street (Z = 0) a band
// between the basement and the ground floor: the street at X = -1, the front door at 0, the
// neighbour's gate at 1. Places outside these (the arena's rooms, the ministry) are not drawn.
//
// Pictures: house/rooms/<place>_lit and _dark (lower-case place names), house/lift_frame,
// house/lift_door, house/backdrop, house/balloon_tail, house/vido_marker.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "world/WorldLocation.h"

namespace SF {

class CharacterManager;
class NPC;
class WorldLocationTransform;

namespace HouseLayout {

// Sorting orders inside the house.
inline constexpr int kBackdrop = -10, kRoom = 1, kDark = 2, kLiftDoor = 5, kLiftFrame = 6, kHighlight = 7,
                     kPlate = 12, kBalloon = 60;
inline constexpr float kFigureHeight = 0.9f, kFloor = 0.1f;

// The rectangle a place is drawn in (x, y bottom-left, width, height), or none for a place the
// house does not draw.
std::optional<Engine::Rect> RoomRect(const WorldLocation& place);
// How many standing spots the place gets, and where spot k stands (the feet).
int SpotCount(const WorldLocation& place);
Engine::Vec2 SpotPosition(const WorldLocation& place, int k);
// The picture of a place ("house/rooms/house_kitchen_lit").
std::string RoomPicture(WorldLocationName name, bool lit);
// The figure pictures of a character ("house/dera": + "_stand", "_walk1", "_walk2").
std::string FigurePictures(const NPC& npc);

// The whole scene content on an existing base: backdrop, rooms, characters, the house's
// managers and input, the feed, the settings button. Needs the run's places and the current game
// (characters come from it; without one the house stands empty).
void Build(Engine::GameObject& root);
// The parts on their own, for tests.
WorldLocationTransform* BuildRoom(Engine::GameObject& parent, WorldLocation& place);
CharacterManager* BuildCharacter(Engine::GameObject& parent, Engine::GameObject& balloons, NPC& npc);

} // namespace HouseLayout

} // namespace SF
