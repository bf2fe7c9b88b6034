// The "Theatre" scene as the game lays it out: the backdrops of the staged places, two stage
// layouts ("DEFAULT" with three actor cards, "TWO_CARDS" with two), a balloon over every card,
// the choice slots, the click area that moves a conversation on, the place's plate, the stage's
// message line and the full-screen message panel, on the scene's base.
//
// The names below are what the built-in player and the tests look for.
#pragma once

#include <string>

#include "app/scenes/GameScenes.h"

namespace SF {

inline constexpr const char* kStageClickCollector = "StageClickCollector";
inline constexpr const char* kStageLineName = "StageMessageLine";
inline constexpr int kChoiceSlots = 4;

// "ChoiceSlot1" .. "ChoiceSlot4" (slot 4 is the skip slot).
std::string ChoiceSlotName(int slot);
// The balloon of card `position` of a layout ("DEFAULT_Card0Balloon").
std::string CardBalloonName(const std::string& layout, int position);

// Where the cards of the layouts stand (world x of each position) and where the balloons sit.
inline constexpr float kThreeCardsX[] = {-5.6f, 0.0f, 5.6f};
inline constexpr float kTwoCardsX[] = {-4.2f, 4.2f};

void BuildTheatreScene(SceneBase& base);

class TheatricalBalloon;
// One stage balloon under `card` (its click index, its side): the band, the caps, the tail, the
// text and the more-pages hint.
TheatricalBalloon& BuildStageBalloon(Engine::GameObject& card, const std::string& name, int index,
                                     bool isLeft);

} // namespace SF
