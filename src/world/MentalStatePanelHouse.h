// The coach's mental-state panel in the house: its HUD button (left of the inventory's, also on
// the house map's TRIGGER_LEFT: Z or the pad's left trigger), the feed's bounce on that button, the
// score explanation through the inventory's list of every quest, and the changes of minds shown
// over the figures.
#pragma once

#include "engine/GameObject.h"

namespace SF::MentalStatePanelHouse {

inline constexpr float kButtonX = 2.1f, kButtonY = -4.85f;

// After the house's HUD, inventory and map are built (`map` holds the map's input context).
void Build(Engine::GameObject& hud, Engine::GameObject& root, Engine::GameObject& map);

// The built-in player opens the panel once in the house and closes it: a step of the road right
// after the feed is read (while the house is up), played by the house's scene player. Called after
// the house's own steps and scene player are registered.
void RegisterAutoPlay();

} // namespace SF::MentalStatePanelHouse
