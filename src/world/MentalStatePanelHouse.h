// The coach's mental-state panel in the house: its HUD button (left of the inventory's, also on
// the house map's TRIGGER_LEFT: Z or the pad's left trigger), the feed's bounce on that button, the
// score explanation through the inventory's list of every quest, and the changes of minds shown
// over the figures.
#pragma once

#include "engine/GameObject.h"

namespace SF::MentalStatePanelHouse {

// Over the inventory's button: the bottom row holds the diary, the news, the inventory and the
// settings, and the team meter above this button needs the free space of the right column.
inline constexpr float kButtonX = 5.1f, kButtonY = -3.85f;

// After the house's HUD, inventory and map are built (`map` holds the map's input context).
void Build(Engine::GameObject& hud, Engine::GameObject& root, Engine::GameObject& map);

// The built-in player opens the panel once in the house and closes it: a step of the road right
// after the feed is read (while the house is up), played by the house's scene player. Called after
// the house's own steps and scene player are registered.
void RegisterAutoPlay();

} // namespace SF::MentalStatePanelHouse
